/*
 * Prepares and starts a battle for tests, and gives them short ways to change it. SetUp fills the
 * loadout, which a test may still alter; StartBattle then adapts the map's chart row, starts the
 * battle through the driver and quiets the field. The other helpers act on the running battle
 * through the game's own managers, which are global, so they need a started battle. SetCell is the
 * exception, as it must come before the battle.
 */
#include "support/battle_test.h"

#include "driver/battle.h"
#include "engine/core/strings.h"
#include "engine/scene/time.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/asset_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/player/game_result.h"
#include "game/towers/tower_manager.h"

namespace game {

void BattleTest::SetUp() {
    RecordTest::SetUp();
    loadout.Init();
    loadout._time = wednesday;
    for (TowerData::Tower& tower : loadout.l_eTowers) {
        tower.lv = 1;
    }
}

// The order matters: Apply chooses the map whose row SetCell edits, and the chart must be changed
// before the driver starts the battle. Clearing the pending result keeps result() from returning
// that of an earlier battle.
void BattleTest::StartBattle(MapType type, int stage) {
    driver::BattleChoice::Of(type, stage).Apply(loadout);
    SetCell(Chart::Chart_MapManager, loadout.mapID, "StartTime", "0.1");
    if (!offerStartBuffs) {
        SetCell(Chart::Chart_MapManager, loadout.mapID, "StartBuff", "0");
    }
    GameResult::ClearPending();
    driver().StartBattle(loadout);
    HoldWaves(holdWaves);
    if (clearField) {
        for (Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
            block->SetActivate(false);
        }
    }
    if (benchHero && HeroManager::instance()) {
        hero()->SetPos({-100, 0});
    }
    // A time scale of 0 ends the wait too, so a battle that halts before its start does not run
    // into the time limit.
    WaitUntil([] { return GameManager::_gameStart || Time::scale() == 0; });
}

void BattleTest::HoldWaves(bool hold) {
    MapManager::instance()->SetEnabled(!hold);
}

void BattleTest::TickClockTo(int second) {
    // With the timer at 12 and second 30, this adds 17, which gives 29; the clock then runs by
    // itself to 30.
    MapManager::AddTimer(second - 1 - MapManager::GetTimer());
    HoldWaves(false);
    WaitUntil([second] { return MapManager::GetTimer() == second; });
    // This goes back to the test's own switch, so the clock runs on if holdWaves is false.
    HoldWaves(holdWaves);
}

Monster* BattleTest::Summon(Vec2 point, UnitType type, float hp, float speed, float attack) {
    return MonsterManager::SummonMonster(type, hp, attack, speed, point);
}

void BattleTest::Kill(Monster* monster) {
    // At most 0.5 health is left, so a hit of 1 is enough; min keeps a weaker monster from being
    // healed.
    monster->SetHp(std::min(monster->GetHp(), 0.5f));
    monster->GetDamage({nullptr, 1});
    WaitUntil([monster] { return !monster->IsActive(); });
}

Tower* BattleTest::Build(UnitType type, Vec2 point, int lv) {
    return TowerManager::BuildTower(type, point, lv);
}

Hero* BattleTest::hero() {
    return HeroManager::GetHero();
}

Hero* BattleTest::PlaceHero(Vec2 point) {
    hero()->SetPos(point);
    return hero();
}

void BattleTest::Grant(BuffType buff, int times) {
    for (int i = 0; i < times; ++i) {
        EventManager::Invoke_Event<UEventType::OnClickBuff>(Buff_Select{buff});
    }
}

void BattleTest::AddStat(StatType type, std::vector<float> values) {
    StatManager::AddStat(type, {StatManager::ID_Static, std::move(values)});
}

// Rebuilds the whole chart as text with one cell replaced. For the header "id,StartTime", setting
// StartTime of row 7 to 0.1 turns "7,3" into "7,0.1". The column has to be in the header:
// otherwise the index is the header's length, and at() throws for a row of that length.
void BattleTest::SetCell(Chart chart, RowId id, std::string_view column, std::string_view text) {
    const std::vector<std::string_view> lines = Split(*AssetManager::GetCSV(EnumName(chart)), '\n');
    const std::vector<std::string_view> header = Split(lines.front(), ',');
    std::string csv;
    bool found = false;
    for (const std::string_view line : lines) {
        std::vector<std::string_view> cells = Split(line, ',');
        if (ParseInt(cells.front()) == id.value) {
            cells.at(std::ranges::find(header, column) - header.begin()) = text;
            found = true;
        }
        csv += fmt::format("{}\n", fmt::join(cells, ","));
    }
    // On a missing row this returns before UseText, so the chart stays as it was.
    ASSERT_TRUE(found) << EnumName(chart) << " has no row " << id.value;
    ChartManager::UseText(chart, csv);
}

const GameResult* BattleTest::result() {
    return GameResult::Pending();
}

}  // namespace game
