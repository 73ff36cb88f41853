#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/events.h"
#include "game/foundation/prelude.h"

namespace game {

// A card of a list that the merge popup works over. The popup marks the cards that it has picked (`oSelect`)
// and those that cannot join its merge (`oInvalid`), which then ignore taps; a template may leave out either
// mark. `oNew` and `oEquip` show whether the thing is new and whether the hero has it on. `Self` is the
// card's own class, which the taps name.
template <class Self>
class MergeCard : public Component {
public:
    using Action = std::function<void(Self*)>;

    void OnClick_Element() {
        if (onClickEquip) {
            onClickEquip(static_cast<Self*>(this));
        }
    }
    void ShowSelect(bool on) { ShowMark(oSelect, on); }
    void ShowInvalid(bool on) { ShowMark(oInvalid, on); }
    bool IsInvalid() const { return oInvalid && oInvalid->IsActiveSelf(); }
    bool IsNew() const { return oNew->IsActiveSelf(); }
    bool IsEquip() const { return oEquip->IsActiveSelf(); }

    void Load(const Element& element) override {
        oSelect = node()->TryFind("oSelect");
        oInvalid = node()->TryFind("oInvalid");
        oNew = node()->Find("oNew");
        oEquip = node()->Find("oEquip");
        ShowMark(oSelect, false);
        ShowMark(oInvalid, false);
        Expose("OnClick_Element", &MergeCard::OnClick_Element);
    }

protected:
    // For a card that is set anew: whether its thing is new and on the hero, and what a tap does.
    void SetMarks(bool isNew, bool isEquip, Action onClick) {
        oNew->SetActive(isNew);
        oEquip->SetActive(isEquip);
        onClickEquip = std::move(onClick);
    }

private:
    static void ShowMark(const Handle<Node>& mark, bool on) {
        if (mark) {
            mark->SetActive(on);
        }
    }

    Handle<Node> oSelect;
    Handle<Node> oInvalid;
    Handle<Node> oNew;
    Handle<Node> oEquip;
    Action onClickEquip;
};

// A list of cards that the merge popup works over: while the list is shown, the popup narrows it with the
// filter event `Filter` and unmarks its cards with HideAllSelect. The filter stays until the next one, so
// that redrawing the list keeps a merge's choice of cards. `Base` is the component that the list is
// otherwise.
template <class Base, class Card, UEventType Filter>
class MergeList : public Base {
public:
    // Draws the cards, greying out those that the filter refuses.
    virtual void UpdateUi(const EntryFilter& condition) = 0;
    const std::vector<Handle<Card>>& Cards() const { return listElements; }

    void OnShown() override {
        Base::OnShown();
        EventManager::Add_Event<Filter>(this, [this](const EntryFilter& condition) {
            filter_ = condition;
            UpdateUi(filter_);
        });
        EventManager::Add_Event<UEventType::HideAllSelect>(this, [this] {
            for (const Handle<Card>& card : listElements) {
                card->ShowSelect(false);
            }
        });
    }

    void OnHidden() override {
        EventManager::Remove_Event<Filter>(this);
        EventManager::Remove_Event<UEventType::HideAllSelect>(this);
        Base::OnHidden();
    }

protected:
    // Opens the list unfiltered, or, while it is open, redraws it as it is filtered.
    void ShowFiltered() {
        if (this->node()->IsActiveSelf()) {
            UpdateUi(filter_);
            return;
        }
        this->node()->SetActive(true);
        EventManager::Invoke_Event<Filter>(EntryFilter{});
    }

    std::vector<Handle<Card>> listElements;

private:
    EntryFilter filter_;
};

}  // namespace game
