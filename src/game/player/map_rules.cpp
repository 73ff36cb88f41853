/*
 * Works out map progress and entry limits from the quest record, the bonuses of the skins and the
 * map catalogue.
 */
#include "game/player/map_rules.h"

#include "game/catalogue/map_helper.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"

namespace game {

int MapRules::GetMaxStageID(MapType type) {
    const std::vector<int> ids = MapHelper::GetMapIds(type);
    if (ids.empty()) {
        Fail("There is no map of type {}", EnumName(type));
    }
    const int first = std::ranges::min(ids);
    const QuestData::Map* progress = QuestData::info().GetMap(type);
    if (!progress) {
        return first;
    }
    const QuestData::Map::Stage* furthest = progress->GetMaxMapID();
    const int id = furthest ? furthest->id : first;
    // With maps 1 to 5, a furthest map of 3 gives the next one once it is cleared and 3 until
    // then, while 5 stays 5. This relies on the list ending with its highest id.
    return id < ids.back() && progress->GetClearCount(id) >= 1 ? MapHelper::GetNext(id) : id;
}

bool MapRules::IsTutoMapFinished() {
    const QuestData::Map* progress = QuestData::info().GetMap(MapType::Tuto);
    // Without a tutorial record no map counts as cleared, so the answer is false as long as
    // tutorial maps exist.
    return std::ranges::all_of(MapHelper::GetMapIds(MapType::Tuto),
                               [progress](int id) { return progress && progress->GetClearCount(id) >= 1; });
}

int MapRules::GetDungeonLimit(int mapID) {
    const int limit = MapHelper::GetLimit(mapID);
    switch (MapHelper::GetMapType(mapID)) {
    case MapType::Gold_1:
    case MapType::Gold_2:
        return limit + HeroData::info().GetSkinAbility(SkinStat::GoldDungeonEnter);
    case MapType::Exp_1:
        return limit + HeroData::info().GetSkinAbility(SkinStat::ExpDungeonEnter);
    default:
        return limit;
    }
}

}  // namespace game
