#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/strings.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"

// What the measuring tools do to a battle to make it a fair test bed, and nothing a player could do.
namespace bench {

// Changes one cell of a chart for the battles that start after it.
inline void UseCell(game::Chart chart, int id, std::string_view column, std::string_view text) {
    const std::vector<std::string_view> lines =
        engine::Split(*game::AssetManager::GetCSV(engine::EnumName(chart)), '\n');
    const std::vector<std::string_view> header = engine::Split(lines.front(), ',');
    const auto at = static_cast<size_t>(std::ranges::find(header, column) - header.begin());
    std::string csv;
    for (const std::string_view line : lines) {
        std::vector<std::string_view> cells = engine::Split(line, ',');
        if (engine::ParseInt(cells.front()) == id) {
            cells.at(at) = text;
        }
        csv += fmt::format("{}\n", fmt::join(cells, ","));
    }
    game::ChartManager::UseText(chart, csv);
}

// A battle that starts at once and offers no card before it does.
inline void StartAtOnce(int mapID) {
    UseCell(game::Chart::Chart_MapManager, mapID, "StartTime", "0.1");
    UseCell(game::Chart::Chart_MapManager, mapID, "StartBuff", "0");
}

// Holds the waves, clears the obstructions and lets monsters walk over the crystal without ending the battle,
// so that the tool decides alone what comes and goes.
inline void QuietField() {
    game::MapManager::instance()->SetEnabled(false);
    game::MapManager::MON_MAX = std::numeric_limits<int>::max();
    for (game::Obstruction* block : game::MapManager::GetMap()->GetAllObstructions()) {
        block->SetActivate(false);
    }
    for (game::Nexus* nexus : engine::World::Root()->AllInChildren<game::Nexus>()) {
        for (engine::Collider* collider : nexus->node()->AllInChildren<engine::Collider>()) {
            collider->SetEnabled(false);
        }
    }
}

}  // namespace bench
