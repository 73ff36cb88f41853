#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/handle.h"
#include "services/backend/transport.h"

namespace backend {
class Service;
}

namespace services {

// Runs the service inside the game's process, on a thread of its own so that no frame waits for the disk.
// The service's clock is the engine's wall clock.
class EmbeddedTransport : public Transport, private engine::Tracked {
public:
    // A damaged file is set aside and logged, and the service starts afresh.
    EmbeddedTransport(std::filesystem::path database, Pace pace);
    // Finishes the requests that were sent, so that a save made on quitting is kept.
    ~EmbeddedTransport() override;

    void Send(const backend::Request& request, Done done) override;

private:
    struct Job {
        backend::Request request;
        // The game's clock, to the millisecond.
        std::chrono::sys_time<std::chrono::milliseconds> time;
    };

    void Deliver();
    void Work(const std::stop_token& stop);
    backend::Response Handle(const Job& job);
    // A service on this transport's file, at the game's clock. Throws as the service does.
    std::unique_ptr<backend::Service> MakeService();
    std::unique_ptr<backend::Service> Open();
    std::unique_ptr<backend::Service> OpenInsteadOf(const std::string& aside, int& kept);
    void ReportFault(const std::string& message);

    const std::filesystem::path database_;
    const Pace pace_;
    // In the order of the requests, which is also the order of the answers.
    std::deque<Done> waiting_;

    // The worker's own.
    std::unique_ptr<backend::Service> service_;
    std::chrono::sys_time<std::chrono::milliseconds> now_;

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<Job> jobs_;
    std::vector<backend::Response> answers_;
    std::vector<std::string> faults_;

    std::jthread worker_;
};

}  // namespace services
