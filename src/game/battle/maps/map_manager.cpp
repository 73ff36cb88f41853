/*
 * Drives a battle by a clock of whole seconds. OnCreate reads the wave table into rows and then
 * builds the map; OnBegin fixes the map's base strength; from then on Tick counts down and
 * TickSecond finds the row for the new second, summons from it and raises the events. Monster
 * strength is worked out at the moment of summoning from the table's number, the map's base and
 * growth, and the current stats. Most static functions work on the one current manager, so they
 * need its OnCreate to have run.
 */
#include "game/battle/maps/map_manager.h"

#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/curse_maps.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/text_format.h"

namespace game {

REGISTER_COMPONENT(MapManager);

namespace {

// Each recent win makes a normal stage this much harder, and each loss makes a stage this much easier.
constexpr float kHpPerResult = 0.08f;
// Five losses take off 40 percent. Without a cap, thirteen would push the factor below zero.
constexpr int kMaxCountedLosses = 5;

Handle<MapManager> current;

// A cell of the map's row. Some dungeons list several choices there, of which `choice` is today's.
std::string MapCell(std::string_view column, int choice) {
    return ChartManager::GetData(Chart::Chart_MapManager, GameManager::MapID(), column, choice);
}

// The cell may hold the chart's number or its name, so a number is tried first and anything else
// is parsed as a name. The two dungeon modes pick one of several entries; -1 stands for no choice.
Chart WaveTable() {
    const OutGameData& data = GameManager::_outGameData();
    const int choice = data.mapType == MapType::DailyDungeon ? data.dailyDungeonChart
                       : data.mapType == MapType::Guild_2    ? data.guildDungeon2Chart
                                                             : -1;
    const std::string name = MapCell("Chart", choice);
    const std::optional<int> number = ParseInt(name);
    return number ? static_cast<Chart>(*number) : ParseEnum<Chart>(name);
}

// Reads the numbered monster columns until one does not exist. A blank cell is skipped without
// ending the loop, so a row with Mon_1 and Mon_3 filled and Mon_2 blank yields two entries.
MapWave ReadWave(const ChartRow& row) {
    MapWave wave;
    wave.parserID = row.id();
    wave.wave = row.Int("Wave");
    wave.kind = static_cast<MapWave::Kind>(row.Int("Kind"));
    wave.time = row.Int("Time");
    wave.duration = row.Int("Duration");
    wave.moveSpeed = row.Float("MoveSpeed");
    for (int i = 1; row.Has(Format("Mon_{0}", i)); ++i) {
        const std::string type = row.Text(Format("Mon_{0}", i));
        if (!type.empty()) {
            wave.l_mon.push_back({static_cast<UnitType>(RequireInt(type)), row.Int(Format("Count_{0}", i)),
                                  row.Int(Format("Hp_{0}", i)), row.Int(Format("Atk_{0}", i))});
        }
    }
    return wave;
}

// The member pointer lets health and attack share this. Entries of 100 and 300 average 200 even if
// the first stands for ten monsters and the second for one.
float Average(const std::vector<MapWave::Mon>& entries, int MapWave::Mon::*field) {
    if (entries.empty()) {
        Fail("The wave has no monsters to take an average of");
    }
    float sum = 0;
    for (const MapWave::Mon& entry : entries) {
        sum += static_cast<float>(entry.*field);
    }
    return sum / static_cast<float>(entries.size());
}

float StatBalance(StatType up, StatType down) {
    return StatManager::GetStat(up) - StatManager::GetStat(down);
}

}  // namespace

float MapWave::GetAverageHp() const {
    return Average(l_mon, &Mon::hp);
}

float MapWave::GetAverageAtk() const {
    return Average(l_mon, &Mon::atk);
}

MapManager* MapManager::instance() {
    return current;
}

Map* MapManager::GetMap() {
    return current->map;
}

int MapManager::GetTimer() {
    return current->timer;
}

void MapManager::AddTimer(int seconds) {
    current->timer += seconds;
}

const MapWave& MapManager::GetWave() {
    return GetWave(current->timer);
}

const MapWave& MapManager::GetWave(int timePassed) {
    return current->RowAt(timePassed);
}

// Searches backwards from the end of the table by parserID, which gives the nearest row only if
// the ids ascend in table order. When no Normal row precedes the current one, the first row is
// returned, whatever its kind.
const MapWave& MapManager::GetNormalWave() {
    const std::vector<Wave>& rows = current->_dictWave;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->parserID <= current->_parserID && row->kind == Wave::Kind::Normal) {
            return *row;
        }
    }
    return rows.front();
}

const MapWave& MapManager::GetFinalBossWave() {
    const std::vector<Wave>& rows = current->_dictWave;
    const auto found = std::find_if(rows.rbegin(), rows.rend(),
                                    [](const Wave& row) { return row.kind == Wave::Kind::Boss; });
    return found == rows.rend() ? rows.front() : *found;
}

// The wave counts once it has been recorded in TickSecond. In its first second, listeners to
// InGameTimer still get false and listeners to WaveChanged get true.
bool MapManager::IsFinalWave() {
    return current->previousWave >= current->finalWave;
}

// Percentages are added up before they are applied: a boss with 50 from the general stats and 30
// from the boss stats gets a factor of 1.8. The floor of -99 leaves at least 1 percent, so
// reductions can't bring health to zero or below.
float MapManager::GetMonHp(float hp, bool isBoss) {
    float percent = StatBalance(StatType::MonHpUp, StatType::MonHpDown);
    if (isBoss) {
        percent += StatBalance(StatType::BossHpUp, StatType::BossHpDown);
    }
    return (1 + std::max(percent, -99.0f) / 100) * current->mapHp_ * hp * GetMap()->GetMonHpUp() *
           GetMonHpUpByNerf(InGameShop::GetShopCards(ShopGoodsSort::Nerf));
}

