/*
 * Loads, changes and saves the player's record, held once in memory and copied to the backend, to
 * a file on the device, or both. Requests wait in a queue and run one at a time; each ends in
 * Finish, which answers the caller, announces the result and starts the next. A read compares the
 * copies by their counter c and adopts the highest, and a write raises c before sending. Answers
 * can arrive after SwitchAccount, so steps that resume later test AccountChanged before touching
 * the record or what is remembered about it.
 */
#include "game/player/server/record_store.h"

#include "engine/core/strings.h"
#include "engine/platform/device.h"
#include "engine/platform/save_file.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "services/services.h"

namespace game {
namespace {

constexpr const char* kStorageKey = "Data";

void AnnounceSaved() {
    EventManager::Invoke_Event<UEventType::ServerDataSaved>();
}

void AnnounceLoaded() {
    EventManager::Invoke_Event<UEventType::ServerDataLoaded>();
}

// Lets callers run whatever AnnouncementOf returns without testing for null.
void AnnounceNothing() {}

// A new record is announced as saved, not as loaded.
auto AnnouncementOf(const CallBack_Load& load) {
    if (!load.success) {
        return AnnounceNothing;
    }
    return load.newbie ? AnnounceSaved : AnnounceLoaded;
}

// Makes it the record in memory and repairs it. If that fails, the earlier record stays.
bool Adopt(ServerData record, DateTime serverTime) {
    // Check works on the record in place, so the new one has to be installed before it can be
    // repaired.
    std::optional<ServerData> earlier = std::exchange(RecordStore::data(), std::move(record));
    if (Guarded("repairing the record", [&] { RecordStore::data()->Check(serverTime); })) {
        return true;
    }
    RecordStore::data() = std::move(earlier);
    return false;
}

}  // namespace

RecordStore::RecordStore() = default;

RecordStore::~RecordStore() {
    // Tests the pointer instead of calling writer(), which would create a writer only to end it.
    if (!writer_) {
        return;
    }
    // Its answer comes to no one: what was sent before quitting is kept, and the next start reads it.
    for (const RecordWriter::Done& written : writer_->Finish()) {
        // Work meant for a file needs nothing more; text prepared for the backend has not been
        // sent yet, so it goes out now.
        if (!written.forFile && !written.error) {
            Guarded("sending the last save", [&] {
                services::Services::Get().backend.WriteStorage(this, kStorageKey, written.text,
                                                               [](const auto&) {});
            });
        }
    }
}

std::optional<ServerData>& RecordStore::data() {
    // Static, so every store shares the one record; it is empty until a record is adopted and
    // again after an account switch.
    static std::optional<ServerData> record;
    return record;
}

bool RecordStore::TryLocal() {
    // The setting lists language numbers: with "0/3" a record whose language is 3 may stay on the
    // device. Without a record there is no language to look up, so the answer is no.
    return data() &&
           std::ranges::any_of(Split(AssetManager::GetConfig().local_save, '/'),
                               [](std::string_view lan) { return ParseInt(lan) == ToInt(data()->lan); });
}

void RecordStore::SwitchAccount(const std::string& userId) {
    userId_ = userId;
    // What is remembered about the old account goes, but the queue stays, so waiting requests
    // still reach their callbacks.
    data().reset();
    disowned_.clear();
    lastStored_.reset();
    local_.reset();
}

void RecordStore::Load(bool server, OnLoad callBack) {
    Enqueue([=, this] {
        Read(server,
             [=, this](const CallBack_Load& load) { Finish([&] { callBack(load); }, AnnouncementOf(load)); });
    });
}

void RecordStore::Save(bool server, int c, OnSave callBack) {
    Enqueue([=, this] {
        // With Keep, a failed save leaves the changes and the raised counter in memory, where a
        // later save picks them up.
        Write(server, c, OnFailure::Keep, [=, this](bool saved) {
            Finish([&] { callBack({saved}); }, saved ? AnnounceSaved : AnnounceNothing);
        });
    });
}

void RecordStore::Change(std::function<void()> change, StorageRoute route, OnChange callBack) {
    Enqueue([this, change = std::move(change), route, callBack = std::move(callBack)] {
        Read(route.loadFromServer, [=, this](const CallBack_Load& load) {
            if (!load.success) {
                Finish([&] { callBack({}); }, AnnounceNothing);
                return;
            }
            // Announced before the change is applied, so listeners see the record as it was
            // loaded; a listener that throws does not stop the change.
            Guarded("a listener of the record", AnnouncementOf(load));
            ApplyAndSave(change, route.saveToServer, callBack);
        });
    });
}

void RecordStore::ApplyAndSave(const std::function<void()>& change, bool server, const OnChange& callBack) {
    // The copy is taken when the lambda is made, before change() runs, so a rollback also undoes a
    // half-made change and the raised counter.
    const auto rollBack = [this, callBack, loaded = *data()](std::exception_ptr error) {
        // After an account switch the record in memory is no longer the one that was copied, so it
        // is left alone.
        if (!AccountChanged()) {
            data() = loaded;
        }
        Finish([&] { callBack({false, error}); }, AnnounceNothing);
    };
    try {
        change();
    } catch (const std::exception&) {
        // The caller gets the exception here, but a null one when saving failed, which tells the
        // two failures apart.
        rollBack(std::current_exception());
        return;
    }
    Write(server, 1, OnFailure::Disown, [this, callBack, rollBack](bool saved) {
        if (saved) {
            Finish([&] { callBack({true}); }, AnnounceSaved);
        } else {
            rollBack(nullptr);
        }
    });
}

void RecordStore::Enqueue(std::function<void()> start) {
    // The account is stored with the request, so that one begun under an earlier account can be
    // recognised.
    queue_.push_back({userId_, std::move(start)});
    RunQueue();
}

void RecordStore::Finish(const std::function<void()>& answer, void (*announce)()) {
    // The request is still at the front and marked busy while these run, so a request made from a
    // callback waits its turn.
    Guarded("a callback of the record", answer);
    Guarded("a listener of the record", announce);
    queue_.pop_front();
    busy_ = false;
    RunQueue();
}

void RecordStore::RunQueue() {
    // Requests that stay on the device finish while they start; looping keeps a long run of them off the
    // stack.
    if (std::exchange(starting_, true)) {
        // An outer call is already looping and will take the next request itself.
        return;
    }
    // A request still waiting for its answer keeps busy_ set, which ends the loop; Finish starts
    // it again.
    while (!busy_ && !queue_.empty()) {
        busy_ = true;
        // Moved out first because the request may finish inside start() and remove its queue
        // entry, which would destroy the function while it runs.
        const std::function<void()> start = std::move(queue_.front().start);
        start();
    }
    starting_ = false;
}

void RecordStore::Read(bool server, const OnLoad& done) {
    if (AccountChanged()) {
        done({});
        return;
    }
    const DateTime serverTime = ServerManager::GetServerTime();
    if (!server && TryLocal()) {
        if (const std::shared_ptr<const ServerData> local = LoadFromLocal()) {
            // Memory stays when it is at least as new as the file: with c 12 in memory, a file at
            // 12 changes nothing and one at 14 is adopted.
            done({.success = local->c <= data()->c || Adopt(*local, serverTime)});
            return;
        }
    }
    services::Services::Get().backend.ReadStorage(
        this, kStorageKey, [=, this](const auto& reply) { ReadAnswered(reply, serverTime, done); });
}

void RecordStore::ReadAnswered(services::Reply<std::string> reply, DateTime serverTime, const OnLoad& done) {
    // A missing record is a valid answer that may lead to a new user; any other error ends the
    // read, so a failed connection cannot start a new record.
    if (AccountChanged() || !(reply.ok() || reply.Is(backend::errors::kNotFound))) {
        done({.errorCode = reply.errorCode});
        return;
    }
    if (!reply.ok()) {
        lastStored_.reset();
    } else if (!disowned_.contains(reply.value) && (!lastStored_ || lastStored_->json != reply.value)) {
        // Text of a disowned save is ignored, and the last accepted text stays in use. New text is
        // kept unparsed, with a null record, until the step below.
        lastStored_ = {std::move(reply.value), nullptr};
    }

    // The text that this device stored last reads as the record it stored, without parsing.
    if (lastStored_ && !lastStored_->record && !Guarded("reading the record", [&] {
            lastStored_->record = std::make_shared<const ServerData>(ServerData::FromJson(lastStored_->json));
        })) {
        // Text that cannot be parsed fails the load instead of counting as no record, which could
        // lead to a new user.
        done({});
        return;
    }
    // The backend's copy comes first, and another replaces it only with a higher c. With the
    // backend at 10 and both file and memory at 12, the file wins, since memory is not higher than
    // the file.
    const ServerData* winner = lastStored_ ? lastStored_->record.get() : nullptr;
    const std::shared_ptr<const ServerData> local = LoadFromLocal();
    if (local && (!winner || local->c > winner->c)) {
        winner = local.get();
    }
    // Should the device's copy have gone bad during play, memory still holds what the backend has not seen.
    if (TryLocal() && (!winner || data()->c > winner->c)) {
        winner = &*data();
    }
    if (winner) {
        // Adopt takes its argument by value, so the copy is complete before data() is exchanged,
        // even when the winner is data() itself.
        done({.success = Adopt(*winner, serverTime)});
    } else {
        NewUser(serverTime, done);
    }
}

void RecordStore::NewUser(DateTime serverTime, const OnLoad& done) {
    ServerData record{std::string(Device::appVersion())};
    // Set before the write below, because TryLocal uses the record's language to decide whether
    // the save may stay on the device.
    record.lan = Global::GetLanguage();
    if (!Adopt(std::move(record), serverTime)) {
        done({});
        return;
    }
    Write(/*server=*/false, 1, OnFailure::Disown,
          [done](bool saved) { done({.success = saved, .newbie = true}); });
}

void RecordStore::Write(bool server, int c, OnFailure onFailure, const std::function<void(bool)>& done) {
    const auto count = [&] {
        data()->AddVersion(std::string(Device::appVersion()));
        data()->c += c;
    };
    // The order matters: count uses data(), so it must run only once a record is known to exist
    // and to belong to this request's account.
    if (!data() || AccountChanged() || !Guarded("writing the record", count)) {
        done(false);
        return;
    }
    // What is sent is the record as it is now; later changes in memory are no part of this save.
    auto record = std::make_shared<const ServerData>(*data());
    RecordWriter::Job job{.record = record};
    // Asking for no server is not enough: unless TryLocal allows it, the save goes to the backend
    // all the same.
    const bool local = TryLocal() && !server;
    if (local) {
        // With a file the writer stores the record there; without one its text comes back to be
        // sent. The key must be the user id, which LoadFromLocal reads with.
        job.file = filePath();
        job.key = userId_;
    }
    writer().Submit(std::move(job), [=, this](const RecordWriter::Done& written) {
        if (written.error) {
            // Rethrown inside Guarded, so a failure from the writer is handled like one thrown
            // here.
            Guarded("writing the record", [&] { std::rethrow_exception(written.error); });
            done(false);
        } else if (local) {
            NoteLocalCopy(written, record);
            // This file is the save itself, so a problem with it fails the request, unlike the
            // mirror written after a backend save.
            done(!written.problem);
        } else if (AccountChanged()) {
            done(false);
        } else {
            Send(written.text, record, onFailure, done);
        }
    });
}

void RecordStore::Send(const std::string& json, const std::shared_ptr<const ServerData>& record,
                       OnFailure onFailure, const std::function<void(bool)>& done) {
    services::Services::Get().backend.WriteStorage(this, kStorageKey, json, [=, this](const auto& status) {
        if (AccountChanged()) {
            // The caller still learns how the save went, but the notes and the file path now
            // belong to another account and must not be touched.
            done(status.ok());
            return;
        }
        if (!status.ok()) {
            if (onFailure == OnFailure::Disown) {
                // A save reported as failed may still have reached the backend. If c went from 7
                // to 8 and was rolled back, a later read of this text must not bring the undone
                // change back.
                disowned_.insert(json);
            }
            done(false);
            return;
        }
        // The backend's record is now this text, so texts of earlier failed saves need no
        // watching.
        disowned_.clear();
        lastStored_ = {json, record};
        // The backend has it, so the save stands even if the mirror cannot be written.
        writer().Submit({.text = json, .file = filePath(), .key = userId_},
                        [=, this](const RecordWriter::Done& mirrored) {
                            NoteLocalCopy(mirrored, record);
                            done(true);
                        });
    });
}

SaveFile RecordStore::filePath() const {
    // Depends on the current user, so a caller that resumes later has to test AccountChanged
    // first.
    return SaveFile(userId_ + "_path");
}

std::shared_ptr<const ServerData> RecordStore::LoadFromLocal() {
    const SaveFile file = filePath();
    const std::optional<FileStamp> stamp = FileStamp::Of(file.path());
    if (!stamp) {
        return nullptr;
    }
    // An unchanged stamp means the file is as it was when last read or written, so the remembered
    // record serves without reading it.
    if (local_ && local_->stamp == *stamp) {
        return local_->record;
    }
    std::shared_ptr<const ServerData> record;
    const std::optional<std::string> json = file.Read(userId_);
    if (json && !Guarded("reading the local record",
                         [&] { record = std::make_shared<const ServerData>(ServerData::FromJson(*json)); })) {
        // Moved out of the way, so that a file that cannot be parsed is not tried at each load.
        file.SetAside();
    }
    // A file that was set aside is read again, and found absent.
    if (const std::optional<FileStamp> now = FileStamp::Of(file.path()); now == stamp) {
        // Remembered only if the file did not change during the read. A file that gave no text is
        // remembered as a null record until its stamp changes.
        local_ = {*now, record};
    }
    return record;
}

void RecordStore::NoteLocalCopy(const RecordWriter::Done& written,
                                const std::shared_ptr<const ServerData>& record) {
    // Problems are reported even after an account switch; only the remembered copy below depends
    // on the account.
    if (written.error) {
        Guarded("storing the record", [&] { std::rethrow_exception(written.error); });
    } else if (written.problem) {
        Log::Error("{}", *written.problem);
    }
    if (AccountChanged()) {
        return;
    }
    if (written.stamp) {
        local_ = {*written.stamp, record};
    } else {
        // Without a stamp the file's state is unknown, so the next load has to look at it again.
        local_.reset();
    }
}

RecordWriter& RecordStore::writer() {
    // Created on first use, so a store that never writes has no writer to finish.
    if (!writer_) {
        writer_ = std::make_unique<RecordWriter>(services::Services::Get().pace());
    }
    return *writer_;
}

}  // namespace game
