#include "game/player/server/record_writer.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/player/server_data.h"

namespace game {

std::optional<FileStamp> FileStamp::Of(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileStamp{
        .device = status.st_dev,
        .inode = status.st_ino,
        .size = status.st_size,
        .modified = std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec,
    };
}

RecordWriter::RecordWriter(services::Pace pace)
    : pace_(pace), worker_([this](const std::stop_token& stop) { Work(stop); }) {
    engine::World::FrameBegan().Add(this, [this] { Deliver(); });
}

RecordWriter::~RecordWriter() {
    Finish();
}

void RecordWriter::Submit(Job job, Answer answer) {
    if (pace_ == services::Pace::WhenReady) {
        waiting_.push_back(std::move(answer));
    }
    std::unique_lock lock(mutex_);
    jobs_.push_back(std::move(job));
    changed_.notify_all();
    if (pace_ == services::Pace::WhenReady) {
        return;
    }
    // A scripted run waits for the job and answers at once, so that it plays the same however slow the
    // disk is. Only this job is under way: every one before it was waited for too.
    changed_.wait(lock, [this] { return !done_.empty(); });
    Done done = std::move(done_.front());
    done_.clear();
    lock.unlock();
    engine::Guarded("storing the record", [&] { answer(done); });
}

std::vector<RecordWriter::Done> RecordWriter::Finish() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
    waiting_.clear();
    return std::exchange(done_, {});
}

void RecordWriter::Deliver() {
    std::unique_lock lock(mutex_);
    std::vector<Done> done = std::exchange(done_, {});
    lock.unlock();

    for (Done& each : done) {
        const Answer answer = std::move(waiting_.front());
        waiting_.pop_front();
        engine::Guarded("storing the record", [&] { answer(each); });
    }
}

void RecordWriter::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    // Jobs still waiting when the writer is stopped are done all the same.
    while (changed_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Done done = Run(job);
        lock.lock();
        done_.push_back(std::move(done));
        changed_.notify_all();
    }
}

RecordWriter::Done RecordWriter::Run(Job& job) {
    Done done{.forFile = job.file.has_value()};
    // Whatever goes wrong here is told on the main thread, which alone may log.
    try {
        if (job.record) {
            job.text = ServerData::ToJson(*job.record);
        }
        if (job.file) {
            done.problem = job.file->Replace(job.key, job.text);
            if (!done.problem) {
                done.stamp = FileStamp::Of(job.file->path());
            }
        }
        done.text = std::move(job.text);
    } catch (const std::exception&) {
        done.error = std::current_exception();
    }
    return done;
}

}  // namespace game
