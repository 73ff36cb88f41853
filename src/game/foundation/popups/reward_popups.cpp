/*
 * Fills the popups that show rewards, and the one that picks a grade for clearing a storage. Each
 * finds its template's nodes once in Load, and is filled by its SetUi or SetReward after
 * PopUpManager has shown it. Since the manager keeps the popups, every filling must overwrite what
 * the last one left: cells are hidden before they are used again, and a running reveal is
 * cancelled.
 */
#include "game/foundation/popups/reward_popups.h"

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/display/reward_display.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"

namespace game {
namespace {

// Decides whether Popup_RewardInfo offers its list of contents. A box type missing from this array
// is shown without the link.
bool IsRandomBox(RewardType type) {
    using enum RewardType;
    constexpr std::array kBoxes{RandItem,     RandHero,        RandTower,       RandPet,
                                RandHouse,    RandRelics,      RandPieceRelics, RandItemSort,
                                RandItemLv20, RandItemDungeon, RandomSkin};
    return std::ranges::find(kBoxes, type) != kBoxes.end();
}

}  // namespace

REGISTER_COMPONENT(Popup_AcquiredItem);
REGISTER_COMPONENT(Popup_ItemPreview);
REGISTER_COMPONENT(Popup_RewardInfo);
REGISTER_COMPONENT(Popup_StorageChuck);

void Popup_AcquiredItem::Load(const Element& element) {
    UIPopUp::Load(element);
    listRewardElements = {node()->Find<UiRewardElement>("cell")};
}

void Popup_AcquiredItem::ShowUI() {
    UIPopUp::ShowUI();
    Sound_Manager::Play_Sound("Popup_AcquiredItem");
}

void Popup_AcquiredItem::OnHidden() {
    // Otherwise the timer would go on filling and flashing cells of a hidden popup.
    reveal_.Cancel();
}

void Popup_AcquiredItem::SetUi(const std::vector<Reward>& listRewards) {
    // A step still pending from the last list would go on at its old index in the new one.
    reveal_.Cancel();
    rewards_ = listRewards;
    for (const Handle<UiRewardElement>& cell : listRewardElements) {
        cell->ShowEf(false);
    }
    // All cells are made now: one cloned later would copy the first cell in the middle of its flash.
    if (!rewards_.empty()) {
        ShowCell(listRewardElements, rewards_.size() - 1);
    }
    // Every cell is hidden again, and Reveal shows the first at once. With no rewards Reveal
    // returns immediately and all cells stay hidden.
    HideCells(listRewardElements);
    Reveal(0);
}

// Each step books the next, so three rewards appear at 0, 0.05 and 0.10 seconds, and the step at
// 0.15 finds index 3 and ends the chain.
void Popup_AcquiredItem::Reveal(size_t index) {
    constexpr float kSecondsPerReward = 0.05f;
    if (index >= rewards_.size()) {
        return;
    }
    reveal_ = Timer::After(this, kSecondsPerReward, [this, index] { Reveal(index + 1); });
    UiRewardElement* cell = ShowCell(listRewardElements, index);
    cell->SetReward(rewards_[index]);
    cell->ShowEf(true);
}

void Popup_ItemPreview::Load(const Element& element) {
    UIPopUp::Load(element);
    const std::vector<UiRewardElement*> cells = node()->AllInChildren<UiRewardElement>();
    _listElements.assign(cells.begin(), cells.end());
}

void Popup_ItemPreview::SetReward(const std::vector<Reward>& listRewards) {
    // The cells come from the template and none are added here. The check comes before any change,
    // so a list that is too long leaves the old contents in place.
    if (listRewards.size() > _listElements.size()) {
        Fail("The preview has {} cells for {} rewards", _listElements.size(), listRewards.size());
    }
    HideCells(_listElements);
    for (size_t i = 0; i < listRewards.size(); ++i) {
        ShowCell(_listElements, i)->SetReward(listRewards[i]);
    }
}

// Centres the bubble on the anchor's top edge and then pushes it back into the screen. In a room
// from -500 to 500, a bubble 200 wide over an anchor at 460 is moved to 400.
void Popup_ItemPreview::PlaceAt(const Node* anchor) {
    Widget* screen = node()->Get<Widget>();
    Widget* bubble = node()->Find<Widget>("frame");
    const Rect target = anchor->Get<Widget>()->ScreenRect();
    const Vec2 half = bubble->Size() / 2;
    const Rect room = screen->LocalRect();
    const Vec2 top = screen->ScreenToLocal({target.Centre().x, target.max.y});
    // The outer max wins when the bubble is wider than the room, so its left edge stays visible.
    // Upwards the bubble stops at the room's top, and may then cover the anchor.
    const Vec2 centre{std::max(room.min.x + half.x, std::min(top.x, room.max.x - half.x)),
                      std::min(top.y + half.y, room.max.y - half.y)};
    // The position is passed as an offset from the room's centre: in a room from 0 to 1000, a
    // centre of 900 becomes 400.
    bubble->node()->SetLocalPosition(centre - room.Centre());
}

void Popup_RewardInfo::Load(const Element& element) {
    UIPopUp::Load(element);
    icon = node()->Find<Image>("picture");
    tName = node()->Find<Label>("tName");
    tExplain = node()->Find<Label>("tExplain");
    tTag = node()->Find<Label>("tTag");
    oItemList = node()->Find("oItemList");
    Expose("OnClick_ItemList", &Popup_RewardInfo::OnClick_ItemList);
}

void Popup_RewardInfo::SetReward(const Reward& shown) {
    // Kept because OnClick_ItemList needs the reward later, after the caller's may have gone.
    reward = shown;
    icon->SetSprite(RewardDisplay::GetIcon(reward));
    tName->SetText(RewardDisplay::GetName(reward));
    tExplain->SetText(RewardDisplay::GetExplain(reward));
    tTag->SetText(RewardDisplay::GetTag(reward));
    oItemList->SetActive(IsRandomBox(reward.rewardType));
}

void Popup_RewardInfo::OnClick_ItemList() {
    // Show does not test for the template, so this must come first.
    if (!PopUpManager::IsAvailable(PopUpState::Popup_ItemList)) {
        ShowNotYetAvailable("Popup_ItemList");
        return;
    }
    PopUpManager::Show<BoxContentsScreen>(PopUpState::Popup_ItemList)->SetUi(reward);
}

void Popup_StorageChuck::Load(const Element& element) {
    UIPopUp::Load(element);
    tExplain = node()->Find<Label>("tExplain");
    tDiscardGrade = node()->Find<Label>("tDiscardGrade");
    Expose("OnClick_Prev", &Popup_StorageChuck::OnClick_Prev);
    Expose("OnClick_Next", &Popup_StorageChuck::OnClick_Next);
    Expose("OnClick_Confirm", &Popup_StorageChuck::OnClick_Confirm);
}

void Popup_StorageChuck::SetUi(const std::string& explain, int maxGrade, const Tracked* owner,
                               GradeAction showGrade, GradeAction confirmed) {
    tExplain->SetText(explain);
    max = maxGrade;
    onUI.Set(owner, std::move(showGrade));
    onConfirmed.Set(owner, std::move(confirmed));
    // The remembered grade may exceed this storage's maximum: 5 becomes 3 when `maxGrade` is 3.
    // `maxGrade` must not be negative.
    _grade = std::clamp(_grade, 0, max);
    // Comes last, since it calls `showGrade` at once, which needs the handler and the grade in
    // range.
    SetDiscard();
}

void Popup_StorageChuck::SetUi(const std::string& text, Color color) {
    tDiscardGrade->SetText(text);
    tDiscardGrade->SetColor(color);
}

void Popup_StorageChuck::SetDiscard() {
    onUI(_grade);
}

void Popup_StorageChuck::OnClick_Prev() {
    // The grades form a ring from 0 to `max` inclusive: with `max` 3, going back from 0 gives 3,
    // and going on from 3 gives 4 % 4 = 0.
    _grade = _grade == 0 ? max : _grade - 1;
    SetDiscard();
}

void Popup_StorageChuck::OnClick_Next() {
    _grade = (_grade + 1) % (max + 1);
    SetDiscard();
}

void Popup_StorageChuck::OnClick_Confirm() {
    // Neither hides the popup nor resets the grade.
    onConfirmed(_grade);
}

}  // namespace game
