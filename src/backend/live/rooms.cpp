/*
 * Keeps the two-player rooms of the live links: who sits in which, what each player has spawned,
 * and which frames go on to the partner. A link comes in through Join, its frames pass from
 * Receive to Handle, and Leave takes it out. One mutex guards links and rooms, a second the bytes
 * queued per link, a third the tasks for the servers' meeting. Once Share has handed over a
 * Meeting, a worker thread makes its database calls without holding the rooms' mutex, and a task
 * that answers a link looks it up anew first. Without a Meeting, rooms are matched in memory
 * alone.
 */
#include "backend/live/rooms.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "backend/live/meeting.h"

namespace backend::live {
namespace {

using Json = nlohmann::json;

// A room with this many is full. Several checks below ask for exactly one member when they mean a
// room that still waits, so a larger number would need those changed too.
constexpr std::size_t kPlayers = 2;

// Int takes whole numbers alone, so 1.0 is refused there, while Number takes 1 as well as 1.5.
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

// Built at the first call and kept until the program ends, so a pointer to an entry stays valid.
// Each spawned object holds such a pointer, and a spawn compares them to find a second object of a
// single type.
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
    // A frame may name just some of a type's properties, or none, so that a set can carry only
    // what changed. Both callers check before they store anything, so a frame with a fault leaves
    // the objects as they were.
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
        // The size is in bytes of UTF-8, not in characters: the 512 of "pick" hold 512 ASCII
        // letters, but only 170 characters of three bytes each.
        if (property->kind == Kind::Text && value.get_ref<const std::string&>().size() > property->capacity) {
            return fmt::format("{}.{} is longer than {} bytes", type.name, name, property->capacity);
        }
    }
    return std::nullopt;
}

// From "1000" to "9999"; "0123" is no code. Only creating a room asks this. A join with any other
// text simply finds no room, and costs a try.
bool IsCode(const std::string& code) {
    return code.size() == 4 && code[0] >= '1' && code[0] <= '9' &&
           std::ranges::all_of(code, [](char digit) { return digit >= '0' && digit <= '9'; });
}

std::string Refusal(std::string_view op, std::string_view reason) {
    return Json{{"op", "refused"}, {"to", op}, {"reason", reason}}.dump();
}

// The last frame of a link that the server ends, with the reason.
std::string Closing(std::string_view reason) {
    return Json{{"op", "closed"}, {"reason", reason}}.dump();
}

// An operation's name as the log shows it: nothing that a player sends writes anything else there.
std::string Printable(std::string_view text) {
    // Works on single bytes: "a b" becomes "a?b", and a letter outside ASCII may turn into several
    // marks. The cast is needed because isalnum is undefined for a negative char.
    std::string name(text);
    std::ranges::replace_if(
        name, [](char letter) { return !std::isalnum(static_cast<unsigned char>(letter)); }, '?');
    return name;
}

// The sender chooses the id, from 0 to INT32_MAX. Both players of a room may use the same one,
// since an object is looked up among the sender's own and the relayed frame names its sender.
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

// What is known of one link, owned by members_ under its peer's address. Remove destroys it, and
// so does Send, so a reference to a member must not be used after either.
struct Rooms::Member {
    struct Object {
        const ObjectType* type = nullptr;
        // The spawn's properties with each later set merged in, so that Enter can show a newcomer
        // the present state rather than the first.
        Json properties = Json::object();
    };

    std::shared_ptr<Peer> peer;
    Caller caller;
    // Tells this link from a later one at the same place, for the answers of the servers' meeting.
    long long serial = 0;
    // A match, create or join waits for the servers' meeting, and the frames that came after it wait their
    // turn.
    bool asking = false;
    // Resume takes them oldest first; kAsksInTurn bounds how many may wait.
    std::deque<std::string> nextAsks;
    Room* room = nullptr;
    int player = 0;
    std::map<int, Object> objects;
    // Frames dropped since the last line about them, and the latest of them.
    std::size_t unreported = 0;
    std::pair<std::string, std::string> latestDrop;
    std::optional<std::chrono::steady_clock::time_point> reported;
};

// While mutex_ is free, a room has at least one member: NewRoom is followed by Enter under the
// same lock, and Depart erases a room that it empties. That is why members.front() is used
// elsewhere without a check.
struct Rooms::Room {
    long long id = 0;
    // Random matching passes over a room with a code. The first scene empties this, after which
    // another room may take the code.
    std::optional<std::string> code;
    // Newcomers may enter until the first player moves the room to its first scene.
    bool open = true;
    // On the servers' list of rooms that wait for a random partner.
    bool listed = false;
    // A number is not given twice in a room: when player 1 of 1 and 2 leaves, the next newcomer is
    // 3, and frames about 1 cannot be taken for its own.
    int nextPlayer = 1;
    // In the order they came; the first is the one who moves both to the next scene.
    std::vector<Member*> members;
};

Rooms::Rooms(Log log, Limits limits, Clock clock)
    : log_(std::move(log)), limits_(limits), clock_(std::move(clock)) {}

