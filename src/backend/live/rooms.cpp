#include "backend/live/rooms.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace backend::live {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kPlayers = 2;

enum class Kind { Int, Number, Text };

struct Property {
    std::string_view name;
    Kind kind;
    std::size_t capacity = 0;  // bytes, for texts
};

// The objects that a player may spawn, with the properties that each replicates.
struct ObjectType {
    std::string_view name;
    std::vector<Property> properties;
    // At most one of these per player.
    bool single = false;
};

const std::array<ObjectType, 5>& ObjectTypes() {
    static const std::array<ObjectType, 5> types{{
        {"Player",
         {{"seed", Kind::Int},
          {"pick", Kind::Text, 512},
          {"Info", Kind::Text, 1024},
          {"tower", Kind::Text, 4096}},
         true},
        {"Timer", {{"timer", Kind::Int}}, true},
        {"HeroPreview",
         {{"t", Kind::Text, 128}, {"x", Kind::Number}, {"y", Kind::Number}, {"sx", Kind::Number}}},
        {"MonPreview", {{"t", Kind::Int}, {"x", Kind::Number}, {"y", Kind::Number}, {"sx", Kind::Number}}},
        {"TowerPreview", {{"t", Kind::Int}, {"x", Kind::Number}, {"y", Kind::Number}, {"sx", Kind::Number}}},
    }};
    return types;
}

const ObjectType* FindType(std::string_view name) {
    const auto& types = ObjectTypes();
    const auto found = std::ranges::find(types, name, &ObjectType::name);
    return found == types.end() ? nullptr : &*found;
}

// The scenes that the room's first player moves both devices to.
constexpr std::array<std::string_view, 2> kScenes{"05.Loading_PvP", "11.PvE"};

// Thrown for a frame that is dropped; the reason is logged.
struct Dropped {
    std::string reason;
};

// Checks the properties against the object's type; the reason of the first fault otherwise.
std::optional<std::string> CheckProperties(const ObjectType& type, const Json& properties) {
    if (!properties.is_object()) {
        return "the properties are no object";
    }
    for (const auto& [name, value] : properties.items()) {
        const auto property = std::ranges::find(type.properties, name, &Property::name);
        if (property == type.properties.end()) {
            return fmt::format("{} has no property \"{}\"", type.name, name.substr(0, 32));
        }
        const bool fits = property->kind == Kind::Int
                              ? value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
                                    value.get<long long>() <= INT32_MAX
                          : property->kind == Kind::Number ? value.is_number()
                                                           : value.is_string();
        if (!fits) {
            return fmt::format("{}.{} has the wrong type", type.name, name);
        }
        if (property->kind == Kind::Text && value.get_ref<const std::string&>().size() > property->capacity) {
            return fmt::format("{}.{} is longer than {} bytes", type.name, name, property->capacity);
        }
    }
    return std::nullopt;
}

bool IsCode(const std::string& code) {
    return code.size() == 4 && code[0] >= '1' && code[0] <= '9' &&
           std::ranges::all_of(code, [](char digit) { return digit >= '0' && digit <= '9'; });
}

std::string Refusal(std::string_view op, std::string_view reason) {
    return Json{{"op", "refused"}, {"to", op}, {"reason", reason}}.dump();
}

int ObjectId(const Json& frame) {
    const auto found = frame.find("obj");
    if (found == frame.end() || !found->is_number_integer() || found->get<long long>() < 0 ||
        found->get<long long>() > INT32_MAX) {
        throw Dropped{"no object id"};
    }
    return found->get<int>();
}

std::string Text(const Json& frame, const char* name) {
    const auto found = frame.find(name);
    if (found == frame.end() || !found->is_string()) {
        throw Dropped{fmt::format("no text \"{}\"", name)};
    }
    return found->get<std::string>();
}

}  // namespace

struct Rooms::Member {
    struct Object {
        const ObjectType* type = nullptr;
        Json properties = Json::object();
    };

    std::shared_ptr<Peer> peer;
    std::string account;
    Room* room = nullptr;
    int player = 0;
    std::map<int, Object> objects;
};

struct Rooms::Room {
    long long id = 0;
    std::optional<std::string> code;
    // Newcomers may enter until the first player moves the room to its first scene.
    bool open = true;
    int nextPlayer = 1;
    // In the order they came; the first is the one who moves both to the next scene.
    std::vector<Member*> members;
};

Rooms::Rooms(Log log, Limits limits) : log_(std::move(log)), limits_(limits) {}

Rooms::~Rooms() = default;

