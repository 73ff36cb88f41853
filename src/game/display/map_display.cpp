/*
 * Gives map names from Chart_MapManager and turns a leaderboard's single number into text
 * according to the map type.
 */
#include "game/display/map_display.h"

#include "game/catalogue/map_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/text_format.h"

namespace game {
namespace {

const ChartRow& Row(int mapID) {
    return ChartManager::GetRow(Chart::Chart_MapManager, mapID);
}

}  // namespace

std::string MapDisplay::GetName(int mapID) {
    return Lan::Get(Row(mapID).Text("Name"));
}

std::string MapDisplay::GetRankRecord(MapType type, double record) {
    if (type == MapType::Stage_1) {
        // One number carries two: its quotient and its remainder by RECORD_PER_STAGE fill the text
        // in that order. The cast drops any fraction and is needed because % does not take a
        // double.
        const auto packed = static_cast<int64_t>(record);
        return Lan::Format("Str_Rank_Normal", packed / MapHelper::RECORD_PER_STAGE,
                           packed % MapHelper::RECORD_PER_STAGE);
    }
    if (MapHelper::IsSurvival(type)) {
        return UiTexts::GetTimeString(record);
    }
    return FormatValue(record, type == MapType::Rank_BossDeal ? "N0" : "F0");
}

}  // namespace game
