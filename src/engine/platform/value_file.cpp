/*
 * Turns a flat map of named ints, floats and strings into a JSON file and back. Reading judges the
 * file as a whole and moves one it cannot accept out of the way. Writing goes to a temporary file
 * beside the target, which takes the target's name only once its bytes are synced, so a crash
 * leaves either the old contents or the new.
 */
#include "engine/platform/value_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine::value_file {
namespace {

namespace fs = std::filesystem;

// An open file descriptor, whose failures throw.
class Descriptor {
public:
    Descriptor(const fs::path& path, int flags)
        : number_(open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR)) {
        // When this throws, the destructor does not run, so close() never gets a failed
        // descriptor.
        Check(number_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(number_); }

    void Write(std::string_view bytes) const {
        // write() may take only part of the bytes, say 4096 of 10000; the loop then goes on with
        // the other 5904.
        while (!bytes.empty()) {
            const ssize_t written = write(number_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) {
                continue;
            }
            Check(written);
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    void Sync() const { Check(fsync(number_)); }

private:
    static void Check(ssize_t result) {
        if (result < 0) {
            throw std::system_error(errno, std::generic_category());
        }
    }

    int number_;
};

std::optional<Values> Parse(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // With exceptions off, bad or empty text gives a discarded value, which is not an object
    // either.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) {
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number_integer()) {
            // is_number() holds for integers too, so they are picked out first: 3 comes back as an
            // int, 3.0 as a float.
            values[key] = value.get<int>();
        } else if (value.is_number()) {
            values[key] = value.get<float>();
        } else if (!value.is_null()) {  // Null is how JSON writes a float that is not finite.
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace

Values Read(const fs::path& path) {
    if (std::error_code error; !fs::exists(path, error)) {
        return {};
    }
    std::optional<Values> values = Parse(path);
    if (!values) {
        SetAside(path);
    }
    return std::move(values).value_or(Values());
}

bool Write(const fs::path& path, const Values& values) {
    const std::optional<std::string> problem = TryWrite(path, values);
    if (problem) {
        Log::Error("{}", *problem);
    }
    return !problem;
}

std::optional<std::string> TryWrite(const fs::path& path, const Values& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        json[key] = std::visit([](const auto& plain) { return nlohmann::json(plain); }, value);
    }
    // Two games on one profile must not write into each other's temporary file.
    const fs::path temporary = fmt::format("{}.{}.new", path.string(), getpid());
    try {
        fs::create_directories(path.parent_path());
        const Descriptor file(temporary, O_WRONLY | O_CREAT | O_TRUNC);
        // Invalid UTF-8 is replaced, as dump() would otherwise throw an exception that is no
        // std::system_error and would pass the catch below.
        file.Write(json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
        // Renamed before this sync, the file could turn out empty after a power cut.
        file.Sync();
        fs::rename(temporary, path);
        // The new name is an entry in the directory, which needs a sync of its own.
        Descriptor(path.parent_path(), O_RDONLY | O_DIRECTORY).Sync();
        return std::nullopt;
    } catch (const std::system_error& error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fmt::format("cannot write {}: {}", path.string(), error.what());
    }
}

void SetAside(const fs::path& path) {
    std::error_code error;
    fs::path aside;
    // Finds the first free number, as the rename would replace an earlier copy: with damaged-1 and
    // damaged-2 present it takes 3.
    for (int number = 1; aside.empty() || fs::exists(aside, error); ++number) {
        aside = fmt::format("{}.damaged-{}", path.string(), number);
    }
    fs::rename(path, aside, error);
    if (error) {
        Log::Error("{} is damaged and cannot be set aside: {}", path.string(), error.message());
    } else {
        Log::Warning("{} is damaged; it is kept as {}", path.string(), aside.filename().string());
    }
}

}  // namespace engine::value_file