void Rooms::Join(const std::shared_ptr<Peer>& peer, std::string account) {
    const std::scoped_lock lock(mutex_);
    const auto same =
        std::ranges::count_if(members_, [&](const auto& entry) { return entry.second->account == account; });
    if (members_.size() >= limits_.links || static_cast<std::size_t>(same) >= limits_.linksPerAccount) {
        if (log_) {
            log_(fmt::format("live: turned away a link of account {}: too many links", account));
        }
        peer->Close();
        return;
    }
    auto member = std::make_unique<Member>();
    member->peer = peer;
    member->account = std::move(account);
    members_[peer.get()] = std::move(member);
}

void Rooms::Receive(Peer& peer, std::string_view text) {
    const std::scoped_lock lock(mutex_);
    const auto found = members_.find(&peer);
    if (found != members_.end()) {
        Handle(*found->second, text);
    }
}

void Rooms::Leave(Peer& peer) {
    const std::scoped_lock lock(mutex_);
    const auto found = members_.find(&peer);
    if (found == members_.end()) {
        return;
    }
    Depart(*found->second);
    members_.erase(found);
}

void Rooms::CloseAll() {
    std::vector<std::shared_ptr<Peer>> peers;
    {
        const std::scoped_lock lock(mutex_);
        for (const auto& [_, member] : members_) {
            peers.push_back(member->peer);
        }
    }
    for (const auto& peer : peers) {
        peer->Close();
    }
}

std::size_t Rooms::RoomCount() const {
    const std::scoped_lock lock(mutex_);
    return rooms_.size();
}

std::size_t Rooms::LinkCount() const {
    const std::scoped_lock lock(mutex_);
    return members_.size();
}

void Rooms::Handle(Member& member, std::string_view text) {
    std::string op = "?";
    try {
        Json frame = Json::parse(text, nullptr, true);
        if (!frame.is_object()) {
            throw Dropped{"the frame is no object"};
        }
        op = Text(frame, "op").substr(0, 16);
        if (op == "ping") {
            member.peer->Deliver(Json{{"op", "pong"}, {"t", frame.value("t", Json())}}.dump());
            return;
        }
        if (op == "match" || op == "create" || op == "join") {
            if (member.room != nullptr) {
                member.peer->Deliver(Refusal(op, "InRoom"));
                return;
            }
            if (op == "match") {
                Match(member);
            } else if (op == "create") {
                Create(member, Text(frame, "code"));
            } else {
                JoinCoded(member, Text(frame, "code"));
            }
            return;
        }
        if (op == "leave") {
            Depart(member);
            return;
        }
        if (member.room == nullptr) {
            throw Dropped{"not in a room"};
        }
        // Whatever the frame says, it comes from this member.
        frame.erase("from");
        frame["from"] = member.player;
        if (op == "spawn") {
            const int id = ObjectId(frame);
            const ObjectType* type = FindType(Text(frame, "kind"));
            if (type == nullptr) {
                throw Dropped{"no such kind of object"};
            }
            if (member.objects.contains(id)) {
                throw Dropped{"the object exists already"};
            }
            if (member.objects.size() >= limits_.objectsPerPlayer) {
                throw Dropped{"too many objects"};
            }
            if (type->single && std::ranges::any_of(member.objects, [&](const auto& entry) {
                    return entry.second.type == type;
                })) {
                throw Dropped{fmt::format("a second {}", type->name)};
            }
            Json properties = frame.value("props", Json::object());
            if (auto fault = CheckProperties(*type, properties)) {
                throw Dropped{*fault};
            }
            member.objects[id] = {type, properties};
            Relay(member, Json{{"op", "spawn"},
                               {"from", member.player},
                               {"obj", id},
                               {"kind", type->name},
                               {"props", std::move(properties)}}
                              .dump());
        } else if (op == "set") {
            const int id = ObjectId(frame);
            const auto object = member.objects.find(id);
            if (object == member.objects.end()) {
                throw Dropped{"no such object of the sender's"};
            }
            const Json properties = frame.value("props", Json::object());
            if (auto fault = CheckProperties(*object->second.type, properties)) {
                throw Dropped{*fault};
            }
            object->second.properties.update(properties);
            Relay(member,
                  Json{{"op", "set"}, {"from", member.player}, {"obj", id}, {"props", properties}}.dump());
        } else if (op == "despawn") {
            const int id = ObjectId(frame);
            if (member.objects.erase(id) == 0) {
                throw Dropped{"no such object of the sender's"};
            }
            Relay(member, Json{{"op", "despawn"}, {"from", member.player}, {"obj", id}}.dump());
        } else if (op == "rpc") {
            const auto kind = frame.find("kind");
            if (kind == frame.end() || !kind->is_number_integer()) {
                throw Dropped{"no kind"};
            }
            const std::string json = Text(frame, "json");
            if (json.size() > limits_.messageBytes) {
                throw Dropped{fmt::format("a message of {} bytes", json.size())};
            }
            Relay(member,
                  Json{{"op", "rpc"}, {"from", member.player}, {"kind", *kind}, {"json", json}}.dump());
        } else if (op == "scene") {
            const std::string name = Text(frame, "name");
            if (std::ranges::find(kScenes, name) == kScenes.end()) {
                throw Dropped{"no such scene"};
            }
            if (member.room->members.front() != &member) {
                throw Dropped{"only the room's first player moves it"};
            }
            member.room->open = false;
            member.room->code.reset();
            Relay(member, Json{{"op", "scene"}, {"from", member.player}, {"name", name}}.dump());
        } else {
            throw Dropped{"no such operation"};
        }
    } catch (const Dropped& dropped) {
        Drop(member, op, dropped.reason);
    } catch (const Json::exception&) {
        Drop(member, op, "malformed JSON");
    }
}