// Copies of one card add up, while different cards multiply. With an Etc of 10, two copies and a
// stat of 5, a card gives 1.15, and two such cards give about 1.32. An empty hand gives 1.
float MapManager::GetMonHpUpByNerf(const std::vector<std::shared_ptr<StructShopCard>>& cards) {
    float factor = 1;
    for (const InGameShop::Card& card : cards) {
        const auto percent = static_cast<float>(InGameShop::GetData(card->type).Etc * card->count);
        factor *= 1 + (percent - StatManager::GetStat(StatType::Item_7613)) / 100;
    }
    return factor;
}

float MapManager::GetMonAtk(float atk) {
    return current->mapAtk_ * atk * GetMap()->GetMonAttUp() *
           (1 + StatBalance(StatType::MonAttUp, StatType::MonAttDown) / 100);
}

float MapManager::GetMonSpeed(float moveSpeed, bool isBoss) {
    const float percent = StatBalance(StatType::MonSpeedUp, StatType::MonSpeedDown) -
                          (isBoss ? StatManager::GetStat(StatType::BossSpeedDown) : 0);
    return moveSpeed * GetMap()->GetMonSpeedUp() * (1 + percent / 100);
}

void MapManager::SummonWave(const Wave& row, std::optional<UnitType> as) {
    for (const Wave::Mon& entry : row.l_mon) {
        // Judged by the type in the table even when `as` replaces it, so the substitute takes on
        // the strength of the monster it stands in for.
        const bool isBoss = MonsterManager::GetData(entry.t).IsBoss;
        for (int i = 0; i < entry.count; ++i) {
            EventManager::Invoke_Event<UEventType::SummonMonster>(
                as.value_or(entry.t), GetMonHp(static_cast<float>(entry.hp), isBoss),
                GetMonAtk(static_cast<float>(entry.atk)), GetMonSpeed(row.moveSpeed, isBoss));
        }
    }
}

void MapManager::OnCreate() {
    // Set before anything else, since the map created below may call the static functions, which
    // go through this handle.
    current = this;
    const OutGameData& data = GameManager::_outGameData();
    const int limit = ChartManager::GetDataInt(Chart::Chart_MapManager, data.mapID, "MonCount");
    MON_MAX = limit != 0 ? limit : std::numeric_limits<int>::max();

    // The rows come first: the map's towers and curses may ask for them as soon as they stand.
    LoadWaves();
    const int choice = data.mapType == MapType::DailyDungeon ? data.dailyDungeonPrefab : -1;
    map = Instantiate<Map>(MapCell("Prefab", choice), node());
    map->SetMap(data.mapID, data.stage);
}

void MapManager::LoadWaves() {
    for (const ChartRow& row : ChartManager::GetChart(WaveTable())) {
        _dictWave.push_back(ReadWave(row));
    }
    if (_dictWave.empty()) {
        Fail("The wave table of map {} is empty", GameManager::MapID());
    }
    // Starting on the first row gives GetNormalWave a valid position before the first tick. The
    // final wave is taken from the last row, so the table must end with it.
    _parserID = _dictWave.front().parserID;
    finalWave = _dictWave.back().wave;
}

void MapManager::OnBegin() {
    mapHp_ = map->GetHp();
    mapAtk_ = map->GetAtk();
    const OutGameData& data = GameManager::_outGameData();
    // A normal stage moves both ways: three more wins than losses give 1.24, two more losses than
    // wins give 0.84. The heretic maps count losses alone and only get easier.
    if (data.mapType == MapType::Stage_1) {
        mapHp_ *= 1 + kHpPerResult * static_cast<float>(data._stage_winMinusLose);
    } else if (Map_Heretic::IsMapHeretic(data.mapType)) {
        mapHp_ *= 1 - kHpPerResult * static_cast<float>(std::min(data._lose_consequently, kMaxCountedLosses));
    }
}

void MapManager::Tick() {
    if (!GameManager::_gameStart) {
        return;
    }
    // The countdown starts at 0, so the first frame after the game starts already ticks and the
    // match begins at second 1.
    second -= Time::Delta();
    if (second <= 0) {
        // What a long frame overshoots is dropped, so two ticks are never less than a second apart.
        second = 1;
        TickSecond();
    }
}

// Only the end of a row is tested, so a gap before a row belongs to that row, and the rows must be
// in order of their ends. A row with time 0 and duration 30 still covers second 30; second 31 goes
// to the next. The reference is mutable because TickSecond counts in the row.
MapWave& MapManager::RowAt(int timePassed) {
    const auto found = std::ranges::find_if(
        _dictWave, [timePassed](const Wave& row) { return row.time + row.duration >= timePassed; });
    return found == _dictWave.end() ? _dictWave.back() : *found;
}

void MapManager::TickSecond() {
    // Seconds skipped through AddTimer are not made up for: only the row of the new second is
    // summoned.
    ++timer;
    Wave& row = RowAt(timer);
    _parserID = row.parserID;
    // The count is raised after this test, so a boss row summons on its first tick and never
    // again, even if the clock returns to it.
    if (row.kind == Wave::Kind::Normal || row.summonCnt <= 0) {
        SummonWave(row);
    }
    ++row.summonCnt;
    EventManager::Invoke_Event<UEventType::InGameTimer>(timer, row, finalWave);

    if (row.wave != previousWave) {
        previousWave = row.wave;
        EventManager::Invoke_Event<UEventType::WaveChanged>(row.wave);
        map->DoCurse(row.wave);
        map->TreasureBox(row.wave);
    }
}

}  // namespace game
