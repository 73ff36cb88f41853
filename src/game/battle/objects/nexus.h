#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

#include <vector>

namespace game {

class TileWalk;

// The crystal that the monsters walk to. The first to touch it ends the battle; a fallen hero returns here.
class Nexus : public Component {
public:
    static Node* GetNexusTr();
    static Vec2 GetHeroRevivePosition();

    Vec2 GetPos() const;
    // Null for a nexus outside the grid.
    TileWalk* GetTile() const;
    int hp() const { return _hp; }

    void OnShown() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    int _hp = 1;
};

// One of the ice map's crystals, which keep the cells round them free of towers.
class Nexus_R6 : public Nexus {
public:
    std::vector<TileWalk*> GetNearTiles() const;
    void SetTileCannotBuild();
};

}  // namespace game
