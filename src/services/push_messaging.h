#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.h"

namespace services {

class DeviceSecrets;

// The device's end of push notifications. It answers on the main thread, in a later frame.
class PushMessaging {
public:
    // Given nothing when the service is ready, else what stands in its way.
    using OnChecked = std::function<void(const std::optional<std::string>& problem)>;
    using OnToken = std::function<void(const std::optional<std::string>& token)>;

    virtual ~PushMessaging() = default;

    virtual void CheckDependencies(const engine::Tracked* owner, OnChecked done) = 0;
    virtual void RequestToken(const engine::Tracked* owner, OnToken done) = 0;
};

// Gives the device a lasting random token to register. A desktop has no channel to deliver anything on.
class LocalPushMessaging : public PushMessaging {
public:
    explicit LocalPushMessaging(const DeviceSecrets& secrets) : secrets_(secrets) {}

    void CheckDependencies(const engine::Tracked* owner, OnChecked done) override;
    void RequestToken(const engine::Tracked* owner, OnToken done) override;

private:
    const DeviceSecrets& secrets_;
};

}  // namespace services
