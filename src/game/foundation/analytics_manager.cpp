/*
 * Routes game events to two services. What goes through Send reaches analytics only once
 * MyAnalytics::OnBegin has set `initialized`, while the SendDesignEvent overload that takes
 * EventValues goes straight to attribution. MyAnalytics also caches the experiment values of the
 * settings for GetAB.
 */
#include "game/foundation/analytics_manager.h"

#include "services/services.h"

namespace game {
namespace {

using services::Services;

}  // namespace

void AnalyticsManager::Send(std::string_view kind, const services::EventValues& values) {
    if (MyAnalytics::IsInitialized()) {
        Services::Get().analytics->Record(kind, values);
    }
}

void AnalyticsManager::SendDesignEvent(const std::string& eventName, float eventValue) {
    Send("design", {{"name", eventName}, {"value", eventValue}});
}

// Unlike the overload with a number, this one bypasses Send, so it neither depends on
// `initialized` nor reaches analytics.
void AnalyticsManager::SendDesignEvent(const std::string& eventName, const services::EventValues& value) {
    Services::Get().attribution->Record(eventName, value);
}

void AnalyticsManager::ProgressionEvent(ProgressionStatus status, const std::string& progression_01,
                                        const std::string& progression_02, const std::string& progression_03,
                                        int score) {
    Send("progression", {{"status", EnumName(status)},
                         {"progression_01", progression_01},
                         {"progression_02", progression_02},
                         {"progression_03", progression_03},
                         {"score", score}});
}

void AnalyticsManager::ErrorEvents(const std::string& message) {
    Send("error", {{"severity", "Error"}, {"message", message}});
}

void AnalyticsManager::AdEvents(const std::string& placement) {
    Send("ad",
         {{"action", "Show"}, {"type", "RewardedVideo"}, {"network", "brevanto"}, {"placement", placement}});
}

void AnalyticsManager::AdRevenue(const std::string& network, double revenue) {
    // The list of pairs selects the EventValues overload, so revenue is reported even before
    // analytics has started.
    SendDesignEvent("AdRevenue", {{"network", network}, {"currency", "USD"}, {"revenue", revenue}});
}

void AnalyticsManager::SetUserId(const std::string& userId) {
    // Neither call waits for `initialized`, so the id can be set before the first analytics event
    // is let through.
    Services::Get().analytics->SetUserId(userId);
    Services::Get().attribution->SetUserId(userId);
}

REGISTER_COMPONENT(MyAnalytics);

void MyAnalytics::OnCreate() {
    // The map is static and outlives the component; clearing it makes GetAB read the settings
    // afresh.
    _dictAB.clear();
}

void MyAnalytics::OnBegin() {
    initialized = true;
}

std::string MyAnalytics::GetAB(const std::string& key) {
    const auto& experiments = Services::Get().settings.experiments;
    // try_emplace keeps the first value stored for a key, even an empty one, so a later change of
    // the settings shows only after OnCreate has cleared the map.
    return _dictAB.try_emplace(key, experiments.contains(key) ? experiments.at(key) : "").first->second;
}

}  // namespace game
