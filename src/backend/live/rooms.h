#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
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
    // Sends this last frame, which says why, and then ends the link.
    virtual void CloseWith(std::string last) {
        Deliver(std::move(last));
        Close();
    }
};

// Who is at the other end of a link, as the server knows them.
struct Caller {
    std::string account;
    // The session whose access token opened the link: the link ends with it.
    std::string session = {};
    // Where the link comes from: an IPv4 address, or the first half of an IPv6 one, which is a household's
    // or a school's as a whole. Empty for a link of this process's own, which no limit of addresses counts.
    std::string address = {};
};

// At most `burst` at once, and one more back every `every`.
struct Allowance {
    double burst = 0;
    std::chrono::milliseconds every{0};
};

// What the rooms accept from a player, and how much of the server one player, one household or all of them
// may hold. Everything beyond these is refused with a reason that the game shows, and logged.
struct Limits {
    // The co-op message carries at most this many bytes of JSON text (512 bytes in all with its header,
    // kind, length and sender).
    std::size_t messageBytes = 492;
    // Mirrored figures of one player: the hero, a tower being dragged, and the monsters of a crowded wave.
    std::size_t objectsPerPlayer = 600;
    // Links of all accounts, of the accounts behind one address, and of one account at once: a newer one past
    // these is closed at once ("TooManyLinks"). A family or a school shares an address, so that limit is
    // generous; one player plays on one device, so that one is tight. When all are taken, a newcomer from an
    // address that holds few takes the place of a link of the address that holds the most.
    std::size_t links = 5000;
    std::size_t linksPerAddress = 256;
    std::size_t linksPerAccount = 2;
    // Tries at a room code that find no open room, and rooms made under a code in use, which tell as much:
    // beyond these a try is refused ("TooManyJoins") before it is made, so that nobody sweeps the 9000 codes
    // into a private room. Typing a code wrong now and then costs an honest player nothing.
    Allowance failedJoinsPerAccount{10, std::chrono::minutes(1)};
    Allowance failedJoinsPerAddress{100, std::chrono::seconds(30)};
    // Bytes waiting for links that read slower than their partners send, for all links and for one: past the
    // first, the link with the most waiting is closed; past the second, that link.
    std::size_t queuedBytes = std::size_t{32} << 20;
    std::size_t queuedBytesPerLink = std::size_t{2} << 20;
    // The frames dropped from one link are logged at the first and then summed up at most once in this while.
    std::chrono::milliseconds dropReportEvery = std::chrono::minutes(1);
    // Servers that share their meeting renew their word every second; a server that has not renewed it for
    // so long, as when it was killed, has its waiting players and codes given to others.
    std::chrono::milliseconds lease = std::chrono::seconds(5);
};

class Meeting;

class Rooms {
public:
    using Log = std::function<void(const std::string&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit Rooms(Log log, Limits limits = {}, Clock clock = std::chrono::steady_clock::now);
    // Clears what this server shared of its rooms.
    ~Rooms();

    // Matches and finds codes with the other servers of a database from now on: the rooms made here stay
    // here, and a player whose partner waits in a room of another server is sent there (`closed` `Moved`,
    // with the address `to`). Tries at codes are counted over all of them. Until then, and on SQLite, the
    // rooms meet only the players of this server.
    void Share(std::unique_ptr<Meeting> meeting);

    // A link has been accepted. Its frames go to Receive, and Leave ends it.
    void Join(const std::shared_ptr<Peer>& peer, Caller caller);
    void Join(const std::shared_ptr<Peer>& peer, std::string account) {
        Join(peer, Caller{std::move(account)});
    }
    void Receive(Peer& peer, std::string_view text);
    void Leave(Peer& peer);
    // Closes every link, as the server stops.
    void CloseAll();

    // The sessions that links were opened with, each once; and the end of the links of those that ended.
    std::vector<std::string> Sessions() const;
    void EndSessions(const std::vector<std::string>& ended);

    // A link counts the bytes that it holds to send, and those that it has sent. False when it is to close
    // rather than queue them: it holds too much itself, or the most of all links when they hold too much
    // together. The link with the most of all is closed then, as it reads the slowest.
    bool Queue(Peer& peer, std::size_t bytes);
    void Sent(Peer& peer, std::size_t bytes);
    // The link has ended, and holds nothing any more.
    void Forget(Peer& peer);
    std::size_t QueuedBytes() const;

    std::size_t RoomCount() const;
    std::size_t LinkCount() const;

private:
    struct Member;
    struct Room;
    struct Bucket {
        double left = 0;
        std::chrono::steady_clock::time_point at;
    };

    void Remove(std::map<Peer*, std::unique_ptr<Member>>::iterator found);
    void Handle(Member& member, std::string_view text);
    void Match(Member& member);
    void Create(Member& member, const std::string& code);
    void JoinCoded(Member& member, const std::string& code);
    // Whether the member may try a code now, and the cost of a try that found nothing.
    bool MayTryCode(const Member& member);
    void FailedCode(const Member& member);
    // The same through the servers' meeting, on its own thread.
    void MatchShared(Member& member);
    void CreateShared(Member& member, const std::string& code);
    void JoinShared(Member& member, const std::string& code);
    void Post(std::function<void()> task);
    void RunMeeting();
    void YieldToOlder(const std::function<void(const std::string&)>& fault);
    void LetWaitingGo();
    static constexpr std::size_t kYieldsPerLook = 32;
    // Tells the link where its room is, and lets it go.
    void Send(Member& member, const std::string& address);
    Member* Find(Peer* peer, long long serial);
    void Resume(Peer* peer, long long serial);
    // Frames of one link that wait for the try under way; beyond them, one is dropped.
    static constexpr std::size_t kAsksInTurn = 64;
    // A room that waits for a random partner again, or no longer.
    void List(Room& room);
    void Unlist(Room& room);
    void Enter(Member& member, Room& room);
    void Depart(Member& member);
    void Relay(Member& member, const std::string& text);
    void Drop(Member& member, std::string_view op, std::string_view reason);
    void ReportDrops(Member& member);
    void TurnAway(Peer& peer, const Caller& caller, std::string_view why);
    bool MakeRoomFor(const Caller& caller);
    void NoteTurnedAway(const std::string& account, std::string_view why);
    Room& NewRoom(std::optional<std::string> code, long long id = 0);
    bool CodeOpen(const std::string& code) const;
    double Left(std::map<std::string, Bucket>& buckets, const std::string& key, const Allowance& allowance);

    const Log log_;
    const Limits limits_;
    const Clock clock_;
    mutable std::mutex mutex_;
    std::map<Peer*, std::unique_ptr<Member>> members_;
    std::map<std::string, std::size_t> linksOfAddress_;
    std::map<long long, std::unique_ptr<Room>> rooms_;
    long long nextRoom_ = 1;
    std::map<std::string, Bucket> codeTriesOfAccount_;
    std::map<std::string, Bucket> codeTriesOfAddress_;
    // Links turned away since the last line that said so.
    std::size_t turnedAway_ = 0;
    std::optional<std::chrono::steady_clock::time_point> turnedAwayReported_;

    // Apart from the rooms' lock, as links count their bytes from their own threads.
    mutable std::mutex queueMutex_;
    std::unordered_map<Peer*, std::size_t> queued_;
    std::size_t queuedTotal_ = 0;

    // The meeting of the servers, with the thread that speaks to it, so that no link waits for the database.
    std::unique_ptr<Meeting> meeting_;
    long long nextMember_ = 1;
    std::mutex tasksMutex_;
    std::condition_variable tasksMoved_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread sharer_;
};

}  // namespace backend::live
