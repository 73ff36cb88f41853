#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/events.h"
#include "game/foundation/prelude.h"

namespace game {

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
