/*
 * Keeps a row of toggles, the bodies that belong to them and current_ in step. Load collects
 * toggles and bodies by position, so one index serves both lists. A toggle switched on calls
 * Select, which goes through Show and then fires `changed`; SelectWithoutNotify takes the same
 * path without the signal.
 */
#include "game/foundation/widgets/tab_view.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"

namespace game {

REGISTER_COMPONENT(TabView);

void TabView::Load(const Element& element) {
    const Node* row = node()->Find(element.String("tabs", "tabs"));
    for (Node* child : row->children()) {
        if (Toggle* tab = child->TryGet<Toggle>()) {
            // Read before the toggle is appended, so the first tab gets 0 and the next 1; children
            // without a Toggle take no number.
            const int index = Count();
            tabs_.emplace_back(tab);
            tab->changed.Add(this, [this, index](bool on) {
                if (on) {
                    Select(index);
                }
            });
        }
    }
    if (tabs_.empty()) {
        element.Fail("tabs: the row holds no tab");
    }
    for (const std::string& name : element.Words("bodies")) {
        bodies_.emplace_back(node()->Find(name));
    }
    if (!bodies_.empty() && bodies_.size() != tabs_.size()) {
        element.Fail(fmt::format("bodies: {} tabs but {} bodies", tabs_.size(), bodies_.size()));
    }
    // A toggle that is already on becomes the current tab: with several on the last wins, with
    // none current_ stays 0. No body is shown or hidden here.
    for (int tab = 0; tab < Count(); ++tab) {
        if (tabs_[tab]->IsOn()) {
            current_ = tab;
        }
    }
}

void TabView::Select(int tab) {
    Show(tab);
    changed(current_);
}

void TabView::SelectWithoutNotify(int tab) {
    Show(tab);
}

// current_ and the bodies stay as they were, so Current() still names the last tab chosen.
void TabView::SelectNone() {
    for (const Handle<Toggle>& tab : tabs_) {
        tab->SetOnWithoutNotify(false);
    }
}

// The toggles are set without notifying, because their handlers would call Select and come back
// here.
void TabView::Show(int tab) {
    current_ = Checked(tab);
    for (int other = 0; other < Count(); ++other) {
        tabs_[other]->SetOnWithoutNotify(other == current_);
        if (!bodies_.empty()) {
            bodies_[other]->SetActive(other == current_);
        }
    }
}

void TabView::SetDot(int tab, bool on) {
    Tab(tab)->Find("dot")->SetActive(on);
}

bool TabView::HasDot(int tab) const {
    return Tab(tab)->Find("dot")->IsActiveSelf();
}

Node* TabView::Tab(int tab) const {
    return tabs_.at(Checked(tab))->node();
}

Node* TabView::Body(int tab) const {
    return bodies_.empty() ? nullptr : &*bodies_.at(Checked(tab));
}

int TabView::Checked(int tab) const {
    if (tab < 0 || tab >= Count()) {
        Fail("{}: there is no tab {} of {}", node()->Path(), tab, Count());
    }
    return tab;
}

}  // namespace game
