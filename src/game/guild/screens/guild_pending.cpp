/*
 * Stores the halfway guild steps as one JSON text in the device preferences, under a key that
 * starts with the account's id. Load yields an empty record both when nothing is stored and when
 * parsing throws.
 */
#include "game/guild/screens/guild_pending.h"

#include "engine/platform/preferences.h"
#include "game/player/server/server_manager.h"

namespace game {

namespace {

std::string Key() {
    return ServerManager::UserUniqueID() + "_GuildPending";
}

}  // namespace

void GuildPending::Donation::Describe(Fields& f) {
    f("g", guild);
    f("p", point);
}

void GuildPending::Founding::Describe(Fields& f) {
    f("g", guild);
    f("m", memberStored);
}

void GuildPending::Describe(Fields& f) {
    f("d", donation);
    f("f", founding);
}

GuildPending GuildPending::Load() {
    const std::string text = Preferences::GetString(Key());
    if (text.empty()) {
        return {};
    }
    try {
        return FromJson<GuildPending>(text);
    } catch (const std::exception& error) {
        Log::Warning("The unfinished guild steps are unreadable: {}", error.what());
        return {};
    }
}

// Writes both steps together, so change a freshly loaded record or the other step is overwritten.
void GuildPending::Save() const {
    Preferences::SetString(Key(), ToJson(*this));
    Preferences::Save();
}

}  // namespace game
