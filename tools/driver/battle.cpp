#include "driver/battle.h"

#include "driver/driver.h"
#include "engine/core/strings.h"
#include "engine/platform/device.h"
#include "game/battle/control/game_manager.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/battle/maps/map_helper.h"

namespace driver {

using namespace game;

BattleChoice BattleChoice::Parse(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, ':');
    const std::optional<int> stage = parts.size() == 1 ? 0 : ParseInt(parts[1]);
    if (!stage || *stage < 0 || parts.size() > 2) {
        Fail("a battle is MAP or MAP:STAGE, such as Stage_1:7");
    }
    if (const std::optional<int> id = ParseInt(parts[0])) {
        return {*id, MapHelper::IsInfiniteStageMode(*id) ? *stage : MapHelper::GetStage(*id)};
    }
    return Of(ParseEnum<MapType>(parts[0]), *stage);
}

BattleChoice BattleChoice::Of(MapType type, int stage) {
    const int id = MapHelper::GetMapID(type, stage);
    if (id == 0) {
        Fail("{} has no stage {}", EnumName(type), stage);
    }
    return {id, stage};
}

void BattleChoice::Apply(OutGameData& loadout) const {
    loadout.mapID = mapID;
    loadout.mapType = MapHelper::GetMapType(mapID);
    loadout.stage = stage;
}

void Driver::StartBattle(std::string_view choice) {
    const DateTime now = ServerManager::GetServerTime();
    if (!ServerManager::HasRecord()) {
        ServerManager::SetRecord(ServerData(std::string(Device::appVersion())));
        ServerManager::Get().Check(now);
    }
    OutGameData loadout;
    loadout.Init();
    loadout._time = now;
    BattleChoice::Parse(choice).Apply(loadout);
    StartBattle(std::move(loadout));
}

void Driver::StartBattle(OutGameData loadout) {
    GameManager::SetOutGameData(std::move(loadout));
    LoadScene(GameManager::SceneName);
}

}  // namespace driver
