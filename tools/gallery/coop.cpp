#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/live/rooms.h"
#include "driver/gallery.h"
#include "game/coop/match_making.h"
#include "game/coop/netplay_network.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/player/fields.h"
#include "services/coop/room_link.h"

namespace {

using namespace game;

// Rooms of this process, with a friend who waits in a room with a code of their own.
// A partner's device, as the rooms see it.
struct Partner : backend::live::Peer {
    void Deliver(std::string) override {}
    void Close() override {}
};

struct Rooms {
    Rooms() {
        MatchMaking::SetConnector([this] { return std::make_unique<services::RoomLink>(rooms, "player"); });
    }
    ~Rooms() { MatchMaking::SetConnector({}); }
    mutable backend::live::Rooms rooms{{}};
};

// A random match that the partner, Rowan, has joined: the player signs in as `start` says and asks for a
// match, and the partner's device answers with its player. The partner leaves the rooms last.
class Match {
public:
    Match(driver::Gallery& gallery, std::string_view start, std::optional<int> level) {
        rooms_.rooms.Join(partner_, "partner");
        Send({{"op", "match"}});
        gallery.Run(start);
        MatchMaking::instance().StartGame(MatchMode::Random, "", [](const StartGameResult&) {});
        gallery.Run("wait 0.5");
        NetplayPlayerInfo card = NetplayNetwork::GetMyInfo();
        card.id = 1;
        card.n = "Rowan";
        if (level) {
            card.l = *level;
        }
        Send({{"op", "spawn"},
              {"obj", 1},
              {"kind", "Player"},
              {"props", {{"seed", 7}, {"Info", ToJson(card)}, {"tower", ToJson(InGameTowers{})}}}});
    }
    ~Match() { rooms_.rooms.Leave(*partner_); }
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    void Send(const nlohmann::json& frame) const { rooms_.rooms.Receive(*partner_, frame.dump()); }

private:
    Rooms rooms_;
    std::shared_ptr<Partner> partner_ = std::make_shared<Partner>();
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

// The pick phase, with the partner two picks ahead.
GALLERY(coop_pick) {
    const Match match(gallery, "sign-in; scene 00.Lobby; wait 0.5", 23);
    const auto send = [&match](const nlohmann::json& frame) { match.Send(frame); };
    send({{"op", "scene"}, {"name", "05.Loading_PvP"}});
    gallery.Run("wait 1; tap menu/heroes/PickChoice#2; wait 0.5");
    PickInfo picks{1, {{PickPhase::Hero, 1, 0}, {PickPhase::Tower_1, 1, 2}}};
    send({{"op", "set"}, {"obj", 1}, {"props", {{"pick", ToJson(picks)}}}});
    gallery.Run("wait 1.2");
    gallery.Save("coop_pick");
    MatchMaking::ShutDown();
    gallery.Run("scene 00.Lobby; wait 0.2");
}

// The co-op battle, with the partner's hero, a dragged tower and monsters over this player's field.
GALLERY(coop_battle) {
    const Match match(gallery, "sign-in", std::nullopt);
    const auto send = [&match](const nlohmann::json& frame) { match.Send(frame); };
    gallery.StartBattle("Multi_1");
    gallery.Run("wait 1");
    for (int card = 0; card < 8 && PopUpManager::IsPopupShowing(PopUpState::Popup_BuffSelect); ++card) {
        gallery.Run("wait-for buffCard; tap buffCard; wait 0.8");
    }
    send({{"op", "spawn"},
          {"obj", 2},
          {"kind", "HeroPreview"},
          {"props",
           {{"t", ToJson(NetplayPlayerInfo::Hero{UnitType{102}, 0, 0})},
            {"x", 2.5},
            {"y", -1.5},
            {"sx", -1}}}});
    send({{"op", "spawn"},
          {"obj", 3},
          {"kind", "TowerPreview"},
          {"props", {{"t", 603}, {"x", -2}, {"y", 2}}}});
    for (int i = 0; i < 4; ++i) {
        send({{"op", "spawn"},
              {"obj", 10 + i},
              {"kind", "MonPreview"},
              {"props", {{"t", 201 + i}, {"x", -4 + 2.5 * i}, {"y", 4.5}}}});
    }
    gallery.Run("wait 1");
    gallery.Save("coop_battle");
    MatchMaking::ShutDown();
    gallery.Run("wait 0.2");
}

}  // namespace
