#pragma once

#include "game/foundation/popups/ui_popup.h"

namespace game {

// The battle's developer menu: pushes a running battle to any state through the battle's own events and
// managers. It writes nothing to the player's record. The battle stands still while it is open.
class Popup_Cheat_InGame : public UIPopUp {
public:
    // The blow that ends the hero whatever its health.
    static constexpr float kDeadlyHit = 1e11f;
    static constexpr int kBossHp = 1000;
    static constexpr int kBossAttack = 10;
    static constexpr int kBossSpeed = 1;

    void Load(const Element& element) override;

    void OnClick_GetAnyRandomBuff();
    void OnClick_GetAnyRandomBuffx10();
    // These two take the name of the field that holds their number.
    void OnClick_AddBuff(const std::string& field);
    void OnClick_SummonBoss(const std::string& field);
    void OnClick_DropRelics();
    void OnClick_AddExp();
    void OnClick_AddExp2();
    void OnClick_Hammer();
    void OnClick_Hammer2();
    void OnClick_Obstruction();
    void PlayerDead();
    // These take the number that the button is bound to.
    void MonKill(const std::string& kill);
    void BossKill(const std::string& kill);
    void Buff(const std::string& buff);
    void TimeCheat(const std::string& seconds);
    void OnClick_Clear();
    void OnClick_BossBuff();
    void KillAll();
    void GetItem();
    void GetPet();
};

}  // namespace game
