#pragma once

#include "game/catalogue/player_types.h"
#include "game/player/fields.h"

namespace game {

// What the device-local records share, apart from their type.
class LocalRecord {
public:
    LocalRecord() = default;
    LocalRecord(const LocalRecord&) = default;
    LocalRecord& operator=(const LocalRecord&) = default;
    virtual ~LocalRecord() = default;

    // Prepares a record that did not exist yet.
    virtual void Init() {}
    // Repairs a record that was read from the store.
    virtual void Check() {}
    virtual void Save() {}

protected:
    static std::string AccountKey(std::string_view name);
    static void Store(const std::string& key, const std::string& json);
    static void Erase(const std::string& key);
};

// Base of the records that stay on the device, in the preferences store, and never reach the backend.
// LocalSaving reads and keeps them.
template <class Record>
class LocalData : public LocalRecord {
public:
    // Each account has its own.
    static std::string key() { return AccountKey(Record::NAME); }
    static std::string ToJson(const Record& record) { return game::ToJson(record); }
    static Record FromJson(std::string_view text) { return game::FromJson<Record>(text); }

protected:
    void Write() const { Store(Record::key(), ToJson(static_cast<const Record&>(*this))); }
};

}  // namespace game
