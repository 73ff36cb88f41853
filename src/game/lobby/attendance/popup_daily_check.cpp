/*
 * Shows the calendar whose tab is selected, drawn for the server's time. UpdateUi is reached only
 * through the tab view's `changed` event, so ShowUI selects the current tab again to get a redraw.
 */
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/lobby/attendance/ui_attend_tap.h"
#include "game/player/server/server_manager.h"

namespace game {

// The two attendance calendars. It opens on the one that was looked at last.
class Popup_DailyCheck : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        for (UiAttendTap* calendar : node()->AllInChildren<UiAttendTap>()) {
            // The order of the children has to match the order of the tabs, as the tab number is
            // the index here.
            listAttends.emplace_back(calendar);
        }
        tabs_ = node()->Get<TabView>();
        tabs_->changed.Add(this, [this](int calendar) { UpdateUi(calendar); });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        tabs_->Select(tabs_->Current());
    }

    void ShowTab(int calendar) override { tabs_->Select(calendar); }

private:
    void UpdateUi(int calendar) { listAttends.at(calendar)->UpdateUi(ServerManager::GetServerTime()); }

    std::vector<Handle<UiAttendTap>> listAttends;
    Handle<TabView> tabs_;
};
REGISTER_COMPONENT(Popup_DailyCheck);

}  // namespace game
