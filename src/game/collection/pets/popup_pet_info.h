#pragma once

#include "engine/scene/component.h"
#include "game/collection/detail_popup.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/player/pet_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class OnOff;
enum class UnitType : int;

// One ability of a pet: its level, and what its rolls add up to.
class UiPetAbElement : public Component {
public:
    void Show();
    void Hide();
    void SetUi(const PetData::Pet::Ab& ability);
    // The value as it is shown: a single roll alone, or their sum with the rolls in brackets.
    static std::string ValueText(const PetData::Pet::Ab& ability);

    void Load(const Element& element) override;

private:
    Handle<Label> tExplain;
    Handle<Label> tLv;
};

// One pet of the player's: what it gives, whether the selected hero wears it, its lock, its upgrades by one
// or three levels, its sale and its two rerolls. It reads the pet again by id after every change.
class Popup_PetInfo : public UIPopUp {
public:
    void SetUi(const PetData::Pet& shown, UnitType hero);
    void UpdateUi();
    void OnClick_Upgrade(int up);
    void OnClick_Sell();
    void OnClick_Equip();
    void OnClick_UnEquip();
    void OnClick_Lock();
    void OnClick_Reroll_9();
    void OnClick_Reroll_10();
    std::int64_t petID() const { return petID_; }

    void Load(const Element& element) override;

private:
    // Redraws when a reroll popup that it opened closes.
    void RedrawAfter(UIPopUp* reroll);

    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tName;
    Handle<Label> tBasic;
    Handle<Label> tExplain;
    Handle<Image> imgLock;
    Handle<OnOff> oLock;
    std::vector<Handle<UiPetAbElement>> l_ab;
    detail_popup::Buttons buttons;
    Handle<Node> oBtnReroll_9;
    Handle<Node> oBtnReroll_10;

    UnitType heroType{};
    PetData::Pet pet;
    std::int64_t petID_ = -1;
};

}  // namespace game
