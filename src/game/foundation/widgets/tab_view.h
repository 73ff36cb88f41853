#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace engine {
class Toggle;
}  // namespace engine

namespace game {

// A row of tabs over their bodies, the one behaviour behind every tabbed screen: the chosen tab's body is
// shown and the others hidden, each tab may carry a red dot, and the screen hears when the player picks
// another tab.
//
//     <Popup class="Popup_Dungeon" with="TabView" tabs="tabs" bodies="normal special rank multi">
//       <Tabs name="tabs"> <Tab text="..."><RedDot name="dot" active="false"/></Tab> ... </Tabs>
//
// `tabs` names the row whose toggles are the tabs, in order ("tabs" when absent); `bodies` names one node per
// tab, in the same order, and may be left out where the tabs only sort or filter one list.
class TabView : public Component {
public:
    void Load(const Element& element) override;

    int Current() const { return current_; }
    int Count() const { return static_cast<int>(tabs_.size()); }
    // Shows the tab and tells `changed`, also when it is the tab shown already, so that a screen can redraw.
    void Select(int tab);
    void SelectWithoutNotify(int tab);
    // Leaves every tab off, for a screen that shows what none of them stands for.
    void SelectNone();
    // The red dot of a tab: a node named "dot" inside its button.
    void SetDot(int tab, bool on);
    bool HasDot(int tab) const;
    Node* Tab(int tab) const;
    Node* Body(int tab) const;

    // The tab that the player or the screen chose.
    Signal<int> changed;

private:
    void Show(int tab);
    int Checked(int tab) const;

    std::vector<Handle<Toggle>> tabs_;
    std::vector<Handle<Node>> bodies_;
    int current_ = 0;
};

}  // namespace game
