#pragma once

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/live/rooms.h"
#include "engine/scene/world.h"
#include "game/coop/match_making.h"
#include "game/coop/netplay_data.h"
#include "game/coop/netplay_network.h"
#include "game/player/fields.h"
#include "services/coop/room_link.h"
#include "support/battle_test.h"

namespace game {

using nlohmann::json;

// What the server's rooms send one device.
class Mailbox : public backend::live::Peer {
public:
    void Deliver(std::string text) override { frames.push_back(json::parse(text)); }
    void Close() override { closed = true; }

    std::deque<json> frames;
    bool closed = false;
};

// A partner played by the test: it speaks to the rooms as a device would, and may say what no device should.
class Partner {
public:
    Partner(backend::live::Rooms& rooms, std::string account) : rooms_(rooms) {
        rooms_.Join(mailbox_, std::move(account));
    }
    ~Partner() { rooms_.Leave(*mailbox_); }

    void Send(const json& frame) { rooms_.Receive(*mailbox_, frame.dump()); }
    void Rpc(RPCType kind, const std::string& text) {
        Send({{"op", "rpc"}, {"kind", static_cast<int>(kind)}, {"json", text}});
    }
    template <class T>
    requires std::is_class_v<T> &&
        (!std::is_convertible_v<T, std::string>)void Rpc(RPCType kind, const T& payload) {
        Rpc(kind, ToJson(payload));
    }
    // The frames of this operation that came so far, taken out.
    std::vector<json> Take(std::string_view op) {
        std::vector<json> taken;
        std::erase_if(mailbox_->frames, [&](const json& frame) {
            if (frame["op"] != op) {
                return false;
            }
            taken.push_back(frame);
            return true;
        });
        return taken;
    }
    void Leave() { rooms_.Leave(*mailbox_); }

private:
    backend::live::Rooms& rooms_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

// The game on this device, with a partner in the same room of an in-process server.
class CoopTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        MatchMaking::SetConnector([this] { return std::make_unique<services::RoomLink>(rooms, "player"); });
    }
    void TearDown() override {
        MatchMaking::ShutDown();
        Step(2);
        MatchMaking::SetConnector({});
        BattleTest::TearDown();
    }

    // The partner waits in a random room, and the game joins it: the partner is the room's first player.
    void Meet() {
        partner.Send({{"op", "match"}});
        MatchMaking::instance().StartGame(MatchMode::Random, "", [](const StartGameResult&) {});
        WaitUntil([] { return MatchMaking::GetLocalPlayer() != 0; });
        Step(2);
    }

    // A card that a partner's game would draw: three of everything, levels in range.
    static NetplayPlayerInfo PartnerCard(int id) {
        NetplayPlayerInfo card = NetplayNetwork::GetMyInfo();
        card.id = id;
        card.n = "Rowan";
        return card;
    }
    // The partner's player object, as its device spawns it.
    void SpawnPartner(int seed, const NetplayPlayerInfo& card) {
        partner.Send(
            {{"op", "spawn"},
             {"obj", 1},
             {"kind", "Player"},
             {"props", {{"seed", seed}, {"Info", ToJson(card)}, {"tower", ToJson(InGameTowers{})}}}});
        Step(2);
    }
    void SetPartner(const json& props) {
        partner.Send({{"op", "set"}, {"obj", 1}, {"props", props}});
        Step(2);
    }

    std::vector<std::string> dropped;
    backend::live::Rooms rooms{[this](const std::string& line) { dropped.push_back(line); }};
    Partner partner{rooms, "partner"};
};

}  // namespace game
