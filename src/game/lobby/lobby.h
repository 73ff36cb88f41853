#pragma once

#include <deque>

#include "engine/core/signal.h"
#include "game/foundation/date_time.h"
#include "game/foundation/popups/scene_parent.h"
#include "game/lobby/shell/page_type.h"
#include "game/player/unlocks.h"

namespace game {

class Ef_TouchHand;
class GameResult;
class Popup_ItemPreview;
class Reward;
struct ApiCallBack;

// The lobby scene. On entry it hands in the battle just played, and then works through what is due: offers,
// tutorials, the daily login and season rewards. Every battle is started from here.
class Lobby : public SceneParent {
public:
    static constexpr const char* SceneName = "00.Lobby";

    static bool IsOpen(TutoType feature) { return Unlocks::IsOpen(feature); }
    static bool IsOpen(PageType page) { return GetNeedPlay(page) <= 0; }
    // The battles still to be played before the page opens.
    static int GetNeedPlay(PageType page);
    static bool IsLvOpen(TutoType feature) { return Unlocks::IsLvOpen(feature); }
    static bool IsMapOpen(TutoType feature) { return Unlocks::IsLvOpen(feature); }
    static bool IsNormalStageOpen(TutoType feature) { return Unlocks::IsNormalStageOpen(feature); }

    // Leaves for the loading scene. The first form expects Loading::MapID and Loading::Stage to be set.
    static void StartGame(int mapId);
    static void StartGame(int mapId, int stage);
    // Whether the player holds the map's tickets. Says so in a toast when not.
    static bool CheckTickets(int mapId);

    // Brings the red dots of all pages up to date.
    static void CheckTickers(DateTime now);
    static Popup_ItemPreview* ShowItemPreview(const Node* anchor, const std::vector<Reward>& rewards);
    // Puts a pointing hand on the anchor, or takes over the one that is there. Null without an anchor.
    static Ef_TouchHand* ShowTutoHand(Node* anchor, TutoType type);
    // Tells of every battle that has been written into the record, so that the chat can announce a feat.
    static Signal<const GameResult&>& ResultApplied();

    // For developers: show the tutorial `t`, offer the package `shopID`, offer every timed package (ten times
    // as long as usual; the lobby cheat menu does the same).
    void Cheat_Tuto();
    void Cheat_Package();
    static void AddAllPack();
    TutoType t = TutoType::None;
    int shopID = 0;

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnPause(bool paused) override;
    // The back key folds in a panel of buttons folded out on the game page before it asks whether to quit.
    void EscPopup() override;

private:
    using Step = std::function<void()>;

    void InAppCallBack(const ApiCallBack& purchase, ShopID package);
    void ServerDataSaved();

    // The way back from a battle: lobby_result.cpp.
    void SubmitResult();
    void ResultAnswered(const GameResult& result, const ApiCallBack& answer);
    void AfterResult(const GameResult& result, const std::vector<Reward>& rewards, bool repeat);
    void CheckFirstClear(const GameResult& result, Step next);
    void CheckRankPackage(MapType mapType, Step next);
    void OfferPackage(ShopID package, Step next);

    // What is due at every visit.
    void UpdateUi();
    void CheckLogin(DateTime now);
    void CheckRankTier(DateTime now);
    void ShowSeasonRewards();
    void CheckNewVersion();
    void CheckPost();

    // Pointers to what has just opened: lobby_tutorials.cpp.
    // Leads on from each hint as the screens show, for as long as the lobby lasts.
    void FollowTutorials();
    void CheckTuto();
    void Tutorial(TutoType type);
    // A pointing hand at the way to the feature, unless the way is not built yet.
    void ShowHint(TutoType type);
    void Announce(TutoType type, Node* button);
    void CheckReview();

    struct SeasonResult {
        RankType type;
        RankTier tier;
        int rank;
        int rotation;
    };

    // Of the last look for season rewards in this process.
    static inline int dayOfTheWeek = -1;
    std::deque<SeasonResult> seasonResults_;
    bool isLeaving_ = false;
};

}  // namespace game
