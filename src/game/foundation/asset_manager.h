#pragma once

#include <string>
#include <string_view>

#include "game/foundation/remote_config.h"

namespace game {

enum class HouseType : int;
enum class ItemType : int;
enum class MapType : int;
enum class UnitType : int;

// What lasts as long as the process: the texts of the tables, the remote configuration, and the contents of
// the asset "Data".
class AssetManager {
public:
    using RemoteConfig = game::RemoteConfig;

    static AssetManager& Get();

    // The text of data/<name>.csv; null when there is no such file.
    static const std::string* GetCSV(const std::string& name);
    static void SetCSV(const std::string& name, std::string text);
    // The sprite that portrays a boss, which is named like the boss's template. An unknown name throws.
    static std::string Get_Sprite(std::string_view name);

    // Assign to it to replace it.
    static RemoteConfig& GetConfig();

    // The loadout of a battle that is started without the lobby.
    bool autoSkill = false;
    UnitType heroType{};
    int heroLv = 0;
    int skin = 0;
    ItemType weaponType{}, subType{}, bagType{}, helmetType{};
    int weaponType_lv = 0, subType_lv = 0, bagType_lv = 0, helmetType_lv = 0;
    MapType mapType{};
    int stage = 0;
    UnitType tower_1{}, tower_2{}, tower_3{}, tower_4{}, tower_5{};
    UnitType pet_1{}, pet_2{}, pet_3{};
    HouseType structure_1{}, structure_2{}, object_1{}, object_2{}, object_3{}, object_4{}, bg{};
};

}  // namespace game
