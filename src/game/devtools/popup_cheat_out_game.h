#pragma once

#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/reward.h"

namespace game {

// The lobby's developer menu: grants anything through the game's own transactions, moves timers, seeds and
// offers, and marks every map as cleared. The frame counter opens it; what was typed stays between openings.
class Popup_Cheat_OutGame : public UIPopUp {
public:
    void Load(const Element& element) override;

    void OnClick_GuildCheat();
    void OnClick_GuildDungeon2();
    void OnClick_DailyDungeon();
    // These three take the name of the field that holds their input.
    void OnClick_ShowPackage(const std::string& field);
    void OnClick_ResetTimer(const std::string& field);
    void OnClick_ShowPopup(const std::string& field);
    void OnClick_ClearAllMap();
    void OnClick_ShowAllPack();
    void OnClick_GetGetReward();
    // These take the number that the button is bound to.
    void OnClick_AddExp(const std::string& exp);
    void OnClick_GetHero(const std::string& count);
    void OnClick_GetTower(const std::string& count);
    void OnClick_GetItem();
    void OnClick_GetPet();
    void OnClick_GetGold(const std::string& count);
    void OnClick_GetDia(const std::string& count);

private:
    // The reward that the free reward fields describe, when the type and the count are readable.
    std::optional<Reward> TypedReward() const;
    std::string Text(std::string_view field) const;
    // Grants through the ordinary reward transaction; with `show`, the reward popup lists what came.
    void Grant(const Reward& reward, bool show = false);

    Handle<Dropdown> _itemGrade;
    Handle<Dropdown> _petGrade;
};

}  // namespace game
