#pragma once

#include <optional>
#include <string>

#include "engine/core/signal.h"

namespace services {

// A network that shows videos for a reward. It reports through its notices, on the main thread.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;

    virtual void Initialize(const std::string& sdkKey, const std::string& userId) = 0;
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsReady(const std::string& adUnitId) const = 0;
    // Uses up the loaded video, and ends with either `hidden` or `displayFailed`.
    virtual void Show(const std::string& adUnitId) = 0;

    engine::Signal<> initialized;
    engine::Signal<> loaded;
    engine::Signal<> loadFailed;
    engine::Signal<> displayFailed;
    // Watched to the end. Comes before `hidden`, or in the same frame.
    engine::Signal<> rewarded;
    engine::Signal<> hidden;
    // What the video earned, in US dollars, where the network tells.
    engine::Signal<std::optional<double>> revenuePaid;
};

}  // namespace services
