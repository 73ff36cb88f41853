#pragma once

#include "engine/platform/preferences.h"
#include "engine/scene/world.h"
#include "game/player/local_saving.h"
#include "game/server/server_test.h"
#include "services/services.h"

namespace game {

// A signed-in player whose game can be quit and opened again, on this device or another.
class SignedIn : public ServerTest {
protected:
    // Leaves nothing but the files, and starts again on the device whose files are in `profile`.
    void Reopen(const std::filesystem::path& profile = Profile::folder()) {
        World::Clear();
        Preferences::Save();
        Profile::SetFolder(profile);
        Preferences::Reload();
        LocalSaving::SetNull();
        services::Services::Start({.serverUrl = options.game.server, .scripted = true});
    }
};

}  // namespace game
