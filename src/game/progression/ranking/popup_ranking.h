#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/foundation/date_time.h"
#include "game/lobby/linked_screens.h"
#include "game/player/rank_data.h"
#include "game/player/server/server_manager.h"

namespace engine {
class Dropdown;
class Image;
class Label;
class ScrollView;
}  // namespace engine

namespace game {

class TabView;

class UiTimeFlow;

// One row of a leaderboard: placing, player, level and score. Tapping it opens the player's profile.
class UiRankingElement : public Component {
public:
    // Without a record the row shows only its placing.
    virtual void SetUi(int rank, const RankData* data);
    void SetUi(const std::string& recordId) { uid = recordId; }
    // The second score, which some boards add.
    void SetEtc(const std::string& text);
    const std::string& GetUid() const { return uid; }
    void OnClick_Info();

    void Load(const Element& element) override;

protected:
    Handle<Label> tRank;
    Handle<Label> tNick;
    Handle<Label> tLevel;
    Handle<Label> tScore;
    Handle<Label> tEtc;
    Handle<Image> hero;
    Handle<Image> flag;
    std::optional<RankData> rankData;
    std::string uid;
};

// A co-op row, which also names the partner.
class UiRankingElement_Mutl : public UiRankingElement {
public:
    void SetUi(int rank, const RankData* data) override;
    void Load(const Element& element) override;

private:
    Handle<Label> tPartner;
    Handle<Image> partnerFlag;
};

// One leaderboard: the best hundred of a kind of ranked play in one league, the player's own row and the
// time left in the season. Boards read in the last minute are shown again without asking.
class Popup_Ranking : public RankingScreen {
public:
    // Opened by itself, it shows the board it showed last.
    void ShowUI() override;
    void ShowRank(RankType rankType) override;
    void UpdateUi(RankType rankType, RankTier rankTier);

    void Load(const Element& element) override;

    RankType GetRankType() const { return rankType; }
    RankTier GetRankTier() const { return rankTier; }
    int GetMyRank() const { return myRank; }

protected:
    // The board that a showing starts on.
    virtual void ShowFirstBoard();

private:
    struct Cache {
        std::optional<std::vector<ServerManager::Entry>> data;
        DateTime serverTime;
        std::optional<ServerManager::Entry> me;
    };

    void Request(DateTime startedAt);
    void ShowCache(const Cache& cache);
    void StartCountdown(DateTime now);
    void DropDownChanged(int entry);
    void OnClick_RankingReward();

    RankType rankType = RankType::Stage_Normal_1;
    RankTier rankTier = RankTier::Iridium;
    int myRank = 0;
    bool boardNamed = false;
    std::map<std::pair<RankType, RankTier>, Cache> _dictCache;
    // Boards whose reads are under way.
    std::set<std::pair<RankType, RankTier>> pending;

    std::vector<Handle<UiRankingElement>> listElements;
    std::vector<Handle<UiRankingElement>> listElements_pvp;
    Handle<UiRankingElement> uiElement_me;
    Handle<UiRankingElement> uiElement_me_pvp;
    Handle<Node> normalList;
    Handle<Node> pvpList;
    // The tab of a kind of ranked play, on a board with tabs.
    std::optional<int> TabOf(RankType type) const;

    Handle<TabView> tabs_;  // on a board with tabs
    Handle<ScrollView> tabScroll;
    std::vector<RankTier> l_dropDowns;
    Handle<Dropdown> dropDown;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<Label> tLeftTime;
    Handle<Node> oLeftTime;
    Handle<Label> tEmpty;  // how to get onto a board that has no score of the player's
    Handle<Label> tLeague;
    Handle<Node> oReward;
    Handle<Node> oLeague;
};

}  // namespace game
