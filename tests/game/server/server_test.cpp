/*
 * Acts out a quit and restart within one process: preferences are saved to the old folder before
 * the switch, and the services start again last.
 */
#include "game/server/server_test.h"

#include "engine/platform/preferences.h"
#include "game/foundation/services/login_manager.h"
#include "game/player/local_saving.h"

namespace game {

void ServerTest::Quit(const std::filesystem::path& nextProfile) {
    World::Clear();
    Preferences::Save();
    Profile::SetFolder(nextProfile);
    Preferences::Reload();
    LocalSaving::SetNull();
    LoginManager::ResetGoogle();
    services::Services::Start({.serverUrl = options.game.server, .scripted = true});
}

}  // namespace game
