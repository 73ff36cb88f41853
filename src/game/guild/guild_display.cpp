/*
 * Turns a guild's level and a member's time stamp into the texts and sprite names that screens
 * show.
 */
#include "game/guild/guild_display.h"

#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/player/server/server_manager.h"

namespace game {

namespace {

// The guild level at which each crest after the first is earned.
constexpr int kCrestLevels[] = {2, 4, 6, 9, 12, 16};

}  // namespace

std::string GuildDisplay::GetGuildLvString(int lv) {
    return Lan::Format("Str_Lv", lv);
}

std::string GuildDisplay::GetIcon(int lv) {
    // Counts the thresholds reached: level 6 meets 2, 4 and 6, so 1 + 3 gives GuildIcon_4. Below
    // level 2 it is GuildIcon_1, from 16 on GuildIcon_7.
    return Format("GuildIcon_{0}",
                  1 + std::ranges::count_if(kCrestLevels, [lv](int need) { return lv >= need; }));
}

std::string GuildDisplay::GetLastDate(const std::string& timestamp) {
    const std::optional<DateTime> then = ServerManager::ConvertToKr(timestamp);
    if (!then) {
        Fail("'{}' is no time stamp", timestamp);
    }
    return UiTexts::GetLastLogin(ServerManager::GetServerTime() - *then);
}

}  // namespace game
