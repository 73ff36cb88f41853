#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"
#include "game/player/server/record_writer.h"
#include "game/player/server/storage_results.h"
#include "services/backend/replies.h"

namespace engine {
class SaveFile;
}

namespace game {

class ServerData;

// Moves the player's record between memory, the backend and its copy on the device, one request at a time.
// Of two stored copies the one with the higher save counter wins. ServerManager is its public face.
//
// The main thread only copies the record: its JSON is written, and the device's copy stored, by a
// RecordWriter. A save is reported only once it is stored, and the next request starts only then, so that
// it sees the one before. The text of each stored copy is kept as well as read, so that reading it back
// costs no parsing while no one else has written it.
class RecordStore : private Tracked {
public:
    RecordStore();
    // Stores what is on its way to the disk, and still sends a save that is on its way to the backend.
    ~RecordStore() override;

    using OnLoad = std::function<void(const CallBack_Load&)>;
    using OnSave = std::function<void(const CallBack_Save&)>;
    using OnChange = std::function<void(const CallBack_Change&)>;

    // The record in memory, which exists apart from any store.
    static std::optional<ServerData>& data();
    static bool TryLocal();

    // Forgets the record. Requests made for the earlier account fail.
    void SwitchAccount(const std::string& userId);

    void Load(bool server, OnLoad callBack);
    void Save(bool server, int c, OnSave callBack);
    void Change(std::function<void()> change, StorageRoute route, OnChange callBack);

private:
    struct Request {
        std::string userId;
        std::function<void()> start;
    };
    enum class OnFailure { Keep, Disown };

    void Enqueue(std::function<void()> start);
    // Ends the running request: its caller hears first, then the event's listeners, then the next one starts.
    void Finish(const std::function<void()>& answer, void (*announce)());
    void RunQueue();
    bool AccountChanged() const { return queue_.front().userId != userId_; }

    void Read(bool server, const OnLoad& done);
    void ReadAnswered(services::Reply<std::string> reply, DateTime serverTime, const OnLoad& done);
    void NewUser(DateTime serverTime, const OnLoad& done);
    void Write(bool server, int c, OnFailure onFailure, const std::function<void(bool)>& done);
    void Send(const std::string& json, const std::shared_ptr<const ServerData>& record, OnFailure onFailure,
              const std::function<void(bool)>& done);
    void ApplyAndSave(const std::function<void()>& change, bool server, const OnChange& callBack);

    // A stored text and the record that it reads as.
    struct Stored {
        std::string json;
        std::shared_ptr<const ServerData> record;
    };
    // The device's copy as it was last read or written, which stands while the file is that version.
    struct LocalCopy {
        FileStamp stamp;
        std::shared_ptr<const ServerData> record;  // none when it was unreadable
    };

    SaveFile filePath() const;
    std::shared_ptr<const ServerData> LoadFromLocal();
    // Notes what a write of the device's copy did, and logs a failure.
    void NoteLocalCopy(const RecordWriter::Done& written, const std::shared_ptr<const ServerData>& record);
    RecordWriter& writer();

    std::string userId_;
    std::deque<Request> queue_;
    bool busy_ = false;
    bool starting_ = false;

    // A save that got no answer is reported as failed, yet may have been stored. When a read brings one of
    // those back, the text that was stored before it counts instead, so that trying again grants only once.
    std::set<std::string> disowned_;
    std::optional<Stored> lastStored_;
    std::optional<LocalCopy> local_;

    // Made on the first save, at the pace of the services then running.
    std::unique_ptr<RecordWriter> writer_;
};

}  // namespace game
