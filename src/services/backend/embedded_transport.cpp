#include "services/backend/embedded_transport.h"

#include <fmt/format.h>

#include "backend/service.h"
#include "backend/sql/salvage.h"
#include "engine/core/log.h"
#include "engine/platform/app.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace services {
namespace {

// Moves the database and its journal to a name that is still free, and returns that name.
std::string SetAside(const std::filesystem::path& database) {
    std::string aside;
    for (int number = 1; aside.empty() || std::filesystem::exists(aside); ++number) {
        aside = fmt::format("{}.damaged-{}", database.string(), number);
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (std::filesystem::exists(database.string() + suffix)) {
            std::filesystem::rename(database.string() + suffix, aside + suffix);
        }
    }
    return aside;
}

}  // namespace

EmbeddedTransport::EmbeddedTransport(std::filesystem::path database, Pace pace)
    : database_(std::move(database)),
      pace_(pace),
      worker_([this](const std::stop_token& stop) { Work(stop); }) {
    engine::World::FrameBegan().Add(this, [this] { Deliver(); });
}

EmbeddedTransport::~EmbeddedTransport() = default;

void EmbeddedTransport::Send(const backend::Request& request, Done done) {
    const std::chrono::milliseconds wall(engine::Time::WallMilliseconds());
    waiting_.push_back(std::move(done));
    const std::scoped_lock lock(mutex_);
    jobs_.push_back({request, std::chrono::sys_time<std::chrono::milliseconds>(wall)});
    changed_.notify_all();
}

void EmbeddedTransport::Deliver() {
    std::unique_lock lock(mutex_);
    if (pace_ == Pace::NextFrame) {
        changed_.wait(lock, [this] { return answers_.size() == waiting_.size(); });
    }
    const auto answers = std::exchange(answers_, {});
    const auto faults = std::exchange(faults_, {});
    lock.unlock();

    for (const std::string& fault : faults) {
        engine::Log::Error("Backend: {}", fault);
    }
    for (const backend::Response& answer : answers) {
        const Done done = std::move(waiting_.front());
        waiting_.pop_front();
        engine::Guarded("a backend answer", [&] { done(answer); });
    }
}

void EmbeddedTransport::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
        const Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        backend::Response answer = Handle(job);
        lock.lock();
        answers_.push_back(std::move(answer));
        changed_.notify_all();
        // The answer is taken at the beginning of a frame: the next begins now.
        engine::App::WakeUp();
    }
}

backend::Response EmbeddedTransport::Handle(const Job& job) {
    try {
        if (!service_) {
            service_ = Open();
        }
    } catch (const std::exception& error) {
        ReportFault(fmt::format("cannot open {}: {}", database_.string(), error.what()));
        return backend::FailureResponse(backend::errors::kUnavailable, "the database cannot be opened");
    }
    now_ = job.time;
    backend::Response answer = service_->Handle(job.request);
    // Damage found after opening is met as at opening: the file goes aside and a new one takes its place,
    // to which the game's next save brings its own copy of the record.
    if (service_->IsDamaged()) {
        service_.reset();
        const std::string aside = SetAside(database_);
        int kept = 0;
        try {
            service_ = OpenInsteadOf(aside, kept);
        } catch (const std::exception& error) {
            ReportFault(fmt::format("cannot open {}: {}", database_.string(), error.what()));
        }
        ReportFault(fmt::format("{} is damaged; the file was set aside as {}, and {} rows of it kept",
                                database_.string(), aside, kept));
    }
    return answer;
}

std::unique_ptr<backend::Service> EmbeddedTransport::MakeService() {
    return std::make_unique<backend::Service>(backend::Service::Options{
        .database = database_.string(),
        .clock = [this] { return std::chrono::floor<std::chrono::seconds>(now_); },
        .reportFault = [this](const std::string& message) { ReportFault(message); },
        .preciseClock = [this] { return now_; },
    });
}

std::unique_ptr<backend::Service> EmbeddedTransport::Open() {
    try {
        return MakeService();
    } catch (const backend::DamagedDatabase& damage) {
        const std::string aside = SetAside(database_);
        int kept = 0;
        auto service = OpenInsteadOf(aside, kept);
        ReportFault(fmt::format("{}; the file was set aside as {}, and {} rows of it kept", damage.what(),
                                aside, kept));
        return service;
    }
}

// The new file starts with what can still be read of the damaged one: the player's account with its
// nickname, and the mail that the game sent itself. The record comes from the device's own copy.
std::unique_ptr<backend::Service> EmbeddedTransport::OpenInsteadOf(const std::string& aside, int& kept) {
    auto service = MakeService();
    kept = backend::Salvage(aside, database_.string());
    return service;
}

void EmbeddedTransport::ReportFault(const std::string& message) {
    const std::scoped_lock lock(mutex_);
    faults_.push_back(message);
}

}  // namespace services
