/*
 * Keeps the preferences in memory and writes them back to their file as a whole. The store is read
 * on first use, and setters only change memory and mark it as unsaved. Save and SaveNewChanges do
 * the writing, and Reload empties the store so that the next access reads the file again.
 */
#include "engine/platform/preferences.h"

#include "engine/platform/device.h"
#include "engine/platform/value_file.h"

namespace engine {
namespace {

struct Store {
    // Fixed when the store is loaded, so Save writes to the file that was read even if the profile
    // folder changes meanwhile.
    std::filesystem::path path = Profile::folder() / "preferences.json";
    value_file::Values values = value_file::Read(path);
    bool unsaved = false;
    bool writeFailed = false;
};

std::optional<Store> store;

Store& Loaded() {
    return store ? *store : store.emplace();
}

void MarkChanged() {
    store->unsaved = true;
    // A new change earns another attempt by SaveNewChanges after a failed write.
    store->writeFailed = false;
}

template <class T>
T Get(std::string_view key, T fallback) {
    const value_file::Values& values = Loaded().values;
    const auto found = values.find(key);
    // There is no conversion: an int read as a float gives the fallback.
    const T* value = found == values.end() ? nullptr : std::get_if<T>(&found->second);
    return value ? *value : fallback;
}

void Set(std::string_view key, value_file::Value value) {
    const auto [entry, isNew] = Loaded().values.try_emplace(std::string(key));
    // A new entry starts with a default value that may equal the one being set, so being new
    // counts as a change by itself. Setting an equal value again causes no write.
    if (isNew || entry->second != value) {
        entry->second = std::move(value);
        MarkChanged();
    }
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
    return Loaded().values.contains(key);
}

int Preferences::GetInt(std::string_view key, int fallback) {
    return Get(key, fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    return Get(key, fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return Get(key, std::string(fallback));
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    if (Loaded().values.erase(std::string(key)) > 0) {
        MarkChanged();
    }
}

bool Preferences::Save() {
    if (!store || !store->unsaved) {
        return true;
    }
    store->unsaved = !value_file::Write(store->path, store->values);
    store->writeFailed = store->unsaved;
    return !store->unsaved;
}

void Preferences::SaveNewChanges() {
    // Without this check, a disk that refuses the write would be tried again every frame.
    if (store && !store->writeFailed) {
        Save();
    }
}

void Preferences::Reload() {
    // Unsaved changes are lost, so a caller who wants them kept must call Save first.
    store.reset();
}

}  // namespace engine
