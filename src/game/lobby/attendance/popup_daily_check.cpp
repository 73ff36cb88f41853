#include "engine/ui/button.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/lobby/attendance/ui_attend_tap.h"
#include "game/player/server/server_manager.h"

namespace game {

// The two attendance calendars. It opens on the one that was looked at last.
class Popup_DailyCheck : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        for (UiAttendTap* calendar : node()->AllInChildren<UiAttendTap>()) {
            listAttends.emplace_back(calendar);
        }
        for (Toggle* button : node()->Find("tabs")->AllInChildren<Toggle>()) {
            l_onOffs.emplace_back(button);
        }
        Expose("OnClick_Sort",
               Action([this](const std::string& calendar) { UpdateUi(RequireInt(calendar)); }));
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi(sort);
    }

private:
    void UpdateUi(int calendar) {
        sort = calendar;
        for (int i = 0; i < std::ssize(listAttends); ++i) {
            listAttends[i]->node()->SetActive(i == sort);
            l_onOffs.at(i)->SetOnWithoutNotify(i == sort);
        }
        listAttends.at(sort)->UpdateUi(ServerManager::GetServerTime());
    }

    std::vector<Handle<UiAttendTap>> listAttends;
    std::vector<Handle<Toggle>> l_onOffs;
    int sort = 0;
};
REGISTER_COMPONENT(Popup_DailyCheck);

}  // namespace game
