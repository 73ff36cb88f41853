/*
 * Works off the items waiting in ItemData's l_lamp list. Popup_ItemStorage draws them as cells and
 * starts the requests; where an item of the same type is in use, Popup_Lamp first sets the two
 * side by side and lets the player choose. A successful answer there runs the follow-up that the
 * storage handed over, which redraws the list and, in a run through the whole storage, opens the
 * next item.
 */
#include "game/collection/items/item_storage.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/display/item_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/local_saving.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// The highest grade that a bulk discard offers: every grade below God.
constexpr int kDiscardMaxGrade = 6;

// The pointer leads into the live list, so it holds only until that list changes. Null means that
// no stored item has this id.
const ItemData::Item* Stored(std::int64_t id) {
    for (const ItemData::Item& item : ItemData::info().l_lamp) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

REGISTER_COMPONENT(UiItemStorageElement);
REGISTER_COMPONENT(Popup_ItemStorage);
REGISTER_COMPONENT(UiItemInfo_Lamp);
REGISTER_COMPONENT(Popup_Lamp);

void UiItemStorageElement::SetUi(std::int64_t id, const Tracked* owner, Clicked clicked) {
    itemID = id;
    onClicked = Owned(owner, std::move(clicked));
}

void UiItemStorageElement::OnClick_Element() {
    if (onClicked) {
        onClicked(this);
    }
}

void Popup_ItemStorage::Load(const Element& element) {
    UIPopUp::Load(element);
    // The layout has to bring this first cell, as UpdateUi clones it for all further ones.
    listElements.emplace_back(node()->FindInChildren<UiItemStorageElement>());
    tCount = node()->Find<Label>("tCount");
    tEmpty = node()->Find("tEmpty");
    oBtnDiscard = node()->Find("oBtnDiscard");
    Expose("OnClick_Lamp", &Popup_ItemStorage::OnClick_Lamp);
    Expose("OnClick_Discard", &Popup_ItemStorage::OnClick_Discard);
}

void Popup_ItemStorage::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

// Hides every cell, then fills one per stored item, cloning only where cells run short. With one
// cell and three items, i = 1 and i = 2 each add a clone; if two items are left at the next call,
// the third cell just stays hidden.
void Popup_ItemStorage::UpdateUi() {
    for (const Handle<UiItemStorageElement>& cell : listElements) {
        cell->node()->SetActive(false);
    }
    const std::vector<ItemData::Item>& stored = ItemData::info().l_lamp;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (i >= listElements.size()) {
            Node* first = listElements[0]->node();
            listElements.emplace_back(first->Clone(first->parent())->Get<UiItemStorageElement>());
        }
        UiItemStorageElement* cell = listElements[i];
        cell->SetReward(Reward::GetReward(RewardType::Item, stored[i]));
        cell->SetUi(stored[i].id, this,
                    [this](UiItemStorageElement* tapped) { OnClick_StorageElement(tapped); });
        cell->node()->SetActive(true);
    }
    tEmpty->SetActive(stored.empty());
    tCount->SetText(Format("( {0} / {1} )", stored.size(), ItemData::Storage));
    oBtnDiscard->SetActive(!stored.empty());
}

void Popup_ItemStorage::OnClick_StorageElement(UiItemStorageElement* cell) {
    const ItemData::Item* waiting = Stored(cell->itemID);
    // The tap carries only an id, so an item that has left the list since the last redraw is
    // passed over.
    if (!waiting) {
        return;
    }
    if (const ItemData::Item* owned = ItemData::info().GetItem(waiting->t)) {
        PopUpManager::Show<Popup_Lamp>()->SetUi(*owned, *waiting, this, [this] { UpdateUi(); });
        return;
    }
    // No item of this type is in use, so there is nothing to compare and none to name as replaced.
    API::LampItem(*waiting, std::nullopt,
                  ShopPopups::WaitForRewards(
                      this, [this] { UpdateUi(); }, ShopPopups::IfNothing::NoPopup));
}

void Popup_ItemStorage::OnClick_Lamp() {
    const std::vector<ItemData::Item>& stored = ItemData::info().l_lamp;
    if (stored.empty()) {
        ToastManager::SetText(Lan::Get("Str_StorageEmpty"));
        return;
    }
    // Copied, because a reference from front() would not outlast a change to the list.
    const ItemData::Item waiting = stored.front();
    const ItemData::Item* owned = ItemData::info().GetItem(waiting.t);
    // Carries the run on from one answer to the next. The check for an empty list ends it quietly,
    // without the toast above. A lamp closed without an answer also ends it, since only Answer
    // runs the follow-up.
    const auto next = [this] {
        UpdateUi();
        if (!ItemData::info().l_lamp.empty()) {
            OnClick_Lamp();
        }
    };
    if (!owned) {
        API::LampItem(waiting, std::nullopt,
                      ShopPopups::WaitForRewards(this, next, ShopPopups::IfNothing::NoPopup));
        return;
    }
    PopUpManager::Show<Popup_Lamp>()->SetUi(*owned, waiting, this, next);
}

void Popup_ItemStorage::OnClick_Discard() {
    auto* picker = PopUpManager::Show<Popup_StorageChuck>();
    // The first callback writes the chosen grade's name and colour back onto the picker; the
    // second sends the discard.
    picker->SetUi(
        Lan::Get("Str_DiscardConfirm"), kDiscardMaxGrade, this,
        [picker](int grade) {
            const auto itemGrade = static_cast<ItemGrade>(grade);
            picker->SetUi(ItemDisplay::GetItemGradeName(itemGrade), ItemDisplay::GetGradeColor(itemGrade));
        },
        [this](int grade) { Discard(grade); });
}

