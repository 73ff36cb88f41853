#pragma once

#include "game/battle/units/battle_unit.h"

namespace game {

class TowerPreview;

// What the player puts on the grid. Its body collider is tagged "Tower".
class Tower : public BattleUnit {
public:
    void MyDestroyed() override;
    void AddCC(const CC& cc) override;
    bool RemoveCC(const CC& cc) override;

    virtual bool IsLock() const;
    virtual void LvUp(int n);
    // A tower that would sink below its first level is destroyed.
    void LvDown(int n);
    int GetMaxLv() const;
    bool IsMaxLv() const;
    TowerPreview* GetTowerPreview() const;

    int lv = 0;  // Shown to the player as one more.
    bool _isDragging = false;
};

}  // namespace game
