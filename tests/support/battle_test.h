#pragma once

#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/event_manager.h"
#include "game/player/game_result.h"
#include "support/record_test.h"

namespace game {

class Hero;
class Tower;

// A real battle, by default a quiet one: the match runs on an empty field, but no wave comes, no buff is
// offered and the hero stands out of the way. Change `loadout` and the switches first, then StartBattle.
//
//     StartBattle();
//     Build(UnitType::Tower_2, {0, 0});
//     Monster* monster = Summon({2, 0});
//     Wait(3);
//     EXPECT_LT(monster->GetHp(), monster->GetFullHp());
class BattleTest : public RecordTest {
protected:
    // The default loadout, with its towers at level 1.
    OutGameData loadout;
    bool holdWaves = true;
    bool clearField = true;  // of the map's obstructions
    bool offerStartBuffs = false;
    // Without the hero there is nobody but what the test builds to hurt a monster. PlaceHero brings it back.
    bool benchHero = true;

    void SetUp() override;

    // Returns once the match has started.
    void StartBattle(MapType type = MapType::Stage_1, int stage = 0);
    // Stops or resumes the match clock, and with it the waves.
    static void HoldWaves(bool hold);
    // Sets the match clock to just before that second, and runs it for one tick.
    void TickClockTo(int second);

    // `speed` is a factor on its own; at 0 it stands still.
    static Monster* Summon(Vec2 point, UnitType type = UnitType::Mon_Slime, float hp = 1e6f, float speed = 0,
                           float attack = 1);
    // Kills it outright, and waits until it has gone.
    void Kill(Monster* monster);
    static Tower* Build(UnitType type, Vec2 point, int lv = 0);
    static Hero* hero();
    static Hero* PlaceHero(Vec2 point);
    // As if the player had picked the card.
    static void Grant(BuffType buff, int times = 1);
    static void AddStat(StatType type, std::vector<float> values);

    // Changes one cell of a chart for this test, so that it does not depend on the balance. Call it before
    // StartBattle.
    static void SetCell(Chart chart, RowId id, std::string_view column, std::string_view text);
    // What the finished battle hands to the lobby; null while it goes on.
    static const GameResult* result();
};

}  // namespace game
