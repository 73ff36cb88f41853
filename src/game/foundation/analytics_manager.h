#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "services/event_sink.h"

namespace game {

ENGINE_ENUM(ProgressionStatus, Start = 1, Complete, Fail);
// Granted to the player, or spent.
ENGINE_ENUM(ResourceFlow, Source = 1, Sink);

// Reports what players do. Events for analytics are dropped until MyAnalytics has started it; those for
// install attribution are always sent.
class AnalyticsManager {
public:
    // An event of that kind, dropped until MyAnalytics has started the service.
    static void Send(std::string_view kind, const services::EventValues& values);
    static void SendDesignEvent(const std::string& eventName, float eventValue);
    // To install attribution.
    static void SendDesignEvent(const std::string& eventName, const services::EventValues& value);
    static void ProgressionEvent(ProgressionStatus status, const std::string& progression_01,
                                 const std::string& progression_02, const std::string& progression_03,
                                 int score);
    static void ErrorEvents(const std::string& message);
    static void AdEvents(const std::string& placement);
    // To install attribution, in US dollars.
    static void AdRevenue(const std::string& network, double revenue);

    // Tells both services whose events follow.
    static void SetUserId(const std::string& userId);
};

// Starts the analytics service, and keeps the experiment values that it hands out.
class MyAnalytics : public Component {
public:
    static bool IsInitialized() { return initialized; }
    // Read once for each key; empty when the service has none.
    static std::string GetAB(const std::string& key);

    void OnCreate() override;
    void OnBegin() override;

private:
    static inline bool initialized = false;
    static inline std::map<std::string, std::string> _dictAB;
};

}  // namespace game