void Rooms::Match(Member& member) {
    for (const auto& [_, room] : rooms_) {
        const bool sameAccount = std::ranges::any_of(
            room->members, [&](const Member* other) { return other->account == member.account; });
        if (room->open && !room->code && room->members.size() < kPlayers && !sameAccount) {
            Enter(member, *room);
            return;
        }
    }
    Enter(member, NewRoom(std::nullopt));
}

void Rooms::Create(Member& member, const std::string& code) {
    if (!IsCode(code)) {
        throw Dropped{"a room code is four digits"};
    }
    if (CodeOpen(code)) {
        member.peer->Deliver(Refusal("create", "CodeInUse"));
        return;
    }
    Enter(member, NewRoom(code));
}

void Rooms::JoinCoded(Member& member, const std::string& code) {
    for (const auto& [_, room] : rooms_) {
        if (room->open && room->code == code && room->members.size() < kPlayers &&
            room->members.front()->account != member.account) {
            Enter(member, *room);
            return;
        }
    }
    member.peer->Deliver(Refusal("join", "NoRoom"));
}

void Rooms::Enter(Member& member, Room& room) {
    member.room = &room;
    member.player = room.nextPlayer++;
    member.objects.clear();
    room.members.push_back(&member);
    Json players = Json::array();
    for (const Member* other : room.members) {
        players.push_back(other->player);
    }
    member.peer->Deliver(Json{
        {"op", "room"},
        {"player", member.player},
        {"first", room.members.front() == &member},
        {"code", room.code.value_or("")},
        {"players", players}}.dump());
    for (Member* other : room.members) {
        if (other == &member) {
            continue;
        }
        // The newcomer sees what was spawned before it came.
        for (const auto& [id, object] : other->objects) {
            member.peer->Deliver(Json{
                {"op", "spawn"},
                {"from", other->player},
                {"obj", id},
                {"kind", object.type->name},
                {"props",
                 object.properties}}.dump());
        }
        other->peer->Deliver(Json{{"op", "joined"}, {"player", member.player}}.dump());
    }
}

void Rooms::Depart(Member& member) {
    Room* room = std::exchange(member.room, nullptr);
    if (room == nullptr) {
        return;
    }
    std::erase(room->members, &member);
    member.objects.clear();
    for (Member* other : room->members) {
        other->peer->Deliver(Json{{"op", "left"}, {"player", member.player}}.dump());
    }
    if (room->members.empty()) {
        rooms_.erase(room->id);
    }
}

void Rooms::Relay(Member& member, const std::string& text) {
    for (Member* other : member.room->members) {
        if (other != &member) {
            other->peer->Deliver(text);
        }
    }
}

void Rooms::Drop(const Member& member, std::string_view op, std::string_view reason) {
    if (log_) {
        std::string name(op);
        std::ranges::replace_if(
            name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); }, '?');
        log_(fmt::format("live: dropped a \"{}\" of account {}: {}", name, member.account, reason));
    }
}

Rooms::Room& Rooms::NewRoom(std::optional<std::string> code) {
    auto room = std::make_unique<Room>();
    room->id = nextRoom_++;
    room->code = std::move(code);
    Room& made = *room;
    rooms_[made.id] = std::move(room);
    return made;
}

bool Rooms::CodeOpen(const std::string& code) const {
    return std::ranges::any_of(rooms_, [&](const auto& entry) { return entry.second->code == code; });
}

}  // namespace backend::live
