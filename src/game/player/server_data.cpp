/*
 * Converts the player's record to and from JSON, repairs it after loading and answers questions
 * about its versions and join date. Each info() reaches through ServerManager for its part of the
 * record now in memory, so it follows when another record is installed. Describe lists the fields
 * once, keyed by name, for reading and writing alike.
 */
#include "game/player/server_data.h"

#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/system_language.h"
#include "game/foundation/text_format.h"
#include "game/foundation/version.h"
#include "game/player/fields.h"
#include "game/player/server/server_manager.h"
#include "game/player/user_option.h"

namespace game {

TowerData& TowerData::info() {
    return ServerManager::Get().tower;
}

ItemData& ItemData::info() {
    return ServerManager::Get().item;
}

QuestData& QuestData::info() {
    return ServerManager::Get().quest;
}

HeroData& HeroData::info() {
    return ServerManager::Get().hero;
}

CostData& CostData::info() {
    return ServerManager::Get().cost;
}

PetData& PetData::info() {
    return ServerManager::Get().pet;
}

HouseData& HouseData::info() {
    return ServerManager::Get().house;
}

RelicsData& RelicsData::info() {
    return ServerManager::Get().relics;
}

GuildData& GuildData::info() {
    // This is the record's own guild part; the static ServerManager::guild is a separate cache of
    // what the backend says.
    return ServerManager::Get().guild;
}

ServerData::ServerData(std::string version) : v(std::move(version)), lan(SystemLanguage::Unknown) {}

std::string ServerData::ToJson(const ServerData& record) {
    return game::ToJson(record);
}

ServerData ServerData::FromJson(std::string_view text) {
    return game::FromJson<ServerData>(text);
}

void ServerData::Describe(Fields& f) {
    // These keys are the saved format: renaming one would make older records lose that field on
    // loading.
    f("v", v);
    f("l_v", l_v);
    f("join", join);
    f("c", c);
    f("lan", lan);
    f("tower", tower);
    f("item", item);
    f("quest", quest);
    f("hero", hero);
    f("cost", cost);
    f("pet", pet);
    f("house", house);
    f("relics", relics);
    f("guild", guild);
}

void ServerData::Check(DateTime serverTime) {
    for (GameData* part : std::initializer_list<GameData*>{&cost, &tower, &item, &quest, &hero, &pet, &house,
                                                           &relics, &guild}) {
        part->Check();
    }
    // A record without the key reads 0, so that number counts as unset too.
    if (lan == SystemLanguage::Unknown || ToInt(lan) == 0) {
        lan = UserOption::GetSystemLanguage();
    }
    if (join.empty()) {
        join = MainUiHelper::DateTimeToString(serverTime);
    }
}

void ServerData::AddVersion(const std::string& version) {
    // Keeps l_v free of duplicates, in order of first use.
    if (!IsUserPlayVersion(version)) {
        l_v.push_back(version);
    }
}

bool ServerData::IsVersionEqualOrHigher(std::string_view version) const {
    const auto created = ParseVersion(v);
    // An unreadable `v` gives false, but an unreadable argument throws from value().
    return created && *created >= ParseVersion(version).value();
}

bool ServerData::IsBetaTester() const {
    // The first test matters because an unreadable `v` would otherwise pass the negated one. 1.9.3
    // gives true, 2.0.0 false.
    return ParseVersion(v) && !IsVersionEqualOrHigher("2.0.0");
}

bool ServerData::IsUserPlayVersion(const std::string& version) const {
    return Contains(l_v, version);
}

int ServerData::GetDDay(DateTime serverTime) const {
    // 47 hours after joining gives 1.
    return GetTimeFromJoin(serverTime).Days();
}

TimeSpan ServerData::GetTimeFromJoin(DateTime serverTime) const {
    return serverTime - MainUiHelper::StringToDateTime(join);
}

}  // namespace game
