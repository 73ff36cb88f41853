/*
 * Puts the driven game into a battle. A choice in text becomes a map's id and a stage, these go
 * into a loadout, and the loadout is given to GameManager before its scene is loaded. Without a
 * record in the options the loadout is a freshly initialised one; otherwise MakeBattleInput makes
 * it.
 */
#include "driver/battle.h"

#include "driver/driver.h"
#include "engine/core/resources.h"
#include "engine/core/strings.h"
#include "game/battle/control/game_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/lobby/battle_input.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"

namespace driver {

using namespace game;

// A bare map means stage 0. After a number, the given stage counts only for an infinite map, since
// any other row has its own stage; after a name, map and stage together select the row, as in
// "Stage_1:7".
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
    // An id of 0 stands for no such map.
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

void Driver::InstallRecord() {
    SignIn();
    ServerData record = ServerData::FromJson(Resources::ReadText(options_.record));
    // Of two stored copies, the one that was saved more often wins.
    record.c = std::max(record.c, ServerManager::Get().c);
    // The record has to be in place before Check and StorageSave, which work on the current one.
    ServerManager::SetRecord(std::move(record));
    ServerManager::Get().Check(ServerManager::GetServerTime());

    const Tracked owner;
    // Empty until the callback has come, which tells a save still under way from one that failed.
    std::optional<bool> saved;
    ServerManager::instance().StorageSave(
        &owner, [&saved](const CallBack_Save& save) { saved = save.success; }, /*server=*/true);
    WaitUntil([&saved] { return saved.has_value(); }, 10, "the record to be saved");
    if (!*saved) {
        Fail("the record {} could not be saved", options_.record.string());
    }
}

void Driver::StartBattle(std::string_view choice) {
    const BattleChoice battle = BattleChoice::Parse(choice);
    // A record that is already loaded is kept, not replaced by signing in again.
    if (!ServerManager::HasRecord()) {
        SignIn();
    }
    OutGameData loadout;
    if (options_.record.empty()) {
        loadout.Init();
        loadout._time = ServerManager::GetServerTime();
        battle.Apply(loadout);
    } else {
        loadout = MakeBattleInput(battle.mapID, battle.stage, ServerManager::GetServerTime());
    }
    StartBattle(std::move(loadout));
}

void Driver::StartBattle(OutGameData loadout) {
    GameManager::SetOutGameData(std::move(loadout));
    LoadScene(GameManager::SceneName);
}

}  // namespace driver
