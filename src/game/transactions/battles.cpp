// Paying for a battle, recording its outcome, and sweeping a stage instead of playing it.

#include "game/catalogue/item_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/game_result.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/item_rules.h"
#include "game/player/relics_rules.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

// A sweep pays like a battle of this many waves, monsters and bosses.
constexpr int kSweptWaves = 32;
constexpr int kSweptMonsters = 880;
constexpr int kSweptBosses = 5;

// Rolls the drops of one stage. Chances are percentages; a map may drop nothing of a kind.
class Loot {
public:
    // Keeps a reference to the caller's list, so drops are appended after whatever it already
    // holds and the list must outlive the Loot.
    Loot(int mapID, int stage, Rewards& lines) : mapID_(mapID), stage_(stage), lines_(lines) {}

    // The chance is tested first, then a grade is rolled for this map and stage, then a type of
    // that grade. A type of None adds no line, so a roll that passes can still drop nothing.
    void RollItem(float chance) {
        if (!MainUiHelper::Is_Lotto(chance)) {
            return;
        }
        const ItemGrade grade = ItemHelper::GetMapRandGrade(mapID_, stage_);
        if (const ItemType type = ItemHelper::GetMapRandDrop(mapID_, grade); type != ItemType::None) {
            lines_.push_back(
                Reward::GetReward(RewardType::Item, 1, type, grade, ItemRules::GetItemLvByAccountLv()));
        }
    }

    void RollPet(float chance) {
        if (!MainUiHelper::Is_Lotto(chance)) {
            return;
        }
        const PetGrade grade = PetHelper::GetMapRandGrade(mapID_, stage_);
        if (const UnitType type = PetHelper::GetMapRandDrop(mapID_, grade); type != UnitType{}) {
            lines_.push_back(Reward::GetReward(RewardType::Pet, 1, type, grade));
        }
    }

    // RelicsRules picks the whole relic here, and an empty optional means no drop even though the
    // chance came up.
    void RollRelic(float chance) {
        if (!MainUiHelper::Is_Lotto(chance)) {
            return;
        }
        if (const std::optional<RelicsData::Relics> relic = RelicsRules::GetDrop(mapID_, stage_)) {
            lines_.push_back(Reward::GetReward(RewardType::Relics, *relic));
        }
    }

private:
    int mapID_;
    int stage_;
    Rewards& lines_;
};

// Entries are counted on a timer chosen by the map's type, so maps of the same type share one
// count.
void CountEntry(int mapID, DateTime serverTime) {
    CostData::info().DoTimer(MapHelper::GetTimerType(MapHelper::GetMapType(mapID)), serverTime);
}

}  // namespace

void API::GameStart(int mapID, DateTime serverTime, Listener callBack) {
    Change(callBack, [=] {
        const ChartRow& map = ChartManager::GetRow(Chart::Chart_MapManager, mapID);
        // The ticket price is charged as a negative addition, through the same AddTickets that
        // ticket rewards use.
        AddTickets(-map.Int("Ticket"), serverTime);
        // The second guild dungeon's own screen counts its entries.
        if (map.Int("Limit") > 0 && MapHelper::GetMapType(mapID) != MapType::Guild_2) {
            CountEntry(mapID, serverTime);
        }
    });
}

void API::GameResult(const game::GameResult& result, DateTime serverTime, Listener callBack) {
    const auto rule = [=] {
        QuestData::info().PlayMap(result);
        if (result.ads > 0) {
            CountAds(result.ads, CostData::info().IsNoAds());
        }
        // Kills must be recorded before CheckKillReward is asked below, so that this battle counts
        // towards the kill rewards it pays.
        for (const GameResult::Etc& kills : result.listEtc) {
            HouseData::info().AddKill(result.e_house, kills.id, kills.c);
        }
        // A copy, because the captured result is const and the kill rewards have to be added to
        // the battle's own before one common grant.
        Rewards lines = result.listRewards;
        Append(lines, HouseData::info().CheckKillReward());
        MissionCounts missions;
        for (const GameResult::Mission& mission : result.listMission) {
            missions.emplace_back(mission.t, mission.c);
        }
        QuestData::info().AchieveMission(missions, serverTime);
        // The lookup gives null for a hero type that the player has no entry for, and the
        // increment is then skipped.
        if (HeroData::Hero* hero = HeroData::info().GetHero(result.heroType)) {
            ++hero->p;
        }
        return GetRewards(lines);
    };
    Grant(callBack, rule, kBackendOnly);
}

void API::Sotang(int parserID, int stage, DateTime serverTime, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        // Both conditions are tested before anything is charged, so a refused sweep costs neither
        // tickets nor a charge and returns no rewards.
        if (CostData::info().GetSotang(serverTime) <= 0 ||
            CostData::info().GetTicket(serverTime) < MapHelper::SOTANG) {
            return {};
        }
        AddTickets(-MapHelper::SOTANG, serverTime);
        AddSweepCharges(-1, serverTime);
        const ChartRow& map = ChartManager::GetRow(Chart::Chart_MapManager, parserID);
        // Gold is widened to 64 bits before the multiplication, so a large product cannot overflow
        // an int. Dia and Exp may be fractions per wave and are rounded once, after multiplying:
        // 0.3 a wave gives 9.6 and so 10, where rounding each wave first would give 0.
        Rewards lines{Line(RewardType::Gold, std::int64_t{map.Int("Gold")} * kSweptWaves),
                      Line(RewardType::Dia, RoundToInt(map.Float("Dia") * kSweptWaves)),
                      Line(RewardType::Exp, RoundToInt(map.Float("AccountExp") * kSweptWaves))};
        Loot loot(parserID, stage, lines);
        // At these percentages, 880 monsters bring on average 0.88 items, 0.088 pets and 0.264
        // relics, before maps that drop nothing are allowed for.
        for (int monster = 0; monster < kSweptMonsters; ++monster) {
            loot.RollItem(0.1f);
            loot.RollPet(0.01f);
            loot.RollRelic(0.03f);
        }
        // Bosses are few but likelier to drop: five rolls at 5 percent average a quarter of an
        // item and a quarter of a relic.
        for (int boss = 0; boss < kSweptBosses; ++boss) {
            loot.RollItem(5);
            loot.RollRelic(5);
            loot.RollPet(0.05f);
        }
        return GetRewards(lines);
    });
}

void API::Sotang_RewardDungeon(int parserID, int stage, DateTime serverTime, Listener callBack) {
    constexpr int kRelicRolls = 4;
    Grant(callBack, [=]() -> Rewards {
        if (CostData::info().GetSotang(serverTime) <= 0) {
            return {};
        }
        // Require throws when the map or, further down, the stage has no progress. Both lookups
        // come before the sweep charge and the entry are counted, so a failure there spends
        // nothing.
        QuestData::Map& progress = Require(QuestData::info().GetMap(MapHelper::GetMapType(parserID)), "map");
        const RewardType currency{
            ChartManager::GetDataInt(Chart::Chart_MapManager, parserID, "SotangReward")};
        Rewards lines{Line(
            currency, RoundToInt(Require(progress.GetStage(parserID, stage), "stage").GetSotangReward()))};
        AddSweepCharges(-1, serverTime);
        CountEntry(parserID, serverTime);
        // Each roll is independent, so four at 25 percent give one relic on average and anything
        // from none to four.
        for (int roll = 0; roll < kRelicRolls; ++roll) {
            Loot(parserID, stage, lines).RollRelic(25);
        }
        return GetRewards(lines);
    });
}

}  // namespace game
