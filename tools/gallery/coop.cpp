#include <nlohmann/json.hpp>

#include "backend/live/rooms.h"
#include "driver/gallery.h"
#include "game/coop/match_making.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "services/coop/room_link.h"

namespace {

using namespace game;

// Rooms of this process, with a friend who waits in a room with a code of their own.
struct Rooms {
    Rooms() {
        MatchMaking::SetConnector([this] { return std::make_unique<services::RoomLink>(rooms, "player"); });
    }
    ~Rooms() { MatchMaking::SetConnector({}); }
    backend::live::Rooms rooms{{}};
};

GALLERY(coop) {
    const Rooms rooms;
    gallery.Run(
        "sign-in; scene 00.Lobby; wait 1; popup Popup_MultiDungeon; tap _inputField; type 4821; wait 0.5");
    gallery.Save("coop_dungeon");
    gallery.Run("tap random; wait 3.4");
    gallery.Save("coop_matching");
    PopUpManager::HideAll();
    MatchMaking::ShutDown();
    gallery.Run("wait 0.2; popup Popup_MultiDungeon; tap create; wait 1");
    gallery.Save("coop_room");
    PopUpManager::HideAll();
    gallery.Run("wait 0.2; popup Popup_MultiGameWaitUser; wait 3.5");
    gallery.Save("coop_wait");
    // The session's link goes before the rooms it is in.
    PopUpManager::HideAll();
    MatchMaking::ShutDown();
    gallery.Run("wait 0.2");
}

}  // namespace