void Popup_ItemStorage::Discard(int grade) {
    API::DiscardUnderGradeItems(static_cast<ItemGrade>(grade),
                                ShopPopups::WaitForRewards(
                                    this, [this] { UpdateUi(); }, ShopPopups::IfNothing::NoPopup));
}

void UiItemInfo_Lamp::Load(const Element& element) {
    // The base finds tStat, which SetUi colours below.
    UiItemInfo::Load(element);
    buffOrNerf = node()->Find<OnOff>("buffOrNerf");
    normal = element.Colour("normal", Color::Hex(0x2B2140));
    red = element.Colour("red", Color::Hex(0xE0473C));
    green = element.Colour("green", Color::Hex(0x3E9A2C));
}

// Values are compared only when both items have the same main stat. In use 120 against stored 150
// gives an up arrow and green, 100 a down arrow and red, 120 no arrow and the normal colour. The
// colour is set in every case, so none stays from an earlier pair.
void UiItemInfo_Lamp::SetUi(const ItemData::Item& src, const ItemData::Item& dst) {
    const bool same = src.GetStat() == dst.GetStat();
    const int a = StatValue(src);
    const int b = StatValue(dst);
    buffOrNerf->node()->SetActive(same && a != b);
    buffOrNerf->Set(b > a);
    tStat->SetColor(same && b > a ? green : same && b < a ? red : normal);
}

std::pair<bool, bool> UiItemInfo_Lamp::Arrow() const {
    return {buffOrNerf->node()->IsActiveSelf(), buffOrNerf->IsOn()};
}

void Popup_Lamp::Load(const Element& element) {
    UIPopUp::Load(element);
    _uiItem_src = node()->Find<UiItemInfo>("src");
    oLock = node()->Find("oLock");
    _uiItem_dst = node()->Find<UiItemInfo_Lamp>("dst");
    oHeritage = node()->Find("oHeritage");
    tHeritage = oHeritage->Find<Label>("tHeritage");
    Expose("OnClick_Change", &Popup_Lamp::OnClick_Change);
    Expose("OnClick_Heritage", &Popup_Lamp::OnClick_Heritage);
    Expose("OnClick_Discard", &Popup_Lamp::OnClick_Discard);
}

void Popup_Lamp::SetUi(const ItemData::Item& owned, const ItemData::Item& waiting, const Tracked* owner,
                       Next after) {
    src = owned;
    dst = waiting;
    // Emptiness is tested before wrapping, so that Answer can tell by a plain check whether
    // anything follows.
    next = after ? Next(Owned(owner, std::move(after))) : Next();
    _uiItem_src->SetUi(src);
    _uiItem_dst->SetUi(dst);
    _uiItem_dst->SetUi(src, dst);
    oLock->SetActive(LocalSaving::GetBrandNew().IsLock(src.id));
    const std::int64_t held = CostData::info().GetReward(RewardType::ItemAbilityHeritage);
    oHeritage->SetActive(held > 0);
    tHeritage->SetText(Format("{0} / 1", held));
}

void Popup_Lamp::Confirm(const std::string& question, std::function<void()> request) {
    if (question.empty()) {
        request();
        return;
    }
    Popup_Common::Show(question)->SetBtn(true, true)->SetCallBack(this, std::move(request));
}

namespace {

// Taking the stored item loses the one in use: say so when it is locked or of a higher grade.
std::string TakeQuestion(const ItemData::Item& src, const ItemData::Item& dst) {
    if (LocalSaving::GetBrandNew().IsLock(src.id)) {
        return Lan::Get("Str_ChangeWarning");
    }
    // Equal grades pass without a question. With grade 5 in use, a stored 3 asks and a stored 5
    // does not; the empty text makes Confirm send the request at once.
    if (ToInt(dst.g) < ToInt(src.g)) {
        return Lan::Get("Str_LampWarning");
    }
    return {};
}

}  // namespace

void Popup_Lamp::OnClick_Change() {
    Confirm(TakeQuestion(src, dst), [this] {
        PopUpManager::Network(true);
        API::LampItem(dst, src, {this, [this](const ApiCallBack& result) { Answer(result); }});
    });
}

void Popup_Lamp::OnClick_Heritage() {
    Confirm(TakeQuestion(src, dst), [this] {
        PopUpManager::Network(true);
        API::HeritageItem(dst, src, {this, [this](const ApiCallBack& result) { Answer(result); }});
    });
}

void Popup_Lamp::OnClick_Discard() {
    // The reverse of taking: here the stored item is lost, so the question comes when that one has
    // the higher grade. A lock does not matter, as the item in use stays.
    Confirm(ToInt(src.g) < ToInt(dst.g) ? Lan::Get("Str_DiscardWarning") : std::string(), [this] {
        PopUpManager::Network(true);
        API::DiscardItem(dst, {this, [this](const ApiCallBack& result) { Answer(result); }});
    });
}

void Popup_Lamp::Answer(const ApiCallBack& result) {
    // Ends what the request began with Network(true), on success and failure alike.
    PopUpManager::Network(false);
    // A failure leaves the lamp open and its follow-up in place, so the player can choose again.
    if (!result.success) {
        ShopPopups::NetworkError();
        return;
    }
    // Taken out and the popup hidden before it runs, because the follow-up may open a Popup_Lamp
    // for the next item and set a new follow-up there.
    const Next after = std::exchange(next, {});
    HideUI();
    if (after) {
        after();
    }
    // After the next stored item's lamp has opened, so that the rewards show above it.
    if (!result.listRewards.empty()) {
        ShopPopups::ShowRewardPopup(result.listRewards);
    }
}

}  // namespace game
