/*
 * Prepares a battle and pays its entry while the loading scene is on screen. Control runs from
 * OnBegin through SubmitWaitingResult, Prepare and Start to PayEntry, and a successful payment
 * opens the battle scene. Both server steps share AskToRetry, which repeats the failed step or
 * returns to the lobby. MapID and Stage are read from the statics along the way, so they must keep
 * their values until the scene is left.
 */
#include "game/lobby/loading.h"

#include "engine/scene/element.h"
#include "engine/scene/timers.h"
#include "engine/text/text_layout.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/ranking_helper.h"
#include "game/foundation/atlas_loader.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/battle_input.h"
#include "game/lobby/lobby.h"
#include "game/lobby/pending_result.h"
#include "game/player/game_result.h"
#include "game/player/ranking_rules.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

REGISTER_COMPONENT(Loading);

void Loading::Load(const Element& element) {
    if (const std::vector<std::string> tips = element.Words("tips"); !tips.empty()) {
        node()->Find<Label>("tTip")->SetKey(MainUiHelper::PickOne(tips));
    }
}

void Loading::OnBegin() {
    SceneManager::SetSceneType(SceneType::Loading);
    // A frame later, so that this scene is on screen during the wait.
    Timer::NextFrame(this, [this] {
        AtlasLoader::UnLoadUnNecessary();
        AtlasLoader::RequestInGameAtlas();
        SubmitWaitingResult();
    });
}

void Loading::OnRemove() {
    MapID = 0;
    Stage = 0;
}

// The coming battle would overwrite a result that could not be handed in before.
void Loading::SubmitWaitingResult() {
    if (!GameResult::IsPending()) {
        Prepare();
        return;
    }
    // Only a successful answer leads on to Prepare; a failure offers to submit the same result
    // again.
    PendingResult::Submit(this, [this](const ApiCallBack& answer) {
        answer.success ? Prepare() : AskToRetry([this] { SubmitWaitingResult(); });
    });
}

void Loading::Prepare() {
    try {
        const DateTime now = ServerManager::GetServerTime();
        const MapType mapType = MapHelper::GetMapType(MapID);
        // The second guild dungeon takes the loadout from guild2Data. It and the daily dungeon
        // start at once, while other maps first ask for the player's rank.
        if (mapType == MapType::Guild_2) {
            Start(MakeGuildDungeon2Input(MapID, Stage, now, guild2Data));
        } else if (mapType == MapType::DailyDungeon) {
            Start(MakeDailyDungeonInput(MapID, Stage, now));
        } else {
            StartWithOwnLoadout(MakeBattleInput(MapID, Stage, now));
        }
    } catch (const std::exception& error) {
        LogException("preparing a battle", error);
        SceneManager::Change_Scene_Sync(Lobby::SceneName);
        // The error text is escaped so that characters in it are not read as markup by the popup.
        Popup_Common::Show(Format("{0}\n{1}", Lan::Get("Str_ScreenShotPlz"), EscapeMarkup(error.what())));
    }
}

void Loading::StartWithOwnLoadout(const OutGameData& input) {
    // The lambda keeps its own copy because input refers to a temporary of Prepare, which may be
    // gone when the rank arrives. It is mutable so that the rank can be written into that copy.
    // Full pet or relic inventories only bring up a warning; the battle starts all the same.
    const auto placed = [this, data = input](int rank, int /*rotation*/) mutable {
        data.rank = rank;
        if (data._petMax) {
            ToastManager::SetText(Lan::Get("Str_Warning_PetInventory"));
        }
        if (data._relicsMax) {
            ToastManager::SetText(Lan::Get("Str_Warning_RelicsInventory"));
        }
        Start(data);
    };
    RankingRules::GetMyRank(this, RankingHelper::GetRankType(MapID), input.tier, placed);
}

void Loading::Start(const OutGameData& input) {
    // The battle's data is in place before payment, so a retry repeats only PayEntry, with the
    // same time, and need not build the input again.
    GameManager::SetOutGameData(input);
    PayEntry(input._time);
}

void Loading::PayEntry(DateTime now) {
    const auto paid = [this, now](const ApiCallBack& answer) {
        if (answer.success) {
            SceneManager::Change_Scene_Async(GameManager::SceneName);
            SceneManager::loadScene();
        } else {
            AskToRetry([this, now] { PayEntry(now); });
        }
    };
    API::GameStart(MapID, now, {this, paid});
}

void Loading::AskToRetry(std::function<void()> retry) {
    // The back key is refused, so the player has to choose between the retry and the lobby.
    Popup_Common::Show(Lan::Get("Str_RetryExplain"))
        ->RefuseBackKey()
        ->SetCallBack(this, std::move(retry), [] { SceneManager::Change_Scene_Sync(Lobby::SceneName); });
}

}  // namespace game
