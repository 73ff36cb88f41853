/*
 * Caches the five device-local records and reads each from the preferences store at its first use.
 * A stored text is parsed and then checked; a missing or unreadable one gives way to a new record
 * prepared by Init. LocalRecord's helpers do the writing, under keys that carry the user's id.
 */
#include "game/player/local_saving.h"

#include "engine/platform/preferences.h"
#include "game/foundation/prelude.h"
#include "game/player/brand_new.h"
#include "game/player/etc.h"
#include "game/player/inventory.h"
#include "game/player/server/server_manager.h"
#include "game/player/tutorial.h"
#include "game/player/user_option.h"

namespace game {

namespace {

std::optional<Inventory> inventory;
std::optional<UserOption> userOption;
std::optional<BrandNew> brandNew;
std::optional<Tutorial> tutorial;
std::optional<Etc> etc;

// Keeps a damaged text under a key of its own, where no later save overwrites it.
void SetAside(const std::string& key, const char* problem) {
    std::string aside = key + ".damaged";
    while (Preferences::HasKey(aside)) {
        aside += '+';
    }
    // Copied before the original is deleted, so the text is under at least one key at every
    // moment.
    Preferences::SetString(aside, Preferences::GetString(key));
    Preferences::DeleteKey(key);
    Log::Warning("The stored record {} is unreadable ({}); it is kept as {}", key, problem, aside);
}

template <class Record>
std::optional<Record> ReadStored() {
    const std::string key = Record::key();
    if (!Preferences::HasKey(key)) {
        return std::nullopt;
    }
    try {
        return Record::FromJson(Preferences::GetString(key));
    } catch (const std::runtime_error& error) {
        SetAside(key, error.what());
        return std::nullopt;
    }
}

template <class Record>
Record& Get(std::optional<Record>& cached) {
    if (!cached) {
        std::optional<Record> record = ReadStored<Record>();
        if (record) {
            record->Check();
        } else {
            record.emplace().Init();
        }
        // Cached only after Check or Init has returned: if one of them throws, the next call
        // starts over.
        cached = std::move(record);
    }
    return *cached;
}

}  // namespace

std::string LocalRecord::AccountKey(std::string_view name) {
    // Write asks for the key at each save, so a record still cached after a change of account
    // would be stored under the new account's key. SetNull has to drop it first.
    return ServerManager::UserUniqueID() + "_" + std::string(name);
}

void LocalRecord::Store(const std::string& key, const std::string& json) {
    Preferences::SetString(key, json);
    Preferences::Save();
}

void LocalRecord::Erase(const std::string& key) {
    Preferences::DeleteKey(key);
}

Inventory& LocalSaving::GetInventory() {
    return Get(inventory);
}

UserOption& LocalSaving::GetOption() {
    return Get(userOption);
}

BrandNew& LocalSaving::GetBrandNew() {
    return Get(brandNew);
}

Tutorial& LocalSaving::GetTutorial() {
    return Get(tutorial);
}

Etc& LocalSaving::GetEtc() {
    return Get(etc);
}

void LocalSaving::SetNull() {
    inventory.reset();
    userOption.reset();
    brandNew.reset();
    tutorial.reset();
    etc.reset();
}

void LocalSaving::RemoveInventory() {
    // Only the copy in memory goes; the next GetInventory looks in the store again.
    inventory.reset();
}

}  // namespace game
