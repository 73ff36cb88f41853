#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Co-op rooms of two players, kept by the server. A player's device holds one live link; through it the
// player is matched, spawns the objects that the partner mirrors, changes their properties, sends the
// co-op message and moves both devices to the next scene. The server fills in who sent what: a message
// never names its sender.
namespace backend::live {

// One live link, as the rooms see it.
class Peer {
public:
    virtual ~Peer() = default;
    // Queues one text frame. Never blocks, and may be called from any thread.
    virtual void Deliver(std::string text) = 0;
    // Ends the link; its Leave follows.
    virtual void Close() = 0;
};

// What a room accepts from a player. Everything bigger is dropped and logged.
struct Limits {
    // The co-op message carries at most this many bytes of JSON text (512 bytes in all with its header,
    // kind, length and sender).
    std::size_t messageBytes = 492;
    // Mirrored figures of one player: the hero, a tower being dragged, and the monsters of a crowded wave.
    std::size_t objectsPerPlayer = 600;
    // Links of one account at once, and of all accounts: a newer one past these is closed at once.
    std::size_t linksPerAccount = 4;
    std::size_t links = 5000;
};

class Rooms {
public:
    using Log = std::function<void(const std::string&)>;

    explicit Rooms(Log log, Limits limits = {});
    ~Rooms();

    // A link of this account has been accepted. Its frames go to Receive, and Leave ends it.
    void Join(const std::shared_ptr<Peer>& peer, std::string account);
    void Receive(Peer& peer, std::string_view text);
    void Leave(Peer& peer);
    // Closes every link, as the server stops.
    void CloseAll();

    std::size_t RoomCount() const;
    std::size_t LinkCount() const;

private:
    struct Member;
    struct Room;

    void Handle(Member& member, std::string_view text);
    void Match(Member& member);
    void Create(Member& member, const std::string& code);
    void JoinCoded(Member& member, const std::string& code);
    void Enter(Member& member, Room& room);
    void Depart(Member& member);
    void Relay(Member& member, const std::string& text);
    void Drop(const Member& member, std::string_view op, std::string_view reason);
    Room& NewRoom(std::optional<std::string> code);
    bool CodeOpen(const std::string& code) const;

    const Log log_;
    const Limits limits_;
    mutable std::mutex mutex_;
    std::map<Peer*, std::unique_ptr<Member>> members_;
    std::map<long long, std::unique_ptr<Room>> rooms_;
    long long nextRoom_ = 1;
};

}  // namespace backend::live
