/*
 * Turns text typed into the developer menus into values and fetches that text from an input field
 * found by name. The readers trim first and answer unreadable input with an empty optional, so
 * each caller decides whether to skip its action or use a default.
 */
#include "game/devtools/fields.h"

#include <array>
#include <utility>

#include "game/catalogue/player_types.h"

namespace game {

std::optional<int> ReadInt(std::string_view text) {
    return ParseInt(Trim(text));
}

std::optional<TimerType> ReadTimerType(std::string_view text) {
    using enum TimerType;
    // The stated size has to equal the number of entries. A spare slot would hold an empty name
    // paired with value 0, and empty input would then match it.
    static constexpr std::array<std::pair<std::string_view, TimerType>, 27> kNames{{
        {"Ticket", Ticket},
        {"AD_Dia", AD_Dia},
        {"AD_Gold", AD_Gold},
        {"AD_Ticket", AD_Ticket},
        {"EventShopAD", EventShopAD},
        {"BingoMission", BingoMission},
        {"Sotang", Sotang},
        {"FirstBuy", FirstBuy},
        {"RouletteMission", RouletteMission},
        {"BoardMission", BoardMission},
        {"Dungeon_Gold_1", Dungeon_Gold_1},
        {"Dungeon_Exp_1", Dungeon_Exp_1},
        {"Dungeon_Gold_2", Dungeon_Gold_2},
        {"ItemBox_AD", ItemBox_AD},
        {"TowerBox_AD", TowerBox_AD},
        {"PetBox_AD", PetBox_AD},
        {"Goblin_Daily", Goblin_Daily},
        {"Goblin_Weekly", Goblin_Weekly},
        {"Goblin_Monthly", Goblin_Monthly},
        {"SkinAbility_4", SkinAbility_4},
        {"SeasonShopAD", SeasonShopAD},
        {"Exp2x", Exp2x},
        {"InviteFriend", InviteFriend},
        {"Dungeon_Guild_1", Dungeon_Guild_1},
        {"Dungeon_Daily", Dungeon_Daily},
        {"Dungeon_Guild_2", Dungeon_Guild_2},
        {"GuildBook", GuildBook},
    }};
    text = Trim(text);
    const std::optional<int> number = ReadInt(text);
    for (const auto& [name, type] : kNames) {
        // A readable number is compared with the values only, any other text with the names only,
        // and the case of the letters counts.
        if (number ? static_cast<int>(type) == *number : name == text) {
            return type;
        }
    }
    return std::nullopt;
}

std::string FieldText(const Node* root, std::string_view name) {
    // A missing field is tolerated, but `root` is dereferenced unchecked and must not be null.
    const InputField* field = root->TryFind<InputField>(name);
    return field ? field->text() : std::string();
}

}  // namespace game
