/*
 * Shows one pet with its base stat and abilities, and runs its upgrade, sale, equipping, lock and
 * rerolls. SetUi keeps a copy of the pet together with its id and the hero it is shown for, and
 * the buttons work from these. After an upgrade, a lock change or a reroll, UpdateUi fetches the
 * pet again by id and passes it through SetUi, so the copy and the screen change together.
 */
#include "game/collection/pets/popup_pet_info.h"

#include "engine/animation/animator.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/collection/detail_popup.h"
#include "game/collection/rerolls/ability_rerolls.h"
#include "game/display/pet_display.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_rules.h"
#include "game/transactions/api.h"

#include <cmath>
#include <numeric>

namespace game {

REGISTER_COMPONENT(UiPetAbElement);
REGISTER_COMPONENT(Popup_PetInfo);

namespace {

// From this grade on a sale asks first.
constexpr PetGrade kAskBeforeSelling = PetGrade::Epic;

// A stat that grows by a fraction per level, without the float's noise in its last digits.
float Tidy(float value) {
    // Rounds to two decimals: 1.2000005 becomes 120.00005, then 120, then 1.2.
    return static_cast<float>(std::round(value * 100.0) / 100.0);
}

}  // namespace

void UiPetAbElement::Load(const Element& element) {
    tExplain = node()->Find<Label>("tExplain");
    tLv = node()->Find<Label>("tLv");
}

void UiPetAbElement::Show() {
    node()->SetActive(true);
}

void UiPetAbElement::Hide() {
    node()->SetActive(false);
}

// A single value stands alone; several show their sum and then the parts. Values 1.5 and 0.7 give
// "2.2 [1.5 + 0.7]" for the two multiply stats and "2 [1.5 + 0.7]" for others, whose sum is
// rounded to a whole number.
std::string UiPetAbElement::ValueText(const PetData::Pet::Ab& ability) {
    const std::vector<float> values = ability.GetValueTuple();
    if (values.size() == 1) {
        return fmt::format("{}", Tidy(values.front()));
    }
    std::vector<std::string> parts;
    parts.reserve(values.size());
    for (const float value : values) {
        parts.push_back(fmt::format("{}", Tidy(value)));
    }
    const float sum = std::accumulate(values.begin(), values.end(), 0.0f);
    const bool fractional =
        ability.t == StatType::Tower_Att_Multiply || ability.t == StatType::All_Att_Multiply;
    return fractional ? fmt::format("{:.1f} [{}]", sum, fmt::join(parts, " + "))
                      : fmt::format("{:.0f} [{}]", sum, fmt::join(parts, " + "));
}

void UiPetAbElement::SetUi(const PetData::Pet::Ab& ability) {
    tLv->SetText(Lan::Format("Str_Lv", ability.lv()));
    tExplain->SetText(
        UiTexts::ConvertDigitToColor(StatDisplay::GetStatExplain(ability.t, ValueText(ability))));
}

void Popup_PetInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    icon = node()->Find<Image>("imgGrade/icon");
    grade = node()->Find<Image>("imgGrade/grade");
    tName = node()->Find<Label>("tName");
    tBasic = node()->Find<Label>("tBasic");
    tExplain = node()->Find<Label>("tExplain");
    imgLock = node()->Find<Image>("imgLock");
    oLock = node()->Find<OnOff>("oLock");
    // The layout fixes the number of rows, and each child needs a UiPetAbElement, as SetUi uses
    // them all.
    for (const Node* row : node()->Find("abilities")->children()) {
        l_ab.emplace_back(row->Get<UiPetAbElement>());
    }
    buttons.Load(*node());
    oBtnReroll_9 = node()->Find("oBtnReroll_9");
    oBtnReroll_10 = node()->Find("oBtnReroll_10");
    // The layout passes text: "3" means three levels, anything else one.
    Expose("OnClick_Upgrade", Action([this](const std::string& up) { OnClick_Upgrade(up == "3" ? 3 : 1); }));
    Expose("OnClick_Sell", &Popup_PetInfo::OnClick_Sell);
    Expose("OnClick_Equip", &Popup_PetInfo::OnClick_Equip);
    Expose("OnClick_UnEquip", &Popup_PetInfo::OnClick_UnEquip);
    Expose("OnClick_Lock", &Popup_PetInfo::OnClick_Lock);
    Expose("OnClick_Reroll_9", &Popup_PetInfo::OnClick_Reroll_9);
    Expose("OnClick_Reroll_10", &Popup_PetInfo::OnClick_Reroll_10);
}

void Popup_PetInfo::SetUi(const PetData::Pet& shown, UnitType hero) {
    pet = shown;
    heroType = hero;
    petID_ = shown.id;
    const PetGrade g = pet.g;
    const int L = pet._l();
    icon->SetSprite(PetDisplay::GetIcon(pet.t));
    grade->SetSprite(PetDisplay::GetGradeSprite(g));
    const std::string name = PetDisplay::GetName(pet.t, g);
    tName->SetText(L != 0 ? fmt::format("[+{}] {}", L, name) : name);
    tExplain->SetText(PetDisplay::GetExplain(pet.t));

    const bool worn = LocalSaving::GetInventory().IsPetEquipped(heroType, petID_);
    const bool locked = LocalSaving::GetBrandNew().IsPetLock(petID_);
    imgLock->SetEnabled(locked);
    oLock->Set(locked);

    // Prices run from the present level to the target: at level 4 they are for 4 to 5 and for 4 to
    // 7.
    buttons.Show(L, PetHelper::GetUpgradeMax(g), PetHelper::GetUpgradeGold(g, L, L + 1),
                 PetHelper::GetUpgradeGold(g, L, L + 3), PetHelper::GetSellGold(g, L), worn);

    tBasic->SetText(UiTexts::ConvertDigitToColor(
        StatDisplay::GetStatExplain(pet.b, Tidy(PetHelper::GetStat(pet.b, g, L)))));
    // Rows without an ability are hidden, so none stays from the pet shown before. Two abilities
    // on four rows fill rows 0 and 1 and hide 2 and 3.
    for (size_t i = 0; i < l_ab.size(); ++i) {
        if (i < pet.a.size()) {
            l_ab[i]->Show();
            l_ab[i]->SetUi(pet.a[i]);
        } else {
            l_ab[i]->Hide();
        }
    }
    LocalSaving::GetBrandNew().RemovePet(petID_);
    const CostData& held = CostData::info();
    oBtnReroll_9->SetActive(held.GetReward(RewardType::Pet_Cube_Select) >= 1);
    oBtnReroll_10->SetActive(held.GetReward(RewardType::Pet_Cube_Random) >= 1);
}

