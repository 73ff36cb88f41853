#pragma once

#include <sys/stat.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/handle.h"
#include "engine/platform/save_file.h"
#include "services/backend/transport.h"

namespace game {

class ServerData;

// Which version of a file is on the disk: a write or an edit by anyone makes another.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds

    // None when there is no such file.
    static std::optional<FileStamp> Of(const std::filesystem::path& path);
    bool operator==(const FileStamp&) const = default;
};

// Turns copies of the player's record into text and stores the text on the device, on a thread of its own,
// so that no frame waits for the record's JSON or for the disk. Jobs run one at a time in the order given.
// Each one's answer comes on the main thread, at the start of a later frame, in the same order; in a
// scripted run the main thread waits for it instead.
class RecordWriter : private engine::Tracked {
public:
    struct Job {
        // Turned into text, unless `text` is given.
        std::shared_ptr<const ServerData> record;
        std::string text;
        // Where the text is stored, under `key`; without it the job only writes the text.
        std::optional<engine::SaveFile> file;
        std::string key;
    };
    struct Done {
        std::string text;
        // What was thrown while the record was written out; then nothing else holds.
        std::exception_ptr error;
        // Why the file could not be written, if it was to be and could not.
        std::optional<std::string> problem;
        // The stored file, once it is.
        std::optional<FileStamp> stamp;
        // The job, for what is left when the writer ends.
        bool forFile = false;
    };
    using Answer = std::function<void(Done&)>;

    explicit RecordWriter(services::Pace pace);
    // Finishes every job first: what was stored on quitting reaches the disk. Their answers are dropped.
    ~RecordWriter() override;

    void Submit(Job job, Answer answer);
    // Finishes every job and ends the thread. Returns what the jobs without an answer yet brought.
    std::vector<Done> Finish();

private:
    void Deliver();
    void Work(const std::stop_token& stop);
    static Done Run(Job& job);

    const services::Pace pace_;
    // In the order of the jobs, which is also the order of what they bring. Empty in a scripted run.
    std::deque<Answer> waiting_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    std::jthread worker_;
};

}  // namespace game
