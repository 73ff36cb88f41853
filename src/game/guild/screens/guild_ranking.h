#pragma once

#include <map>
#include <vector>

#include "game/foundation/date_time.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/rank_data.h"
#include "services/backend/replies.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class TabView;

// One guild of a guild leaderboard.
class UiGuildRankingElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(int rank, const GuildRankData& data);

    GuildRankData rankData;

private:
    Handle<Label> tRank;
    Handle<Label> tName;
    Handle<Label> tScore;
    Handle<Label> tLv;
    Handle<Image> imgCrest;
    Handle<Image> imgFlag;
};

// The four guild leaderboards. The master records the guild on all of them at once.
class Popup_GuildRanking : public UIPopUp {
public:
    // A board as last read, kept for a minute.
    struct Cache {
        std::vector<services::LeaderboardEntry> data;
        DateTime serverTime;
    };

    void Load(const Element& element) override;
    void ShowUI() override;
    void UpdateUi(RankType type);
    void Show(const Cache& cache);
    void OnClick_UpdateRank();

private:
    void Read(RankType type, DateTime now);

    RankType rankType = RankType::Guild_Lv;
    Handle<TabView> tabs_;
    std::vector<RankType> l_types;
    std::vector<Handle<UiGuildRankingElement>> listElements;
    std::map<RankType, Cache> _dictCache;
    Handle<Node> oBtnUpdate;
    Handle<Node> oEmpty;
};

}  // namespace game
