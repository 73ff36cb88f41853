#pragma once

#include <algorithm>
#include <set>

#include "engine/ui/label.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/widgets/ui_button.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/transactions/api.h"

namespace game {

// One slot of a merge: a material, or the product. It draws its thing with a reward cell, which is hidden
// while the slot is empty, and remembers the list card that the material came from.
template <class Card>
class UiMixElement : public Component {
public:
    using Action = std::function<void(UiMixElement*)>;

    // Without an action the cell keeps its own tap, which explains the reward.
    void Set(const Reward& reward, Card* listCell, int level, Action onClicked) {
        ui = listCell;
        _uiRewardElement->SetReward(reward);
        _uiRewardElement->SetText(fmt::format("{}", level));
        if (onClicked) {
            _uiRewardElement->SetCallBack(this, [this, onClicked](UiRewardElement*) { onClicked(this); });
        } else {
            _uiRewardElement->SetCallBack(this, {});
        }
        _uiRewardElement->node()->SetActive(true);
    }
    void Hide() {
        _uiRewardElement->node()->SetActive(false);
        if (ui) {
            ui->ShowSelect(false);
            ui = nullptr;
        }
    }
    bool IsEmpty() const { return !_uiRewardElement->node()->IsActiveSelf(); }
    bool IsMaster() const { return idx == 0; }
    const Reward& GetReward() const { return _uiRewardElement->GetReward(); }
    Card* cell() const { return ui ? &*ui : nullptr; }

    void Load(const Element& element) override {
        _uiRewardElement = node()->template FindInChildren<UiRewardElement>();
        _uiRewardElement->node()->SetActive(false);
    }

    int idx = 0;

private:
    Handle<UiRewardElement> _uiRewardElement;
    Handle<Card> ui;
};

// Merging duplicates into one of the next grade, over the list of the page behind it, which stays in
// reach: its cards fill the material slots. The first material sets the type and grade that the others
// must share, and the list greys out every card that cannot join. Or, with merge all, every full set of
// unlocked duplicates up to a chosen grade.
//
// `Side` says what is merged: its records, cards, events and transactions.
template <class Side>
class MixPopup : public UIPopUp {
public:
    using Record = typename Side::Record;
    using Grade = typename Side::Grade;
    using Card = typename Side::Card;
    using Slot = typename Side::Slot;

    // The highest grade that merge all can be asked for: Legendary; God is the top and merges no further.
    static constexpr int kTopChoice = 6;
    static constexpr Grade kTopGrade{7};

    int max() const { return static_cast<int>(listMaterials.size()); }
    int gradeToMix() const { return _gradeToMix; }
    const std::vector<Handle<Slot>>& Materials() const { return listMaterials; }
    Slot* Result() const { return uiResult; }

    void Load(const Element& element) override {
        UIPopUp::Load(element);
        uiResult = node()->template Find<Slot>("uiResult");
        for (const Node* slot : node()->Find("materials")->children()) {
            listMaterials.emplace_back(slot->template Get<Slot>());
        }
        oPopupMixAll = node()->Find("oPopupMixAll");
        oBtnMixAll = node()->Find("oBtnMixAll");
        oBtnMix = node()->Find("oBtnMix");
        tMixGrade = node()->template Find<Label>("tMixGrade");
        this->Expose("OnClick_Mix", &MixPopup::OnClick_Mix);
        this->Expose("OnClick_MixAll", &MixPopup::OnClick_MixAll);
        this->Expose("OnClick_Prev", &MixPopup::OnClick_Prev);
        this->Expose("OnClick_Next", &MixPopup::OnClick_Next);
        this->Expose("OnClick_ShowMixAll",
                     [this] { oPopupMixAll->SetActive(!oPopupMixAll->IsActiveSelf()); });
    }
    void OnCreate() override {
        for (size_t i = 0; i < listMaterials.size(); ++i) {
            listMaterials[i]->idx = static_cast<int>(i);
        }
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        ResetUi({});
        SetMixAllUI();
        oBtnMixAll->SetActive(IsAbleToMixUnderGrade(ToInt(kTopGrade)));
        oPopupMixAll->SetActive(false);
        EventManager::Remove_Event<Side::kCellTapped>(this);
        EventManager::Remove_Event<UEventType::ButtonClicked>(this);
        EventManager::Add_Event<Side::kCellTapped>(
            this, [this](std::int64_t id, Card* cell) { OnClick_Element(id, cell); });
        EventManager::Add_Event<UEventType::ButtonClicked>(this, [this](Button& button) {
            if (BtnTypeOf(button) == BtnType::Normal) {
                HideUI();
            }
        });
    }
    void HideUI() override {
        if (!node()->IsActiveSelf()) {
            return;
        }
        EventManager::Remove_Event<Side::kCellTapped>(this);
        EventManager::Remove_Event<UEventType::ButtonClicked>(this);
        UIPopUp::HideUI();
        ResetUi({});
    }

