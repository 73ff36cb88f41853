#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace backend::live {

class Rooms;

// Ends the links whose sessions have ended: signed out, signed in again elsewhere, blocked or withdrawn.
// It asks the database about every linked session twice a second, on a thread of its own, so that a revoked
// token stops relaying within a second, whichever server it was revoked through.
class SessionWatch {
public:
    using Log = std::function<void(const std::string&)>;
    // Of the sessions given, those that may still act. Throws when it cannot tell.
    using StillActive = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

    SessionWatch(Rooms& rooms, StillActive stillActive, Log log,
                 std::chrono::milliseconds every = std::chrono::milliseconds(500));
    // Returns once a look under way is over.
    ~SessionWatch();

    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace backend::live
