/*
 * Shows the current guide mission as a strip on the game page and claims its reward when the row
 * reports a tap. The mission is looked up afresh from the quest record at each use, so none is
 * stored here. UpdateUi decides whether the strip shows and refills the row, and a claim passes
 * UpdateUi on as its follow-up. Other screens use the static functions to ask whether the guide
 * wants a mission type and to report progress on it.
 */
#include "game/lobby/game_page/ui_guide_quest.h"

#include "engine/scene/node.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/game_page/ui_mission_element.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Null once the chain is finished.
const ChartRow* CurrentMission() {
    const QuestType current = QuestData::info().g_m.parserID;
    return ChartManager::IsIDExist(Chart::Chart_Quest, current)
               ? &ChartManager::GetRow(Chart::Chart_Quest, current)
               : nullptr;
}

// The guide keeps quiet about a mission whose screen this version of the game does not have.
bool CanBeDone(const ChartRow& mission) {
    const PageType page{mission.Int("Move_Page")};
    if (page == PageType::Game) {
        return Page_Game::CanOpen(GameSort{mission.Int("Move_Sort")});
    }
    // A negative page, such as -1, names no screen that could be lacking, so the mission counts as
    // doable.
    return ToInt(page) < 0 || PageManager::HasContent(page);
}

}  // namespace

REGISTER_COMPONENT(UiGuideQuest);

bool UiGuideQuest::IsGuideQuestNow(MissionType missionType) {
    const ChartRow* mission = CurrentMission();
    return mission && mission->Int("Mission") == ToInt(missionType);
}

void UiGuideQuest::AchieveSilent(MissionType missionType, DateTime serverTime, int count) {
    const auto answered = [](const ApiCallBack& answer) {
        if (!answer.success) {
            ShopPopups::NetworkError();
        }
    };
    // A static call has no component to own the answer, so the server manager does. A failure
    // shows an error and is not retried here.
    API::AchieveMission({{missionType, count}}, serverTime, {&ServerManager::instance(), answered});
}

void UiGuideQuest::Load(const Element& element) {
    _uiMissionElement = node()->FindInChildren<UiMissionElement>();
    _uiMissionElement->SetCallBack(
        this, [this](const UiMissionElement* row) { OnClicked(row); }, &PageManager::GoTo);
}

void UiGuideQuest::UpdateUi() {
    ServerData& record = ServerManager::Get();
    QuestData::GuideMission& guide = record.quest.g_m;
    const ChartRow* mission = CurrentMission();
    // The null test must stay first, because CanBeDone dereferences the mission. A reward ready to
    // be taken keeps the strip visible even if the mission's screen is lacking.
    const bool isShown = mission && record.IsVersionEqualOrHigher("1.0.8") &&
                         Lobby::IsOpen(TutoType::GuideMission) &&
                         (guide.IsAbleToGet(guide.parserID) || CanBeDone(*mission));
    node()->SetActive(isShown);
    if (isShown) {
        _uiMissionElement->SetUi(guide, guide.GetElement(guide.parserID));
    }
}

void UiGuideQuest::OnClicked(const UiMissionElement* row) {
    API::GetQuestElementReward(qSort, row->questType,
                               ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
}

}  // namespace game
