/*
 * Turns the outcome of a battle into mission and kill counts, and hands the whole result to the
 * lobby through a single slot in memory. SetMission and SetEtc each rebuild their own list from
 * scratch, so a second call replaces the earlier entries. Save copies the object into the slot,
 * and Pending and ClearPending work on that copy. What is filled in or doubled on the original
 * after Save does not reach the lobby unless it is saved again.
 */
#include "game/player/game_result.h"

#include "game/catalogue/battle_types.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/unit_helper.h"
#include "game/foundation/lists.h"

namespace game {

namespace {

// The last battle's result, on its way to the lobby.
std::optional<GameResult>& Waiting() {
    static std::optional<GameResult> result;
    return result;
}

constexpr std::array kDoubledByAd{RewardType::Exp,      RewardType::Gold,   RewardType::Dia,
                                  RewardType::Ticket,   RewardType::Sotang, RewardType::ItemKeyA,
                                  RewardType::TowerKeyA};

std::optional<MissionType> PlayMission(MapType map) {
    switch (map) {
    case MapType::Tuto:
        return std::nullopt;
    case MapType::Stage_1:
        return MissionType::_7;
    case MapType::Heretic_1:
    case MapType::Heretic_2:
    case MapType::Heretic_3:
        return MissionType::_9;
    case MapType::Multi_1:
        return MissionType::_101;
    default:
        return MissionType::_4;
    }
}

constexpr std::pair<MapType, MissionType> kFeaturedHeroPlays[] = {
    {MapType::Stage_1, MissionType::_911},       {MapType::Rank_4Way, MissionType::_905},
    {MapType::Rank_BossDeal, MissionType::_906}, {MapType::AutoChess, MissionType::_910},
    {MapType::Heretic_1, MissionType::_907},     {MapType::Gold_1, MissionType::_908},
    {MapType::Exp_1, MissionType::_909},         {MapType::Multi_1, MissionType::_912}};

}  // namespace

void GameResult::SetMission(int monKill, int bossKill, MapType map, int stageNumber, UnitType hero,
                            int seconds, bool complete) {
    const bool featured = hero == HeroHelper::NEW_HERO;
    const bool stageWon = complete && map == MapType::Stage_1;
    listMission.clear();
    const auto report = [this](bool happened, MissionType mission, int count) {
        if (happened) {
            listMission.push_back({mission, count});
        }
    };

    report(monKill > 0, MissionType::_1, monKill);
    report(monKill > 0 && featured, MissionType::_913, monKill);
    report(bossKill > 0, MissionType::_6, bossKill);
    report(bossKill > 0 && featured, MissionType::_914, bossKill);
    report(complete && map == MapType::Tuto, MissionType::_3, stageNumber);
    report(stageWon, MissionType::_2, stageNumber);
    report(stageWon, MissionType::_8, 1);
    // The tutorial has no mission for playing its map, yet it still counts towards _5 below, as
    // every battle does.
    if (const std::optional<MissionType> played = PlayMission(map)) {
        report(true, *played, 1);
    }
    report(true, MissionType::_5, 1);
    for (const auto& [itsMap, mission] : kFeaturedHeroPlays) {
        report(featured && map == itsMap, mission, 1);
    }
    report(featured && stageWon, MissionType::_904, 1);
    // Whole minutes only: 150 seconds give 2, and a battle of under a minute is still listed, with
    // a count of 0.
    report(featured, MissionType::_915, seconds / 60);
}

void GameResult::SetEtc(const std::vector<std::pair<UnitType, int>>& dictKill, int rangeType) {
    listEtc.clear();
    for (const auto& [killer, kills] : dictKill) {
        if (UnitHelper::IsTower(killer)) {
            listEtc.push_back({ToInt(killer), kills});
        } else if (UnitHelper::IsHero(killer)) {
            // All heroes share the one rangeType, so two hero killers leave two entries with the
            // same id. Killers that are neither tower nor hero are dropped.
            listEtc.push_back({rangeType, kills});
        }
    }
}

// Calls compound: 100 gold is 200 after the first and 400 after the second. Reward types outside
// kDoubledByAd keep their count.
void GameResult::DoubleAD() {
    ++ads;
    for (Reward& reward : listRewards) {
        if (Contains(kDoubledByAd, reward.rewardType)) {
            reward.count *= 2;
        }
    }
}

void GameResult::Save() {
    Waiting() = *this;
}

// The pointer leads into the slot itself: a later Save changes what it shows, and ClearPending
// ends it.
GameResult* GameResult::Pending() {
    return Waiting() ? &*Waiting() : nullptr;
}

void GameResult::ClearPending() {
    Waiting().reset();
}

}  // namespace game
