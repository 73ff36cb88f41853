/*
 * Rerolls the abilities of an item, a pet or a relic, in two ways that share RerollTarget.
 * Popup_AbilitySelect pays a cube first, draws on a copy held in drawn_, and sends that copy
 * through Keep if the player prefers it. Popup_AbilityChange calls the draw it was given;
 * AbilityRerolls can then ask for a reroll by id or item type and refresh the open popup when the
 * answer comes. A target names its object instead of holding it, so each display reads the record
 * afresh. In both popups ShowUI clears the target, so a Set call has to follow it.
 */
#include "game/collection/rerolls/ability_rerolls.h"

#include "engine/platform/preferences.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/collection/rerolls/ui_add_ability.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/relics_display.h"
#include "game/display/reward_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/player/cost_data.h"
#include "game/transactions/api.h"

namespace game {
namespace {

using Kind = RerollTarget::Kind;

// The three kinds share one popup class but have a state each, and Send uses this to find the one
// that belongs to its request. Item leaves the switch for the last return, which also gives a
// value for a number outside the enum.
PopUpState ChangeState(Kind kind) {
    switch (kind) {
    case Kind::Pet:
        return PopUpState::Popup_PetAbilityChange;
    case Kind::Relics:
        return PopUpState::Popup_RelicsAbilityChange;
    case Kind::Item:
        break;
    }
    return PopUpState::Popup_AbilityChange;
}

std::int64_t Held(RewardType cube) {
    return CostData::info().GetReward(cube);
}

// The transactions' answers outlive any popup; this owns them.
Tracked& Requests() {
    static Tracked requests;
    return requests;
}

}  // namespace

REGISTER_COMPONENT(Popup_AbilitySelect);
REGISTER_COMPONENT(Popup_AbilityChange);

// The cube for the reroll where the player compares old and new before choosing.
RewardType RerollTarget::SelectCube() const {
    switch (kind) {
    case Kind::Pet:
        return RewardType::Pet_Cube_Select;
    case Kind::Relics:
        return RewardType::Relics_Cube_Select;
    case Kind::Item:
        break;
    }
    return RewardType::Cube_Select;
}

// The cube for the reroll that is applied at once, without a comparison.
RewardType RerollTarget::RandomCube() const {
    switch (kind) {
    case Kind::Pet:
        return RewardType::Pet_Cube_Random;
    case Kind::Relics:
        return RewardType::Relics_Cube_Random;
    case Kind::Item:
        break;
    }
    return RewardType::Cube_Random;
}

// Each kind has its own key, so accepting the warning for pets doesn't silence it for relics. The
// keys are stored in the preferences: renaming one brings its warning back.
std::string_view RerollTarget::WarningKey() const {
    switch (kind) {
    case Kind::Pet:
        return "Popup_PetAbilityChange";
    case Kind::Relics:
        return "Popup_RelicsAbilityChange";
    case Kind::Item:
        break;
    }
    return "Popup_AbilityChange";
}

// Items are found by itemType, pets and relics by id. When the record no longer has the object,
// the block keeps what it showed and the result is false.
bool RerollTarget::ShowAbilities(UiAddAbility& block) const {
    switch (kind) {
    case Kind::Item:
        if (const ItemData::Item* item = ItemData::info().GetItem(itemType)) {
            block.SetUi(*item);
            return true;
        }
        return false;
    case Kind::Pet:
        if (const PetData::Pet* pet = PetData::info().GetPet(id)) {
            block.SetUi(*pet);
            return true;
        }
        return false;
    case Kind::Relics:
        if (const RelicsData::Relics* relics = RelicsData::info().GetRelics(id)) {
            block.SetUi(*relics);
            return true;
        }
        return false;
    }
    return false;
}

// An item's icon needs just its type, so no lookup is made. Pets and relics are looked up, and
// give an empty name when they are gone.
std::string RerollTarget::Icon() const {
    switch (kind) {
    case Kind::Item:
        return ItemDisplay::GetItemIcon(itemType);
    case Kind::Pet: {
        const PetData::Pet* pet = PetData::info().GetPet(id);
        return pet ? PetDisplay::GetIcon(pet->t) : "";
    }
    case Kind::Relics: {
        const RelicsData::Relics* relics = RelicsData::info().GetRelics(id);
        return relics ? RelicsDisplay::GetRuneSprite(relics->r, relics->g) : "";
    }
    }
    return "";
}

std::string RerollTarget::Frame() const {
    switch (kind) {
    case Kind::Item: {
        const ItemData::Item* item = ItemData::info().GetItem(itemType);
        return item ? ItemDisplay::GetItemGradeSprite(item->g) : "";
    }
    case Kind::Pet: {
        // The cast goes by number, so the pet grades must keep the same numbering as the item
        // grades: a pet grade of 3 takes the frame of item grade 3.
        const PetData::Pet* pet = PetData::info().GetPet(id);
        // Pets share the items' grade frames.
        return pet ? ItemDisplay::GetItemGradeSprite(static_cast<ItemGrade>(ToInt(pet->g))) : "";
    }
    case Kind::Relics: {
        const RelicsData::Relics* relics = RelicsData::info().GetRelics(id);
        // The frame follows type and piece; the relic's grade shows in the rune sprite that Icon
        // returns.
        return relics ? RelicsDisplay::GetRelicsSprite(relics->t, relics->p) : "";
    }
    }
    return "";
}

void AbilityRerolls::DrawRandomItem(ItemType type) {
    DrawRandom({.kind = Kind::Item, .itemType = type});
}

void AbilityRerolls::DrawRandomPet(std::int64_t id) {
    DrawRandom({.kind = Kind::Pet, .id = id});
}

void AbilityRerolls::DrawRandomRelics(std::int64_t id) {
    DrawRandom({.kind = Kind::Relics, .id = id});
}

void AbilityRerolls::DrawRandom(const RerollTarget& target) {
    // Tested before the warning, so a player without a cube isn't asked to confirm a reroll that
    // can't be made.
    if (Held(target.RandomCube()) <= 0) {
        ShopPopups::NoCost();
        return;
    }
    // The key's presence is what counts, not its value. Send writes it, so the question comes up
    // until a first request of this kind has gone out.
    if (Preferences::HasKey(target.WarningKey())) {
        Send(target);
        return;
    }
    // The target is captured by value because the player answers after this function has returned,
    // when the reference may no longer be valid.
    Popup_Common::Show(Lan::Get("Warning_Reset"))->SetBtn(true, true)->SetCallBack(&Requests(), [target] {
        Send(target);
    });
}

void AbilityRerolls::Send(const RerollTarget& target) {
    PopUpManager::Network(true);
    // Captures just the kind and looks the popup up again on arrival, since it may have closed in
    // the meantime. Refresh then draws the popup's own target: if the request was for relic 7 and
    // the popup now shows relic 9, relic 9 is redrawn.
    const ApiListener answer(&Requests(), [kind = target.kind](const ApiCallBack& result) {
        PopUpManager::Network(false);
        if (!result.success) {
            ShopPopups::NetworkError();
            return;
        }
        if (PopUpManager::IsPopupShowing(ChangeState(kind))) {
            PopUpManager::GetPopup(ChangeState(kind))->node()->Get<Popup_AbilityChange>()->Refresh();
        }
    });
    // These calls name the object and pass no abilities, unlike the overloads in Keep, which send
    // the drawn copy along.
    switch (target.kind) {
    case Kind::Item:
        API::ResetItemAD(target.itemType, answer);
        break;
    case Kind::Pet:
        API::ResetPetAD(target.id, answer);
        break;
    case Kind::Relics:
        API::ResetRelicsAD(target.id, answer);
        break;
    }
    // The warning has been seen, whatever the answer.
    Preferences::SetInt(target.WarningKey(), 1);
}

void Popup_AbilitySelect::Load(const Element& element) {
    UIPopUp::Load(element);
    prev = node()->Find<UiAddAbility>("prev");
    next = node()->Find<UiAddAbility>("next");
    oPhase2 = node()->Find("oPhase2");
    icon = node()->Find<Image>("objectIcon");
    grade = node()->Find<Image>("objectGrade");
    tCount = node()->Find<Label>("tCount");
    Expose("OnClick_Draw", &Popup_AbilitySelect::OnClick_Draw);
    Expose("OnClick_New", &Popup_AbilitySelect::OnClick_New);
    Expose("OnClick_Previous", &Popup_AbilitySelect::OnClick_Previous);
}

void Popup_AbilitySelect::ShowUI() {
    UIPopUp::ShowUI();
    // Without this, a draw could spend a cube on the object of an earlier showing, or Keep could
    // send its old copy.
    target_.reset();
    drawn_ = std::monostate{};
    oPhase2->SetActive(false);
}

void Popup_AbilitySelect::SetItem(ItemType type) {
    Set({.kind = Kind::Item, .itemType = type});
}

void Popup_AbilitySelect::SetPet(const PetData::Pet& pet) {
    Set({.kind = Kind::Pet, .id = pet.id});
}

void Popup_AbilitySelect::SetRelics(const RelicsData::Relics& relics) {
    Set({.kind = Kind::Relics, .id = relics.id});
}

void Popup_AbilitySelect::Set(const RerollTarget& target) {
    // Set before ShowCount, which reads the target without testing it. Dropping the drawn copy as
    // well keeps one object's draw from being kept under another.
    target_ = target;
    drawn_ = std::monostate{};
    oPhase2->SetActive(false);
    target.ShowAbilities(*prev);
    icon->SetSprite(target.Icon());
    grade->SetSprite(target.Frame());
    ShowCount();
}

// The comparison is on while oPhase2 is active: a draw turns it on, and OnClick_Previous, Set and
// ShowUI turn it off.
bool Popup_AbilitySelect::IsComparing() const {
    return oPhase2->IsActiveSelf();
}

void Popup_AbilitySelect::ShowCount() {
    node()->Find<Image>("cube")->SetSprite(RewardDisplay::GetRewardIcon(target_->SelectCube()));
    // The cubes held against the one that a draw costs: with 12 held it reads "12 / 1".
    tCount->SetText(Format("{0} / 1", Held(target_->SelectCube())));
}

void Popup_AbilitySelect::OnClick_Draw() {
    if (!target_) {
        return;
    }
    const RewardType cube = target_->SelectCube();
    if (Held(cube) <= 0) {
        ShopPopups::NoCost();
        return;
    }
    PopUpManager::Network(true);
    // The payment is a reward of minus one cube. The draw waits for the answer, so a failed
    // payment leaves the abilities and the comparison as they were.
    API::GetOnlyRewards({Reward::GetReward(cube, std::int64_t{-1})},
                        {this, [this](const ApiCallBack& result) {
                             PopUpManager::Network(false);
                             if (!result.success) {
                                 ShopPopups::NetworkError();
                                 return;
                             }
                             // ShowUI may have cleared the target while the request was under way.
                             if (!target_) {
                                 return;
                             }
                             // The draw starts from the record's object.
                             switch (target_->kind) {
                             case Kind::Item:
                                 if (const auto* item = ItemData::info().GetItem(target_->itemType)) {
                                     // ResetAD changes the object it is called on, so it works on
                                     // a deep copy and the record keeps its abilities. The old
                                     // ones must be shown before the reset, as the same copy then
                                     // serves for the new ones.
                                     auto copy = MainUiHelper::DeepCopy(*item);
                                     prev->SetUi(copy);
                                     copy.ResetAD();
                                     next->SetUi(copy);
                                     // Holds the very abilities shown in next, so that Keep sends
                                     // what the player saw. Another draw starts from the record
                                     // again and replaces this copy.
                                     drawn_ = copy;
                                 }
                                 break;
                             case Kind::Pet:
                                 if (const auto* pet = PetData::info().GetPet(target_->id)) {
                                     auto copy = MainUiHelper::DeepCopy(*pet);
                                     prev->SetUi(copy);
                                     copy.ResetAD();
                                     next->SetUi(copy);
                                     drawn_ = copy;
                                 }
                                 break;
                             case Kind::Relics:
                                 if (const auto* relics = RelicsData::info().GetRelics(target_->id)) {
                                     auto copy = MainUiHelper::DeepCopy(*relics);
                                     prev->SetUi(copy);
                                     copy.ResetAD();
                                     next->SetUi(copy);
                                     drawn_ = copy;
                                 }
                                 break;
                             }
                             // Stays hidden when the object was gone and nothing had been drawn.
                             oPhase2->SetActive(!std::holds_alternative<std::monostate>(drawn_));
                             ShowCount();
                         }});
}

void Popup_AbilitySelect::OnClick_New() {
    // A tap before any draw has nothing to keep.
    if (!std::holds_alternative<std::monostate>(drawn_)) {
        Keep();
    }
}

void Popup_AbilitySelect::Keep() {
    PopUpManager::Network(true);
    const ApiListener answer(this, [this](const ApiCallBack& result) {
        PopUpManager::Network(false);
        if (result.success) {
            // Cleared on success alone: a further tap then sends nothing, while after a failure
            // the copy is still there for the retry.
            drawn_ = std::monostate{};
            ToastManager::SetText(Lan::Get("Str_Completed"));
            HideUI();
        } else {
            // Keeping the same copy again sets the same abilities, so a retry cannot apply twice.
            ShopPopups::NetworkError(
                this, [this] { Keep(); }, {}, "Str_RetryExplain");
        }
    });
    // The type held in drawn_ picks the request, and the copy itself supplies the id or item type,
    // so target_ isn't needed here.
    if (const auto* item = std::get_if<ItemData::Item>(&drawn_)) {
        API::ResetItemAD(item->t, *item, answer);
    } else if (const auto* pet = std::get_if<PetData::Pet>(&drawn_)) {
        API::ResetPetAD(pet->id, *pet, answer);
    } else if (const auto* relics = std::get_if<RelicsData::Relics>(&drawn_)) {
        API::ResetRelicsAD(relics->id, *relics, answer);
    } else {
        // No request went out, so no answer will come to end the network state begun above.
        PopUpManager::Network(false);
    }
}

void Popup_AbilitySelect::OnClick_Previous() {
    // The drawn copy is dropped; the cube stays spent.
    drawn_ = std::monostate{};
    oPhase2->SetActive(false);
    if (target_) {
        // Shows the abilities from the record again, which the draw hasn't changed.
        target_->ShowAbilities(*prev);
    }
}

void Popup_AbilityChange::Load(const Element& element) {
    UIPopUp::Load(element);
    prev = node()->Find<UiAddAbility>("prev");
    icon = node()->Find<Image>("objectIcon");
    grade = node()->Find<Image>("objectGrade");
    tCount = node()->Find<Label>("tCount");
    Expose("OnClick_Draw", &Popup_AbilityChange::OnClick_Draw);
}

void Popup_AbilityChange::ShowUI() {
    UIPopUp::ShowUI();
    // With both cleared, Refresh and OnClick_Draw do nothing until the next Set.
    target_.reset();
    onClicked = {};
}

void Popup_AbilityChange::SetItem(ItemType type, Draw draw) {
    Set({.kind = Kind::Item, .itemType = type}, std::move(draw));
}

void Popup_AbilityChange::SetPet(const PetData::Pet& pet, Draw draw) {
    Set({.kind = Kind::Pet, .id = pet.id}, std::move(draw));
}

void Popup_AbilityChange::SetRelics(const RelicsData::Relics& relics, Draw draw) {
    Set({.kind = Kind::Relics, .id = relics.id}, std::move(draw));
}

void Popup_AbilityChange::Set(const RerollTarget& target, Draw draw) {
    target_ = target;
    onClicked = std::move(draw);
    // Comes last because it draws from target_.
    Refresh();
}

void Popup_AbilityChange::Refresh() {
    // Send's answer can also call this, at a time when ShowUI has cleared the target and no new
    // one is set.
    if (!target_) {
        return;
    }
    target_->ShowAbilities(*prev);
    icon->SetSprite(target_->Icon());
    grade->SetSprite(target_->Frame());
    node()->Find<Image>("cube")->SetSprite(RewardDisplay::GetRewardIcon(target_->RandomCube()));
    tCount->SetText(Format("{0} / 1", Held(target_->RandomCube())));
}

void Popup_AbilityChange::OnClick_Draw() {
    if (onClicked) {
        // Runs a copy because the draw may lead to Set or ShowUI, which replace onClicked; a
        // function must not be destroyed while it is running.
        const Draw draw = onClicked;
        draw();
    }
}

}  // namespace game
