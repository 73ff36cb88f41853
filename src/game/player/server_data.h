#pragma once

#include "game/player/cost_data.h"
#include "game/player/guild_data.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/item_data.h"
#include "game/player/pet_data.h"
#include "game/player/quest_data.h"
#include "game/player/relics_data.h"
#include "game/player/tower_data.h"

#include <string_view>

namespace game {

// The player's whole record: everything owned and achieved, saved as one JSON document. There is no schema
// version; Check brings an older record up to date.
class ServerData {
public:
    ServerData() = default;
    // A new player's record, created by the given version of the app.
    explicit ServerData(std::string version);

    static std::string ToJson(const ServerData& record);
    // Throws when the text is not a record.
    static ServerData FromJson(std::string_view text);
    void Describe(Fields& f);

    // Repairs every part. Parts consult the record in memory as they do so: install this one first.
    void Check(DateTime serverTime);
    void Init(DateTime serverTime) { Check(serverTime); }

    void AddVersion(const std::string& version);
    // Whether the record was created by that version or a later one. "2.7" is below "2.7.0".
    bool IsVersionEqualOrHigher(std::string_view version) const;
    bool IsBetaTester() const;
    bool IsUserPlayVersion(const std::string& version) const;
    // Whole days since joining.
    int GetDDay(DateTime serverTime) const;
    TimeSpan GetTimeFromJoin(DateTime serverTime) const;

    std::string v;                 // app version that created the record
    std::vector<std::string> l_v;  // app versions that have saved it
    std::string join;              // join date
    std::int64_t c = 0;            // save counter: of two copies, the higher wins
    SystemLanguage lan{};          // country or language, shown as a flag
    TowerData tower;
    ItemData item;
    QuestData quest;
    HeroData hero;
    CostData cost;
    PetData pet;
    HouseData house;
    RelicsData relics;
    GuildData guild;
};

}  // namespace game