    // A tap on a card of the list behind. The loadout's slots raise the same event without a card: those
    // are no materials.
    void OnClick_Element(std::int64_t id, Card* cell) {
        const Record* record = Side::Get(id);
        if (!cell || !record) {
            return;
        }
        if (record->g >= kTopGrade) {
            ToastManager::SetText(Lan::Get("Str_CannotMix"));
            return;
        }
        const auto holding = std::ranges::find_if(listMaterials, [cell](const Handle<Slot>& slot) {
            return !slot->IsEmpty() && slot->cell() == cell;
        });
        if (holding != listMaterials.end()) {
            OnClick_Slot(*holding);
            return;
        }
        const auto empty =
            std::ranges::find_if(listMaterials, [](const Handle<Slot>& slot) { return slot->IsEmpty(); });
        if (empty == listMaterials.end()) {
            return;
        }
        Slot* slot = *empty;
        if (slot->IsMaster()) {
            const auto type = record->t;
            const Grade grade = record->g;
            EventManager::Invoke_Event<Side::kFilter>(EntryFilter([type, grade](std::int64_t other) {
                const Record* candidate = Side::Get(other);
                return candidate && candidate->t == type && candidate->g == grade;
            }));
        }
        slot->Set(Reward::GetReward(Side::kReward, *record), cell, Side::Level(*record),
                  [this](UiMixElement<Card>* tapped) { OnClick_Slot(static_cast<Slot*>(tapped)); });
        cell->ShowSelect(true);
        Check();
    }

    // Clears every slot and shows the whole list, or the list as the filter leaves it.
    void ResetUi(const EntryFilter& filter) {
        uiResult->Hide();
        for (const Handle<Slot>& slot : listMaterials) {
            slot->Hide();
        }
        oBtnMix->SetActive(false);
        EventManager::Invoke_Event<UEventType::HideAllSelect>();
        EventManager::Invoke_Event<Side::kFilter>(filter);
    }

    void OnClick_Mix() {
        std::set<int> types;
        std::set<int> grades;
        API::Ids ids;
        for (const Handle<Slot>& slot : listMaterials) {
            if (slot->IsEmpty()) {
                return;
            }
            const Record material = Side::FromReward(slot->GetReward());
            types.insert(ToInt(material.t));
            grades.insert(ToInt(material.g));
            ids.push_back(material.id);
        }
        if (types.size() != 1 || grades.size() != 1) {
            return;
        }
        PopUpManager::Network(true);
        Side::Merge(ids, {this, [this](const ApiCallBack& result) {
                              PopUpManager::Network(false);
                              if (!result.success) {
                                  ShopPopups::NetworkError();
                                  return;
                              }
                              ShopPopups::ShowRewardPopup(result.listRewards);
                              HideUI();
                          }});
    }

    void OnClick_MixAll() {
        if (!IsAbleToMixUnderGrade(_gradeToMix)) {
            ToastManager::SetText(Lan::Get("Str_CannotMix"));
            return;
        }
        PopUpManager::Network(true);
        Side::MergeAll(Grade{_gradeToMix}, {this, [this](const ApiCallBack& result) {
                                                PopUpManager::Network(false);
                                                if (!result.success) {
                                                    return;
                                                }
                                                HideUI();
                                                if (!result.listRewards.empty()) {
                                                    ShopPopups::ShowRewardPopup(result.listRewards);
                                                }
                                            }});
    }

    void OnClick_Prev() {
        _gradeToMix = _gradeToMix == 0 ? kTopChoice : _gradeToMix - 1;
        SetMixAllUI();
    }
    void OnClick_Next() {
        _gradeToMix = (_gradeToMix + 1) % (kTopChoice + 1);
        SetMixAllUI();
    }

    static bool IsAbleToMixUnderGrade(int grade) {
        for (int g = 0; g <= grade; ++g) {
            if (Side::IsAbleToMix(Grade{g})) {
                return true;
            }
        }
        return false;
    }

private:
    void OnClick_Slot(Slot* slot) {
        if (slot->IsMaster()) {
            ResetUi({});
            return;
        }
        slot->Hide();
        Check();
    }

    void Check() {
        const auto filled =
            std::ranges::count_if(listMaterials, [](const Handle<Slot>& slot) { return !slot->IsEmpty(); });
        const bool full = filled == max();
        oBtnMix->SetActive(full);
        if (full) {
            const Record master = Side::FromReward(listMaterials.front()->GetReward());
            uiResult->Set(Side::Product(master.t, Grade{ToInt(master.g) + 1}), nullptr, 0, {});
        } else {
            uiResult->Hide();
        }
    }

    void SetMixAllUI() {
        tMixGrade->SetText(Side::GradeName(Grade{_gradeToMix}));
        tMixGrade->SetColor(Side::GradeColor(Grade{_gradeToMix}));
    }

    Handle<Slot> uiResult;
    std::vector<Handle<Slot>> listMaterials;
    Handle<Node> oPopupMixAll;
    Handle<Node> oBtnMixAll;
    Handle<Node> oBtnMix;
    Handle<Label> tMixGrade;
    // Kept from one opening to the next.
    int _gradeToMix = 0;
};

}  // namespace game
