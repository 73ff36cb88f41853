#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "services/backend/transport.h"

namespace services {

// Passes requests on, and lets a test spoil the next ones of a call, such as "storage.write". The client
// repeats a request that gets no answer, and each repetition counts.
class FaultyTransport : public Transport, private engine::Tracked {
public:
    static constexpr int kAlways = std::numeric_limits<int>::max();
    static constexpr const char* kEveryCall = "*";

    explicit FaultyTransport(std::unique_ptr<Transport> inner) : inner_(std::move(inner)) {}

    // The request does not reach the service, and is answered with the error.
    void Refuse(std::string call, backend::Error error, int times = kAlways);
    // The request does not reach the service, and no answer comes.
    void Drop(std::string call, int times = kAlways);
    // The request takes effect, but its answer is lost.
    void LoseAnswer(std::string call, int times = kAlways);
    // The request reaches the service late.
    void Delay(std::string call, float seconds, int times = kAlways);
    void Heal() { faults_.clear(); }
    // Requests sent and not yet answered, faulty or not: what a wait on the network is waiting for.
    int InFlight() const { return inFlight_; }
    // Requests sent so far, answered or not, but for those of the calls that a client makes by itself, as
    // the chat reads new lines: what a player's action has asked for.
    std::int64_t Sent() const { return sent_; }
    void LeaveUncounted(std::string call) { uncounted_.push_back(std::move(call)); }

    void Send(const backend::Request& request, Done done) override;

private:
    struct Fault {
        std::string call;
        int times;
        std::function<void(const backend::Request&, Done)> send;
    };

    void AnswerInstead(std::string call, std::optional<backend::Response> response, int times);

    std::unique_ptr<Transport> inner_;
    std::vector<Fault> faults_;
    int inFlight_ = 0;
    std::int64_t sent_ = 0;
    std::vector<std::string> uncounted_;
};

}  // namespace services
