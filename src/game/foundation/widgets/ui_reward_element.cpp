/*
 * Fills a cell from a Reward and decides what a tap on it does. SetReward stores a copy, asks
 * LookOf for the frame and label that suit the reward type, and writes them to the nodes the
 * template has. That stored copy is what OnClick_Element later explains, unless SetCallBack has
 * put an action in its place.
 */
#include "game/foundation/widgets/ui_reward_element.h"

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/display/house_display.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/relics_display.h"
#include "game/display/reward_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/reward_popups.h"

namespace game {
namespace {

struct CellLook {
    std::string frame;  // Empty for none.
    std::string label;
};

// Items, pets and houses take their grade from id2. A type without a case of its own gets no frame
// and its count as the label, so a count of 500 reads "500".
CellLook LookOf(const Reward& reward) {
    switch (reward.rewardType) {
    case RewardType::Item:
    case RewardType::ItemLv20:
        return {ItemDisplay::GetItemGradeSprite(ItemGrade{reward.id2}),
                Lan::Format("Str_Lv", reward.item().GetLv())};
    case RewardType::Pet:
        return {PetDisplay::GetGradeSprite(PetGrade{reward.id2}), {}};
    case RewardType::House:
        return {HouseDisplay::GetGradeSprite(HouseGrade{reward.id2}), {}};
    case RewardType::Relics: {
        // A relic below level 1 keeps its frame but gets an empty label.
        const RelicsData::Relics relic = reward.relics();
        return {RelicsDisplay::GetRelicsSprite(relic.t, relic.p),
                relic.l >= 1 ? Lan::Format("Str_Lv", relic.l) : std::string()};
    }
    default:
        return {{}, std::to_string(reward.count)};
    }
}

}  // namespace

REGISTER_COMPONENT(UiRewardElement);

// TryFind leaves a handle empty where the template lacks the node, which is why the methods below
// test each handle before using it.
void UiRewardElement::Load(const Element& element) {
    icon = node()->TryFind<Image>("icon");
    grade = node()->TryFind<Image>("grade");
    tCount = node()->TryFind<Label>("tCount");
    oEf = node()->TryFind("oEf");
    Expose("OnClick_Element", &UiRewardElement::OnClick_Element);
}

void UiRewardElement::SetReward(const Reward& shown) {
    reward = shown;
    const CellLook look = LookOf(reward);
    SetText(look.label);
    if (grade) {
        grade->SetSprite(look.frame);
        // Set on each call in both directions, because a cell may be filled again: the frame of an
        // earlier reward must go when the next has none, and come back after that.
        grade->node()->SetActive(!look.frame.empty());
    }
    if (icon) {
        icon->SetSprite(RewardDisplay::GetIcon(reward));
    }
}

void UiRewardElement::SetCallBack(const Tracked* owner, std::function<void(UiRewardElement*)> action) {
    clickOwner_ = owner;
    onClicked = std::move(action);
}

// Tried in this order: the caller's action while its owner handle holds, the item screen for an
// item with a nonzero id if that popup is available, and the reward popup for the rest.
void UiRewardElement::OnClick_Element() {
    if (onClicked && clickOwner_) {
        // A copy, because a list that redraws itself replaces the action.
        const auto action = onClicked;
        action(this);
    } else if (reward.IsItem() && reward.item().id != 0 &&
               PopUpManager::IsAvailable(PopUpState::Popup_ItemInfo)) {
        auto* details = PopUpManager::Show<ItemInfoScreen>(PopUpState::Popup_ItemInfo);
        details->SetUi(reward.item());
        details->HideBtn();
    } else {
        PopUpManager::Show<Popup_RewardInfo>()->SetReward(reward);
    }
}

void UiRewardElement::ShowEf(bool b) {
    if (oEf) {
        oEf->SetActive(b);
    }
}

bool UiRewardElement::IsEf() const {
    return oEf && oEf->IsActiveSelf();
}

void UiRewardElement::SetAlpha(float a) {
    if (icon) {
        MainUiHelper::SetAlpha(*icon, a);
    }
}

void UiRewardElement::SetNativeSize() {
    if (icon) {
        icon->SetNativeSize();
    }
}

void UiRewardElement::SetText(const std::string& text) {
    if (tCount) {
        tCount->SetText(text);
    }
}

}  // namespace game
