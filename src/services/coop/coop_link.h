#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace services {

// A link over which the co-op rooms are reached: frames out, frames in at the start of a frame, and word
// when it ends. The game holds one while it matches and plays together.
class CoopLink {
public:
    virtual ~CoopLink() = default;

    // Queued while connecting; dropped once closed.
    virtual void Send(const nlohmann::json& frame) = 0;
    virtual bool IsClosed() const = 0;
    // The last round trip to the server, in milliseconds; negative before the first.
    virtual double RoundTripMs() const = 0;

    // Each frame from the server, on the main thread.
    std::function<void(const nlohmann::json&)> onFrame;
    // Once, when the link ends or cannot be made.
    std::function<void(const std::string& reason)> onClosed;
};

}  // namespace services