// Does nothing when the id is no longer found, for instance after a sale.
void Popup_PetInfo::UpdateUi() {
    if (const PetData::Pet* saved = PetData::info().GetPet(petID_)) {
        SetUi(*saved, heroType);
    }
}

void Popup_PetInfo::OnClick_Upgrade(int up) {
    // Works out the price when it is called, from the level held then, with the same function that
    // prices the buttons.
    const auto affordable = [this, up] {
        const int L = pet._l();
        return CostData::info().GetReward(RewardType::Gold) >= PetHelper::GetUpgradeGold(pet.g, L, L + up);
    };
    detail_popup::Upgrade(
        this, buttons, up, affordable,
        [this, up](const ApiListener& listener) { API::UpgradePet(petID_, up, listener); },
        [this] {
            UpdateUi();
            tBasic->node()->FindInParents<Animator>()->Play("Up");
            Sound_Manager::Play_Sound("UpgradeSuccess");
        });
}

void Popup_PetInfo::OnClick_Sell() {
    // The id is copied into the request, so it still names this pet if the popup shows another one
    // by then.
    detail_popup::Sell(this, LocalSaving::GetBrandNew().IsPetLock(petID_), pet.g >= kAskBeforeSelling,
                       [id = petID_](const ApiListener& listener) { API::SellPet({id}, listener); });
}

void Popup_PetInfo::OnClick_Equip() {
    const std::vector<std::optional<PetData::Pet>> slots = PetRules::GetEquipPets(heroType);
    std::vector<PetData::Pet> worn;
    for (const std::optional<PetData::Pet>& each : slots) {
        if (each) {
            worn.push_back(*each);
        }
    }
    const HeroData::Hero* hero = HeroData::info().GetHero(heroType);
    // A hero that the player does not have counts as level 0.
    const int lv = hero ? hero->lv : 0;
    const auto& required = PetHelper::PET_LV_REQUIRED.at(ToInt(HeroHelper::GetGrade(heroType)));
    const size_t n = worn.size();
    // required[n] is the hero level for wearing one more pet: with one worn, required[1] decides.
    // Once n reaches the end of the table there is no further level to ask for, and the check also
    // keeps the index in range.
    if (n < required.size() && lv < required[n]) {
        ToastManager::SetText(
            UiTexts::ConvertDigitToColor(Lan::Format("Str_Warning_HeroLv", lv, required[n])));
        return;
    }
    // A hero wears one pet of a type, whatever the grade. This also holds for the pet that would
    // make room below.
    if (std::ranges::any_of(worn, [this](const PetData::Pet& other) { return other.t == pet.t; })) {
        ToastManager::SetText(Lan::Get("Str_Warning_Same"));
        return;
    }
    HideUI();
    Inventory& inventory = LocalSaving::GetInventory();
    const Inventory::Slots ids = inventory.GetEquipPets(heroType);
    const auto empty = std::ranges::find(ids, Inventory::EMPTY);
    // With every slot taken the last pet makes room.
    const int slot = empty != ids.end() ? static_cast<int>(empty - ids.begin()) : Inventory::PET_SLOTS - 1;
    inventory.EquipPet(heroType, petID_, slot);
}

void Popup_PetInfo::OnClick_UnEquip() {
    HideUI();
    LocalSaving::GetInventory().UnEquipPet(heroType, petID_);
}

void Popup_PetInfo::OnClick_Lock() {
    LocalSaving::GetBrandNew().ChangePetLock(petID_);
    UpdateUi();
}

void Popup_PetInfo::OnClick_Reroll_9() {
    // Fetched anew, so the reroll starts from the saved abilities and not from the popup's copy.
    const PetData::Pet* saved = PetData::info().GetPet(petID_);
    if (!saved) {
        return;
    }
    auto* select = PopUpManager::Show<Popup_AbilitySelect>(PopUpState::Popup_PetAbilitySelect);
    select->SetPet(*saved);
    RedrawAfter(select);
}

void Popup_PetInfo::OnClick_Reroll_10() {
    const PetData::Pet* saved = PetData::info().GetPet(petID_);
    if (!saved) {
        return;
    }
    auto* change = PopUpManager::Show<Popup_AbilityChange>(PopUpState::Popup_PetAbilityChange);
    change->SetPet(*saved, [id = petID_] { AbilityRerolls::DrawRandomPet(id); });
    RedrawAfter(change);
}

// Both rerolls end here, so the new abilities are read back by id.
void Popup_PetInfo::RedrawAfter(UIPopUp* reroll) {
    reroll->AddCallBack(this, [this] { UpdateUi(); });
}

}  // namespace game
