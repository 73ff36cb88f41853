/*
 * Puts chosen faults between a caller and another transport. The fault methods append to one
 * shared list, and Send gives a request to the first entry that matches it and has uses left, or
 * else to the inner transport. On either path the callback is wrapped, so that the count of open
 * requests falls when an answer, or the lack of one, is reported.
 */
#include "services/backend/faulty_transport.h"

#include "engine/scene/timers.h"

namespace services {

using backend::Request;

void FaultyTransport::Refuse(std::string call, backend::Error error, int times) {
    AnswerInstead(std::move(call), backend::FailureResponse(error, "refused on purpose"), times);
}

void FaultyTransport::Drop(std::string call, int times) {
    AnswerInstead(std::move(call), std::nullopt, times);
}

void FaultyTransport::LoseAnswer(std::string call, int times) {
    // The callback runs when the inner transport answers, so by then the request has had its
    // effect.
    faults_.push_back({std::move(call), times, [this](const Request& request, Done done) {
                           inner_->Send(request,
                                        [done = std::move(done)](const auto&) { done(std::nullopt); });
                       }});
}

void FaultyTransport::Delay(std::string call, float seconds, int times) {
    faults_.push_back({std::move(call), times, [this, seconds](const Request& request, Done done) {
                           // The request is copied, as the caller's reference need not live until
                           // the timer fires. It counts as in flight throughout the pause.
                           engine::Timer::After(
                               this, seconds,
                               [this, request, done = std::move(done)] { inner_->Send(request, done); },
                               engine::Clock::Real);
                       }});
}

void FaultyTransport::AnswerInstead(std::string call, std::optional<backend::Response> response, int times) {
    faults_.push_back(
        {std::move(call), times, [this, response = std::move(response)](const Request&, Done done) {
             // Waiting a frame keeps the promise of Transport that `done` never runs inside Send.
             engine::Timer::NextFrame(this, [done = std::move(done), response] { done(response); });
         }});
}

void FaultyTransport::Send(const Request& request, Done done) {
    ++inFlight_;
    if (std::ranges::count(uncounted_, request.call) == 0) {
        ++sent_;
    }
    // The count falls before `done` runs, so a callback that looks at InFlight no longer finds its
    // own request there.
    Done answered = [this, done = std::move(done)](const std::optional<backend::Response>& response) {
        --inFlight_;
        done(response);
    };
    for (Fault& fault : faults_) {
        // Used-up entries stay and are skipped. After Refuse("a", e, 1) and Drop("a", 2), the
        // first "a" is refused, the next two are dropped and the fourth passes.
        if (fault.times > 0 && (fault.call == request.call || fault.call == kEveryCall)) {
            --fault.times;
            fault.send(request, std::move(answered));
            return;
        }
    }
    inner_->Send(request, std::move(answered));
}

}  // namespace services
