/*
 * Checks the game's map data against the rest of its content, without starting a battle. The test
 * walks the rows of Chart_MapManager, looks up each text, image, sound, template and id they name,
 * and passes each wave table on to CheckWaveTable.
 */
#include "engine/core/strings.h"
#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "game/battle/maps/map_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/lan.h"
#include "game/foundation/sound_manager.h"
#include "support/record_test.h"

namespace game {
namespace {

using MapContentTest = RecordTest;

// Ids must count up from 0, and each Time must equal the sum of the Durations before it: durations
// of 30 and 20 ask for times 0, 30 and 50. Monster columns are read from Mon_1 until one is
// missing, and a 0 in a cell means no monster. A normal row may name no boss, and any other row
// may name nothing else. The table needs at least one row, as its first and last kinds are read.
void CheckWaveTable(Chart table, MapType type) {
    SCOPED_TRACE(EnumName(table));
    int id = 0;
    int time = 0;
    std::vector<MapWave::Kind> kinds;
    for (const ChartRow& row : ChartManager::GetChart(table)) {
        EXPECT_EQ(row.id(), id++);
        EXPECT_EQ(row.Int("Time"), time);
        time += row.Int("Duration");
        kinds.push_back(static_cast<MapWave::Kind>(row.Int("Kind")));
        for (int i = 1; row.Has(fmt::format("Mon_{}", i)); ++i) {
            if (const int monster = row.Int(fmt::format("Mon_{}", i))) {
                EXPECT_EQ(ChartManager::GetDataInt(Chart::Chart_Mon, monster, "IsBoss") == 1,
                          kinds.back() != MapWave::Kind::Normal);
            }
        }
    }
    EXPECT_EQ(kinds.front(), MapWave::Kind::Normal);
    // A survival mode stays on its last row, and borrows its later bosses from a boss row.
    if (MapHelper::IsSurvival(type)) {
        EXPECT_EQ(kinds.back(), MapWave::Kind::Normal);
        EXPECT_THAT(kinds, testing::Contains(MapWave::Kind::Boss));
    } else {
        EXPECT_EQ(kinds.back(), MapWave::Kind::FinalBoss);
    }
}

TEST_F(MapContentTest, EveryMapNamesOnlyWhatExists) {
    std::set<std::string_view> checkedTables;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_MapManager)) {
        SCOPED_TRACE(row.id());
        EXPECT_TRUE(Lan::Has(row.Text("Name")));
        // Explain and Obstruction may be left empty, while Name and Image must always be found.
        EXPECT_TRUE(row.Text("Explain").empty() || Lan::Has(row.Text("Explain")));
        EXPECT_TRUE(Sprite::Exists(row.Text("Image")));
        EXPECT_NO_THROW(SoundData::Get().Find(row.Text("BGM")));
        EXPECT_TRUE(row.Text("Obstruction").empty() || Templates::Exists(row.Text("Obstruction")));
        for (const std::string_view prefab : Split(row.Text("Prefab"), '/')) {
            EXPECT_TRUE(Templates::Exists(prefab)) << prefab;
        }
        for (const std::string_view table : Split(row.Text("Chart"), '/')) {
            // Maps may share a table. It is checked once, by the mode of the first map that names
            // it.
            if (checkedTables.insert(table).second) {
                CheckWaveTable(ParseEnum<Chart>(table), MapHelper::GetMapType(row.id()));
            }
        }
        // Each column holds ids of the chart paired with it, so a Next or Prev must lead to
        // another row of the map chart itself.
        for (const auto& [column, chart] : {std::pair{"Nerf", Chart::Chart_InShop},
                                            {"StartNerf", Chart::Chart_InShop},
                                            {"NerfTower", Chart::Chart_Tower},
                                            {"Next", Chart::Chart_MapManager},
                                            {"Prev", Chart::Chart_MapManager}}) {
            for (const int id : row.IntList(column)) {
                EXPECT_TRUE(ChartManager::IsIDExist(chart, id)) << column << " " << id;
            }
        }
    }
}

}  // namespace
}  // namespace game
