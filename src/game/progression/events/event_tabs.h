#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/player/server/server_manager.h"

namespace game {

// An event's popup of tabs, one of which shows at a time; it opens on the second, the event's game. `Tabs`
// are the bodies in the order of the tabs of its TabView, each found in the popup and shown or hidden with
// Show(shown, now) at the server's time. Tapping the tab that shows does nothing.
template <class... Tabs>
class EventTabsPopup : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        tabs_ = std::tuple<Handle<Tabs>...>(node()->template FindInChildren<Tabs>()...);
        tabView_ = node()->template Get<TabView>();
        tabView_->changed.Add(this, [this](int tab) {
            if (tab != sort) {
                ShowUi(tab);
            }
        });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        ShowUi(sort);
    }

    void ShowUi(int tab) {
        sort = tab;
        const DateTime now = ServerManager::GetServerTime();
        std::apply(
            [this, now](const Handle<Tabs>&... bodies) {
                int index = 0;
                (bodies->Show(sort == index++, now), ...);
            },
            tabs_);
        tabView_->SelectWithoutNotify(sort);
    }

private:
    std::tuple<Handle<Tabs>...> tabs_;
    Handle<TabView> tabView_;
    int sort = 1;
};

}  // namespace game