Rooms::~Rooms() {
    {
        // Set under the lock because the worker reads it just before it waits. Otherwise the
        // change could fall between the two, the notice would be missed, and the join would last
        // until the next renewal. Tasks still queued are not run.
        const std::scoped_lock lock(tasksMutex_);
        stopping_ = true;
    }
    tasksMoved_.notify_all();
    if (sharer_.joinable()) {
        sharer_.join();
    }
    // Its rows go now, rather than with the lease.
    meeting_.reset();
}

// To be called at most once, and before the first link joins: meeting_ is set here without the
// mutex under which Handle reads it, and assigning to a thread that already runs ends the program.
void Rooms::Share(std::unique_ptr<Meeting> meeting) {
    meeting_ = std::move(meeting);
    sharer_ = std::thread([this] { RunMeeting(); });
}

// May be called with mutex_ held. The locks are taken in that order and not the other way round,
// as the worker lets go of tasksMutex_ before it runs a task. The order of tasks matters: if a
// room's Unwait ran before its earlier Wait, the row would stay in the database.
void Rooms::Post(std::function<void()> task) {
    {
        const std::scoped_lock lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    tasksMoved_.notify_all();
}

// The meeting's own thread: the tasks in the order they came, and the lease renewed every second, or three
// times within a shorter lease.
void Rooms::RunMeeting() {
    // A lease of 5 s is renewed every second, as a third of it is longer; one of 1.5 s every 500
    // ms.
    const auto renewEvery = std::min<std::chrono::milliseconds>(std::chrono::seconds(1), limits_.lease / 3);
    auto renewed = std::chrono::steady_clock::now();
    // Due at once, so the lease is asked for before the first task writes a row: rows of a server
    // without a valid lease count for nothing.
    auto renewAt = renewed;
    std::string lastFault;
    const auto fault = [&](const std::string& what) {
        // A fault that repeats is logged once. A renewal that works clears the memory of it, so
        // the same fault is logged again when it returns later.
        if (what != lastFault && log_) {
            log_("live: the servers' meeting fails: " + what);
        }
        lastFault = what;
    };
    // Tries at codes that are full again after this long are forgotten.
    const auto fullAfter = [](const Allowance& allowance) {
        // With a burst of 10 and a try regained every 60 s, an empty allowance is full after 600
        // s.
        return std::chrono::duration_cast<std::chrono::milliseconds>(allowance.every * allowance.burst);
    };
    const auto forgetTries =
        std::max(fullAfter(limits_.failedJoinsPerAccount), fullAfter(limits_.failedJoinsPerAddress));
    std::unique_lock lock(tasksMutex_);
    while (!stopping_) {
        const auto now = std::chrono::steady_clock::now();
        // Looked at before the tasks, so a long queue of them does not put the renewal off.
        if (now >= renewAt) {
            lock.unlock();
            try {
                meeting_->Renew(forgetTries);
                // The time from before the call. The lease in the database starts no earlier than
                // that, so the age measured below is never too short.
                renewed = now;
                lastFault.clear();
                YieldToOlder(fault);
            } catch (const std::exception& error) {
                fault(error.what());
                if (now - renewed > limits_.lease) {
                    LetWaitingGo();
                }
            }
            lock.lock();
            renewAt = now + renewEvery;
            continue;
        }
        // The wait has no condition of its own: whatever wakes it, the loop looks again at the
        // stop flag, the time and the tasks.
        if (tasks_.empty()) {
            tasksMoved_.wait_until(lock, renewAt);
            continue;
        }
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        try {
            task();
        } catch (const std::exception& error) {
            // Tasks that answer a link have told it already, and throw again only to have the
            // fault logged here. Only std::exception is caught, so a task must not let a Dropped
            // escape: that would end the program.
            fault(error.what());
        }
        lock.lock();
    }
}

// Two players who asked at once, on two servers, may both wait; the newer goes to the older's room.
void Rooms::YieldToOlder(const std::function<void(const std::string&)>& fault) {
    struct Waiting {
        long long room;
        std::string account;
        Peer* peer;
        long long serial;
    };
    // Copied under the lock, which is then let go, because Yield may wait for the database and the
    // links must go on meanwhile. The peer serves only as a key for Find and is not followed.
    std::vector<Waiting> waiting;
    {
        const std::scoped_lock lock(mutex_);
        for (const auto& [id, room] : rooms_) {
            if (room->listed && room->members.size() == 1 && waiting.size() < kYieldsPerLook) {
                const Member& member = *room->members.front();
                waiting.push_back({id, member.caller.account, member.peer.get(), member.serial});
            }
        }
    }
    for (const Waiting& one : waiting) {
        std::optional<std::string> older;
        try {
            older = meeting_->Yield(one.room, one.account);
        } catch (const std::exception& error) {
            fault(error.what());
            // The rest are left for the look after the next renewal.
            return;
        }
        if (!older) {
            continue;
        }
        const std::scoped_lock lock(mutex_);
        const auto room = rooms_.find(one.room);
        if (room == rooms_.end()) {
            continue;
        }
        // Yield has deleted the row by now. With the flag still set, List would refuse to put the
        // room back, and a departure would post an Unwait for nothing.
        room->second->listed = false;
        Member* member = Find(one.peer, one.serial);
        if (member != nullptr && member->room == room->second.get() && room->second->members.size() == 1) {
            Send(*member, *older);
        } else if (room->second->open && !room->second->code && room->second->members.size() == 1) {
            List(*room->second);
        }
    }
}

// A server that could not renew its lease in time may have lost its rows to the others: those who wait in
// its open rooms would wait in vain, so they are let go to try again. Rooms that play go on.
void Rooms::LetWaitingGo() {
    // Collected under the lock and told after it. Holding the shared pointers keeps the peers
    // alive once Remove has destroyed their members.
    std::vector<std::shared_ptr<Peer>> peers;
    {
        const std::scoped_lock lock(mutex_);
        for (auto at = members_.begin(); at != members_.end();) {
            // Taken first, as Remove erases the entry that `at` points to.
            const auto next = std::next(at);
            const Room* room = at->second->room;
            if (room != nullptr && room->open) {
                peers.push_back(at->second->peer);
                Remove(at);
            }
            at = next;
        }
    }
    for (const auto& peer : peers) {
        peer->CloseWith(Closing("Unavailable"));
    }
}

// The frames that came while a try was under way, in their turn, until the next try waits for the meeting.
void Rooms::Resume(Peer* peer, long long serial) {
    // Looked up in each round rather than passed in, since the caller may just have removed the
    // link through Send. When a frame starts another try, `asking` ends the loop, and the frames
    // left keep their place ahead of those that arrive later.
    for (Member* member = Find(peer, serial);
         member != nullptr && !member->asking && !member->nextAsks.empty(); member = Find(peer, serial)) {
        const std::string text = std::move(member->nextAsks.front());
        member->nextAsks.pop_front();
        Handle(*member, text);
    }
}

// The pointer is only compared, so it may be that of a link long gone. Should a new link have been
// made at the same address, its serial differs and it is not mistaken for the old one.
Rooms::Member* Rooms::Find(Peer* peer, long long serial) {
    const auto found = members_.find(peer);
    return found != members_.end() && found->second->serial == serial ? found->second.get() : nullptr;
}

void Rooms::Send(Member& member, const std::string& address) {
    // Remove destroys `member`, so the peer is held here for its goodbye.
    const std::shared_ptr<Peer> peer = member.peer;
    Remove(members_.find(peer.get()));
    peer->CloseWith(Json{{"op", "closed"}, {"reason", "Moved"}, {"to", address}}.dump());
}

// The room must have its member already, as that one's account goes into the row. `listed` tells
// what the database will hold once the posted tasks have run, not what it holds now. A room listed
// again gets a new time, and so stands behind those that already wait.
void Rooms::List(Room& room) {
    if (!meeting_ || room.listed || room.members.empty()) {
        return;
    }
    room.listed = true;
    Post([this, id = room.id, account = room.members.front()->caller.account] {
        meeting_->Wait(id, account);
    });
}

void Rooms::Unlist(Room& room) {
    if (!std::exchange(room.listed, false)) {
        return;
    }
    // Takes the id by value, as the room may be erased before the task runs.
    Post([this, id = room.id] { meeting_->Unwait(id); });
}

void Rooms::Join(const std::shared_ptr<Peer>& peer, Caller caller) {
    const std::scoped_lock lock(mutex_);
    const auto same = std::ranges::count_if(
        members_, [&](const auto& entry) { return entry.second->caller.account == caller.account; });
    // The lookup makes an entry of 0 for a new address. Either it is raised below or TurnAway
    // erases it, so the table keeps no addresses without links. A caller without an address is not
    // counted here.
    const std::size_t neighbours = caller.address.empty() ? 0 : linksOfAddress_[caller.address];
    if (members_.size() >= limits_.links && !MakeRoomFor(caller)) {
        TurnAway(*peer, caller, "the server holds as many links as it may");
        return;
    }
    if (static_cast<std::size_t>(same) >= limits_.linksPerAccount) {
        TurnAway(*peer, caller, "the account holds as many links as it may");
        return;
    }
    if (!caller.address.empty() && neighbours >= limits_.linksPerAddress) {
        TurnAway(*peer, caller, "its address holds as many links as it may");
        return;
    }
    if (!caller.address.empty()) {
        ++linksOfAddress_[caller.address];
    }
    auto member = std::make_unique<Member>();
    member->peer = peer;
    member->serial = nextMember_++;
    member->caller = std::move(caller);
    members_[peer.get()] = std::move(member);
}

// A full server still takes a player from an address that holds few links, in place of one of the address
// that holds the most, so that a crowd of guests from many addresses cannot shut everyone else out. A link
// that waits in no room goes first.
bool Rooms::MakeRoomFor(const Caller& caller) {
    const std::size_t mine = caller.address.empty() ? 0 : linksOfAddress_[caller.address];
    const auto most =
        std::ranges::max_element(linksOfAddress_, {}, [](const auto& entry) { return entry.second; });
    // The crowded address must hold at least two links more than the newcomer's. With 3 of the
    // newcomer's, 4 are too few and 5 will do, which leaves 4 on each side. So the link that goes
    // is not one of the newcomer's own address, and two addresses cannot push each other out in
    // turn.
    if (most == linksOfAddress_.end() || most->second <= mine + 1) {
        return false;
    }
    const std::string crowded = most->first;
    auto chosen = members_.end();
    for (auto at = members_.begin(); at != members_.end(); ++at) {
        if (at->second->caller.address == crowded &&
            (chosen == members_.end() || (chosen->second->room != nullptr && at->second->room == nullptr))) {
            chosen = at;
        }
    }
    if (chosen == members_.end()) {
        return false;
    }
    const std::shared_ptr<Peer> evicted = chosen->second->peer;
    const std::string account = chosen->second->caller.account;
    Remove(chosen);
    evicted->CloseWith(Closing("TooManyLinks"));
    NoteTurnedAway(account, "it made way for a newcomer, as its address holds the most links");
    return true;
}

// Said at the first and then summed up, so that a crowd of links knocking in vain cannot fill the log.
void Rooms::TurnAway(Peer& peer, const Caller& caller, std::string_view why) {
    if (!caller.address.empty() && linksOfAddress_[caller.address] == 0) {
        linksOfAddress_.erase(caller.address);
    }
    peer.CloseWith(Closing("TooManyLinks"));
    NoteTurnedAway(caller.account, why);
}

void Rooms::NoteTurnedAway(const std::string& account, std::string_view why) {
    // The first is logged at once. If five more follow within dropReportEvery they are only
    // counted, and the next one after it is logged as 6 links, with its own account and reason.
    ++turnedAway_;
    const auto now = clock_();
    if (log_ && (!turnedAwayReported_ || now - *turnedAwayReported_ >= limits_.dropReportEvery)) {
        log_(turnedAway_ == 1
                 ? fmt::format("live: turned away a link of account {}: {}", account, why)
                 : fmt::format(
                       "live: turned away {} links since the last report, the latest of account {}: {}",
                       turnedAway_, account, why));
        turnedAway_ = 0;
        turnedAwayReported_ = now;
    }
}

void Rooms::Receive(Peer& peer, std::string_view text) {
    const std::scoped_lock lock(mutex_);
    // A link that the server has removed may still send while it says goodbye. It has no member
    // any more, so its frames are ignored.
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
    Remove(found);
}

void Rooms::Remove(std::map<Peer*, std::unique_ptr<Member>>::iterator found) {
    Member& member = *found->second;
    // First, while the member still exists: the room holds a plain pointer to it, which would
    // dangle after the erase below. Drops not yet logged are reported next, as their count goes
    // with the member.
    Depart(member);
    if (member.unreported > 0) {
        ReportDrops(member);
    }
    if (const std::string& address = member.caller.address;
        !address.empty() && --linksOfAddress_[address] == 0) {
        linksOfAddress_.erase(address);
    }
    members_.erase(found);
}

void Rooms::CloseAll() {
    // The members stay for now: each link, once closed, calls Leave by itself.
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

std::vector<std::string> Rooms::Sessions() const {
    const std::scoped_lock lock(mutex_);
    // A session with several links is named once. Links without a session are left out.
    std::set<std::string> sessions;
    for (const auto& [_, member] : members_) {
        if (!member->caller.session.empty()) {
            sessions.insert(member->caller.session);
        }
    }
    return {sessions.begin(), sessions.end()};
}

void Rooms::EndSessions(const std::vector<std::string>& ended) {
    const std::set<std::string> over(ended.begin(), ended.end());
    std::vector<std::shared_ptr<Peer>> peers;
    {
        const std::scoped_lock lock(mutex_);
        // Out of its room at once: it relays nothing more while it says goodbye.
        for (auto at = members_.begin(); at != members_.end();) {
            const auto next = std::next(at);
            if (over.contains(at->second->caller.session)) {
                peers.push_back(at->second->peer);
                Remove(at);
            }
            at = next;
        }
    }
    for (const auto& peer : peers) {
        peer->CloseWith(Closing("SessionEnded"));
    }
}

// Books a frame before it is sent. False means that the frame must not go out and the link is to
// be closed, which the caller does. Deliver calls this with mutex_ often held, so queueMutex_
// comes second and nothing here may take mutex_; the Close of a link only posts to its own thread.
bool Rooms::Queue(Peer& peer, std::size_t bytes) {
    std::vector<Peer*> slowest;
    bool keep = true;
    {
        const std::scoped_lock lock(queueMutex_);
        std::size_t& mine = queued_[&peer];
        if (mine + bytes > limits_.queuedBytesPerLink) {
            keep = false;
        } else {
            mine += bytes;
            queuedTotal_ += bytes;
        }
        // Past the total, the links that read the slowest go first, this one too if it is among them.
        while (keep && queuedTotal_ > limits_.queuedBytes) {
            // With a total of 250 allowed and links at 90, 80 and 60, a frame of 25 bytes for the
            // third makes 255. The first holds the most and is closed, which leaves 165. Every
            // round strikes off one link and its whole share, so the loop ends.
            const auto most =
                std::ranges::max_element(queued_, {}, [](const auto& entry) { return entry.second; });
            if (most->first == &peer) {
                keep = false;
                break;
            }
            queuedTotal_ -= most->second;
            slowest.push_back(most->first);
            queued_.erase(most);
        }
        if (!keep) {
            // Strikes off all that is booked for this link. In the second case that includes the
            // new frame; in the first the frame was not added, so the total fits both times.
            queuedTotal_ -= queued_[&peer];
            queued_.erase(&peer);
        }
        // A link that is gone calls Forget before it goes, so these are still there while this lock is held.
        for (Peer* other : slowest) {
            other->Close();
        }
    }
    if (log_ && (!slowest.empty() || !keep)) {
        log_(fmt::format("live: closed {} link(s) that read too slowly", slowest.size() + (keep ? 0 : 1)));
    }
    return keep;
}

void Rooms::Sent(Peer& peer, std::size_t bytes) {
    const std::scoped_lock lock(queueMutex_);
    const auto found = queued_.find(&peer);
    if (found != queued_.end()) {
        // The entry can hold less than was sent: Queue strikes off a slow link while frames are
        // still in its outbox, and a frame booked after that starts again from 0. Without the
        // limit the unsigned count would wrap round.
        const std::size_t sent = std::min(bytes, found->second);
        found->second -= sent;
        queuedTotal_ -= sent;
    }
}

// To be called after Leave. Nothing is delivered to the link from then on, so no entry comes back
// under an address that a later link may get.
void Rooms::Forget(Peer& peer) {
    const std::scoped_lock lock(queueMutex_);
    const auto found = queued_.find(&peer);
    if (found != queued_.end()) {
        queuedTotal_ -= found->second;
        queued_.erase(found);
    }
}

std::size_t Rooms::QueuedBytes() const {
    const std::scoped_lock lock(queueMutex_);
    return queuedTotal_;
}

std::size_t Rooms::RoomCount() const {
    const std::scoped_lock lock(mutex_);
    return rooms_.size();
}

std::size_t Rooms::LinkCount() const {
    const std::scoped_lock lock(mutex_);
    return members_.size();
}

// Runs with mutex_ held, from Receive or from Resume. A frame that cannot be used ends in one of
// the handlers at the end, which count and log it; the link stays open.
void Rooms::Handle(Member& member, std::string_view text) {
    std::string op = "?";
    try {
        Json frame = Json::parse(text, nullptr, true);
        if (!frame.is_object()) {
            throw Dropped{"the frame is no object"};
        }
        // Cut so that a log line stays short. No operation's name is as long as 16 letters, so the
        // cut cannot turn an unknown one into a known one.
        op = Text(frame, "op").substr(0, 16);
        // Answered ahead of the check below, so that a ping does not wait for the database.
        if (op == "ping") {
            member.peer->Deliver(Json{{"op", "pong"}, {"t", frame.value("t", Json())}}.dump());
            return;
        }
        // While the servers' meeting answers a try, what the link sends after it waits its turn: a `leave`
        // goes after the room that the try finds, as it would on a server of its own.
        if (member.asking) {
            if (member.nextAsks.size() >= kAsksInTurn) {
                throw Dropped{"too many frames wait for a try under way"};
            }
            member.nextAsks.emplace_back(text);
            return;
        }
        if (op == "match" || op == "create" || op == "join") {
            if (member.room != nullptr) {
                member.peer->Deliver(Refusal(op, "InRoom"));
                return;
            }
            if (meeting_) {
                if (op == "match") {
                    MatchShared(member);
                } else if (op == "create") {
                    CreateShared(member, Text(frame, "code"));
                } else {
                    JoinShared(member, Text(frame, "code"));
                }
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
            // Kept and relayed under one hold of the mutex, so a newcomer gets the object either
            // from Enter or from Relay, not from both.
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
            // Overwrites what the frame names and keeps the rest: {"x":1,"y":2} and a set of
            // {"x":5} give {"x":5,"y":2}. The partner is sent only {"x":5}.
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
            // The text goes on unparsed and is not kept, so a newcomer does not see messages from
            // before it came.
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
            // When the first player leaves, the one who stays becomes the front of the list and
            // may move the room.
            if (member.room->members.front() != &member) {
                throw Dropped{"only the room's first player moves it"};
            }
            Room& room = *member.room;
            // Not undone later: nobody is matched into the room again, and Depart does not list it
            // when one player is left. The code is taken out of the room as it is freed, so Depart
            // has none left to free.
            room.open = false;
            Unlist(room);
            if (const auto code = std::exchange(room.code, std::nullopt); code && meeting_) {
                Post([this, code = *code, id = room.id] { meeting_->FreeCode(code, id); });
            }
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
        // An account with two links is not matched with itself; its second link opens a room of
        // its own.
        const bool sameAccount = std::ranges::any_of(room->members, [&](const Member* other) {
            return other->caller.account == member.caller.account;
        });
        if (room->open && !room->code && room->members.size() < kPlayers && !sameAccount) {
            Enter(member, *room);
            return;
        }
    }
    Enter(member, NewRoom(std::nullopt));
}

void Rooms::Create(Member& member, const std::string& code) {
    // Comes before the allowances, so a malformed code costs no try.
    if (!IsCode(code)) {
        throw Dropped{"a room code is four digits"};
    }
    if (!MayTryCode(member)) {
        member.peer->Deliver(Refusal("create", "TooManyJoins"));
        throw Dropped{"too many codes tried in vain"};
    }
    if (CodeOpen(code)) {
        // "CodeInUse" tells the player that a room holds the code, so it draws on the same
        // allowances as a join in vain.
        FailedCode(member);
        member.peer->Deliver(Refusal("create", "CodeInUse"));
        return;
    }
    Enter(member, NewRoom(code));
}

void Rooms::JoinCoded(Member& member, const std::string& code) {
    if (!MayTryCode(member)) {
        member.peer->Deliver(Refusal("join", "TooManyJoins"));
        throw Dropped{"too many codes tried in vain"};
    }
    for (const auto& [_, room] : rooms_) {
        if (room->open && room->code == code && room->members.size() < kPlayers &&
            room->members.front()->caller.account != member.caller.account) {
            Enter(member, *room);
            return;
        }
    }
    // A code that nobody holds, a full room and a room of the player's own account all get the
    // same answer and cost the same.
    FailedCode(member);
    member.peer->Deliver(Refusal("join", "NoRoom"));
}

// What is left of an allowance now, refilled for the time since it was last drawn on.
double Rooms::Left(std::map<std::string, Bucket>& buckets, const std::string& key,
                   const Allowance& allowance) {
    const auto now = clock_();
    const auto found = buckets.find(key);
    if (found == buckets.end()) {
        return allowance.burst;
    }
    // With a burst of 10, a try every 60 s and 4 left 90 s ago, 1.5 have come back and 5.5 are
    // left. With no time set between tries, the whole burst is back at once.
    const double refilled = allowance.every.count() > 0
                                ? std::chrono::duration<double>(now - found->second.at) /
                                      std::chrono::duration<double>(allowance.every)
                                : allowance.burst;
    return std::min(allowance.burst, found->second.left + refilled);
}

bool Rooms::MayTryCode(const Member& member) {
    const Caller& caller = member.caller;
    // Only asks whether a whole try is left in both allowances; FailedCode draws on them later,
    // when the try was in vain. Both happen under one hold of mutex_, so no other link draws in
    // between.
    return Left(codeTriesOfAccount_, caller.account, limits_.failedJoinsPerAccount) >= 1 &&
           (caller.address.empty() ||
            Left(codeTriesOfAddress_, caller.address, limits_.failedJoinsPerAddress) >= 1);
}

void Rooms::FailedCode(const Member& member) {
    const auto now = clock_();
    const auto spend = [&](std::map<std::string, Bucket>& buckets, const std::string& key,
                           const Allowance& allowance) {
        // At least 1 here, as MayTryCode has been asked before, so what is stored does not fall
        // below 0.
        const double left = Left(buckets, key, allowance);
        // Those that have filled up again are as good as new, so the table holds only recent tries.
        if (buckets.size() >= members_.size() + 1024) {
            std::erase_if(buckets, [&](const auto& entry) {
                return entry.first != key && Left(buckets, entry.first, allowance) >= allowance.burst;
            });
        }
        buckets[key] = {left - 1, now};
    };
    spend(codeTriesOfAccount_, member.caller.account, limits_.failedJoinsPerAccount);
    if (!member.caller.address.empty()) {
        spend(codeTriesOfAddress_, member.caller.address, limits_.failedJoinsPerAddress);
    }
}

void Rooms::MatchShared(Member& member) {
    // From here on Handle queues this link's frames, and the task must clear the flag again or
    // they would wait for good. The task holds the peer's address and the serial, not the member,
    // which may be gone when it runs.
    member.asking = true;
    Post([this, peer = member.peer.get(), serial = member.serial, account = member.caller.account] {
        Meeting::Place place;
        std::optional<std::string> fault;
        try {
            place = meeting_->Match(account);
        } catch (const std::exception& error) {
            fault = error.what();
        }
        {
            const std::scoped_lock lock(mutex_);
            Room* here = nullptr;
            if (place.where == Meeting::Place::Where::Here) {
                const auto found = rooms_.find(place.room);
                here = found != rooms_.end() ? found->second.get() : nullptr;
                if (here != nullptr) {
                    // Its row is gone from the list.
                    here->listed = false;
                }
            }
            const auto waits = [&](const Room* room) {
                return room != nullptr && room->open && !room->code && room->members.size() == 1;
            };
            Member* member = Find(peer, serial);
            if (member == nullptr || member->room != nullptr) {
                // Whoever waits there waits on.
                if (waits(here)) {
                    // Match has deleted the waiting room's row for an asker who is no longer
                    // there, so without this nobody on another server would find that room.
                    List(*here);
                }
                return;
            }
            member->asking = false;
            if (fault) {
                member->peer->Deliver(Refusal("match", "Unavailable"));
            } else if (place.where == Meeting::Place::Where::Elsewhere) {
                Send(*member, place.address);
            } else if (waits(here) && here->members.front()->caller.account != account) {
                // Checked again, as the room may have changed between the database's answer and
                // this lock: the one who waited may have left. If it does not fit, the asker gets
                // a room of its own below.
                Enter(*member, *here);
            } else {
                if (waits(here)) {
                    List(*here);
                }
                Room& room = NewRoom(std::nullopt);
                // Enter before List, which passes over a room without members.
                Enter(*member, room);
                List(room);
            }
            Resume(peer, serial);
        }
        if (fault) {
            // Thrown after the player has its answer and the mutex is free, so that RunMeeting
            // logs it.
            throw std::runtime_error(*fault);
        }
    });
}

void Rooms::CreateShared(Member& member, const std::string& code) {
    if (!IsCode(code)) {
        throw Dropped{"a room code is four digits"};
    }
    // Set after the check of the code. Had that thrown with the flag set, no task would ever clear
    // it.
    member.asking = true;
    // The room's number is drawn now, under mutex_, so that the code can be claimed in its name
    // before the room exists.
    Post([this, peer = member.peer.get(), serial = member.serial, caller = member.caller, code,
          id = nextRoom_++] {
        enum class Outcome { TooMany, InUse, Claimed, Failed };
        Outcome outcome = Outcome::Failed;
        std::optional<std::string> fault;
        try {
            if (!meeting_->SpendTry(caller.account, caller.address, limits_.failedJoinsPerAccount,
                                    limits_.failedJoinsPerAddress)) {
                outcome = Outcome::TooMany;
            } else if (!meeting_->ClaimCode(code, id, caller.account)) {
                outcome = Outcome::InUse;
            } else {
                // Set before the try is given back: if that call fails, the code is claimed all
                // the same and the player gets the room, while the fault is only logged. Failed
                // stays for a fault in either call before.
                outcome = Outcome::Claimed;
                meeting_->GiveBackTry(caller.account, caller.address, limits_.failedJoinsPerAccount,
                                      limits_.failedJoinsPerAddress);
            }
        } catch (const std::exception& error) {
            fault = error.what();
        }
        bool unclaim = false;
        {
            const std::scoped_lock lock(mutex_);
            Member* member = Find(peer, serial);
            if (member == nullptr || member->room != nullptr) {
                // The link went away during the claim, so no room will be made for the code. It is
                // freed below, once the mutex is free, or it would stay taken for as long as this
                // server renews its lease.
                unclaim = outcome == Outcome::Claimed;
            } else {
                member->asking = false;
                switch (outcome) {
                case Outcome::TooMany:
                    member->peer->Deliver(Refusal("create", "TooManyJoins"));
                    // Called directly rather than by throwing Dropped, as no Handle stands around
                    // a task to catch it.
                    Drop(*member, "create", "too many codes tried in vain");
                    break;
                case Outcome::InUse:
                    member->peer->Deliver(Refusal("create", "CodeInUse"));
                    break;
                case Outcome::Claimed:
                    Enter(*member, NewRoom(code, id));
                    break;
                case Outcome::Failed:
                    member->peer->Deliver(Refusal("create", "Unavailable"));
                    break;
                }
                Resume(peer, serial);
            }
        }
        if (unclaim) {
            meeting_->FreeCode(code, id);
        }
        if (fault) {
            throw std::runtime_error(*fault);
        }
    });
}

void Rooms::JoinShared(Member& member, const std::string& code) {
    member.asking = true;
    Post([this, peer = member.peer.get(), serial = member.serial, caller = member.caller, code] {
        bool tooMany = false;
        Meeting::Place place;
        std::optional<std::string> fault;
        try {
            // The try is paid in advance, as the database checks and spends in one step, and is
            // given back at the end if it led to a room.
            tooMany = !meeting_->SpendTry(caller.account, caller.address, limits_.failedJoinsPerAccount,
                                          limits_.failedJoinsPerAddress);
            if (!tooMany) {
                place = meeting_->FindCode(code);
            }
        } catch (const std::exception& error) {
            fault = error.what();
        }
        bool found = false;
        {
            const std::scoped_lock lock(mutex_);
            Member* member = Find(peer, serial);
            if (member == nullptr || member->room != nullptr) {
                // The link is gone, so nobody is answered, and a try already spent stays spent.
                return;
            }
            member->asking = false;
            if (fault) {
                member->peer->Deliver(Refusal("join", "Unavailable"));
            } else if (tooMany) {
                member->peer->Deliver(Refusal("join", "TooManyJoins"));
                Drop(*member, "join", "too many codes tried in vain");
            } else if (place.where == Meeting::Place::Where::Elsewhere) {
                // The room lives on another server, which is the only one that may let the player in.
                found = true;
                Send(*member, place.address);
            } else {
                const auto room =
                    place.where == Meeting::Place::Where::Here ? rooms_.find(place.room) : rooms_.end();
                // The row in the database may lag behind the room, whose code is freed by a later
                // task, so the room itself decides: it must be open, still have this code, and
                // hold one player of another account.
                found = room != rooms_.end() && room->second->open && room->second->code == code &&
                        room->second->members.size() == 1 &&
                        room->second->members.front()->caller.account != caller.account;
                if (found) {
                    Enter(*member, *room->second);
                } else {
                    member->peer->Deliver(Refusal("join", "NoRoom"));
                }
            }
            Resume(peer, serial);
        }
        if (found) {
            meeting_->GiveBackTry(caller.account, caller.address, limits_.failedJoinsPerAccount,
                                  limits_.failedJoinsPerAddress);
        }
        if (fault) {
            throw std::runtime_error(*fault);
        }
    });
}

void Rooms::Enter(Member& member, Room& room) {
    // The order of frames counts: the newcomer first learns its room and number, then gets the
    // partner's objects, and only then does the partner hear of it. All of it is under mutex_, so
    // no relayed frame slips in between.
    member.room = &room;
    member.player = room.nextPlayer++;
    member.objects.clear();
    room.members.push_back(&member);
    if (room.members.size() >= kPlayers) {
        Unlist(room);
    }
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
    // Cleared at once, so a second call, as when a link leaves its room and then ends, does
    // nothing.
    Room* room = std::exchange(member.room, nullptr);
    if (room == nullptr) {
        return;
    }
    // Keeps the order of the others, so the next one in line becomes the first player. No despawn
    // is sent for the objects cleared here; the partner gets only the "left" frame.
    std::erase(room->members, &member);
    member.objects.clear();
    for (Member* other : room->members) {
        other->peer->Deliver(Json{{"op", "left"}, {"player", member.player}}.dump());
    }
    if (room->members.empty()) {
        // Both tasks copy what they need from the room before it is erased below.
        Unlist(*room);
        if (room->code && meeting_) {
            Post([this, code = *room->code, id = room->id] { meeting_->FreeCode(code, id); });
        }
        rooms_.erase(room->id);
    } else if (room->open && !room->code && room->members.size() == 1) {
        // The one who is left waits for another partner.
        List(*room);
    }
}

void Rooms::Relay(Member& member, const std::string& text) {
    for (Member* other : member.room->members) {
        if (other != &member) {
            other->peer->Deliver(text);
        }
    }
}

// The first frame dropped from a link is logged at once; the later ones are summed up now and then.
void Rooms::Drop(Member& member, std::string_view op, std::string_view reason) {
    // With one report just made, later drops are counted until dropReportEvery has passed; the
    // next drop then logs them all, and Remove logs what is left when the link goes.
    ++member.unreported;
    member.latestDrop = {Printable(op), std::string(reason)};
    if (!member.reported || clock_() - *member.reported >= limits_.dropReportEvery) {
        ReportDrops(member);
    }
}

void Rooms::ReportDrops(Member& member) {
    if (log_) {
        const auto& [op, reason] = member.latestDrop;
        // The short form is for a link's very first report. After that even a single drop is given
        // as a sum, since it stands for the time since the last report.
        log_(member.unreported == 1 && !member.reported
                 ? fmt::format("live: dropped a \"{}\" of account {}: {}", op, member.caller.account, reason)
                 : fmt::format("live: dropped {} frame(s) of account {} since the last report, the latest a "
                               "\"{}\": {}",
                               member.unreported, member.caller.account, op, reason));
    }
    member.unreported = 0;
    member.reported = clock_();
}

// An id of 0 draws the next number; CreateShared passes the one it claimed the code with. The room
// comes back empty, so the caller must Enter a member before it lets go of mutex_.
Rooms::Room& Rooms::NewRoom(std::optional<std::string> code, long long id) {
    auto room = std::make_unique<Room>();
    room->id = id != 0 ? id : nextRoom_++;
    room->code = std::move(code);
    Room& made = *room;
    rooms_[made.id] = std::move(room);
    return made;
}

bool Rooms::CodeOpen(const std::string& code) const {
    // Rooms without a code do not match, and as a code is taken away at the first scene, only
    // rooms still open to newcomers count.
    return std::ranges::any_of(rooms_, [&](const auto& entry) { return entry.second->code == code; });
}

}  // namespace backend::live
