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
    std::optional<ServerData> earlier = std::exchange(RecordStore::data(), std::move(record));
    if (Guarded("repairing the record", [&] { RecordStore::data()->Check(serverTime); })) {
        return true;
    }
    RecordStore::data() = std::move(earlier);
    return false;
}

}  // namespace

std::optional<ServerData>& RecordStore::data() {
    static std::optional<ServerData> record;
    return record;
}

bool RecordStore::TryLocal() {
    return data() &&
           std::ranges::any_of(Split(AssetManager::GetConfig().local_save, '/'),
                               [](std::string_view lan) { return ParseInt(lan) == ToInt(data()->lan); });
}

void RecordStore::SwitchAccount(const std::string& userId) {
    userId_ = userId;
    data().reset();
    disowned_.clear();
    lastStored_.reset();
}

void RecordStore::Load(bool server, OnLoad callBack) {
    Enqueue([=, this] {
        Read(server,
             [=, this](const CallBack_Load& load) { Finish([&] { callBack(load); }, AnnouncementOf(load)); });
    });
}

void RecordStore::Save(bool server, int c, OnSave callBack) {
    Enqueue([=, this] {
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
            Guarded("a listener of the record", AnnouncementOf(load));
            ApplyAndSave(change, route.saveToServer, callBack);
        });
    });
}

void RecordStore::ApplyAndSave(const std::function<void()>& change, bool server, const OnChange& callBack) {
    const auto rollBack = [this, callBack, loaded = *data()](std::exception_ptr error) {
        if (!AccountChanged()) {
            data() = loaded;
        }
        Finish([&] { callBack({false, error}); }, AnnounceNothing);
    };
    try {
        change();
    } catch (const std::exception&) {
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
    queue_.push_back({userId_, std::move(start)});
    RunQueue();
}

void RecordStore::Finish(const std::function<void()>& answer, void (*announce)()) {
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
        return;
    }
    while (!busy_ && !queue_.empty()) {
        busy_ = true;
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
        if (std::optional<ServerData> local = LoadFromLocal()) {
            done({.success = local->c <= data()->c || Adopt(std::move(*local), serverTime)});
            return;
        }
    }
    services::Services::Get().backend.ReadStorage(
        this, kStorageKey, [=, this](const auto& reply) { ReadAnswered(reply, serverTime, done); });
}

void RecordStore::ReadAnswered(services::Reply<std::string> reply, DateTime serverTime, const OnLoad& done) {
    if (AccountChanged() || !(reply.ok() || reply.Is(backend::errors::kNotFound))) {
        done({.errorCode = reply.errorCode});
        return;
    }
    if (!reply.ok()) {
        lastStored_.reset();
    } else if (!disowned_.contains(reply.value)) {
        lastStored_ = std::move(reply.value);
    }

    std::optional<ServerData> winner;
    if (lastStored_ && !Guarded("reading the record", [&] { winner = ServerData::FromJson(*lastStored_); })) {
        done({});
        return;
    }
    if (std::optional<ServerData> local = LoadFromLocal(); local && (!winner || local->c > winner->c)) {
        winner = std::move(local);
    }
    // Should the device's copy have gone bad during play, memory still holds what the backend has not seen.
    if (TryLocal() && (!winner || data()->c > winner->c)) {
        winner = data();
    }
    if (winner) {
        done({.success = Adopt(std::move(*winner), serverTime)});
    } else {
        NewUser(serverTime, done);
    }
}

void RecordStore::NewUser(DateTime serverTime, const OnLoad& done) {
    ServerData record{std::string(Device::appVersion())};
    record.lan = Global::GetLanguage();
    if (!Adopt(std::move(record), serverTime)) {
        done({});
        return;
    }
    Write(/*server=*/false, 1, OnFailure::Disown,
          [done](bool saved) { done({.success = saved, .newbie = true}); });
}

void RecordStore::Write(bool server, int c, OnFailure onFailure, const std::function<void(bool)>& done) {
    std::string json;
    const auto serialise = [&] {
        data()->AddVersion(std::string(Device::appVersion()));
        data()->c += c;
        json = ServerData::ToJson(*data());
    };
    if (!data() || AccountChanged() || !Guarded("writing the record", serialise)) {
        done(false);
        return;
    }
    if (TryLocal() && !server) {
        done(SaveLocal(json));
        return;
    }
    services::Services::Get().backend.WriteStorage(this, kStorageKey, json, [=, this](const auto& status) {
        if (AccountChanged()) {
            done(status.ok());
            return;
        }
        if (status.ok()) {
            disowned_.clear();
            lastStored_ = json;
            // The backend has it, so the save stands even if the mirror cannot be written.
            SaveLocal(json);
        } else if (onFailure == OnFailure::Disown) {
            disowned_.insert(json);
        }
        done(status.ok());
    });
}

SaveFile RecordStore::filePath() const {
    return SaveFile(userId_ + "_path");
}

std::optional<ServerData> RecordStore::LoadFromLocal() const {
    const std::optional<std::string> json = filePath().Read(userId_);
    std::optional<ServerData> record;
    if (json && !Guarded("reading the local record", [&] { record = ServerData::FromJson(*json); })) {
        filePath().SetAside();
    }
    return record;
}

bool RecordStore::SaveLocal(const std::string& json) const {
    return filePath().Write(userId_, json);
}

}  // namespace game
