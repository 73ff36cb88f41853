#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/analytics_manager.h"

namespace game {

class Reward;
enum class RewardType : int;

// What analytics hears of the rewards.
class AnalyticsReports {
public:
    // One resource gained or spent, named by its reward type.
    static void ResourceEvent(ResourceFlow source, RewardType rewardType, std::int64_t amount,
                              const std::string& acquisition, int itemId);
    // Reports each reward as gained or spent.
    static void RewardEvent(const std::vector<Reward>& listReward, ResourceFlow source,
                            const std::string& acquisition);
};

// The circumstances that every error report ends with.
struct ErrorContext {
    // As they are at this moment.
    static ErrorContext Now();

    template <class Fields>
    void Describe(Fields& field) {
        field("v", v);
        field("platform", platform);
        field("lan", lan);
        field("UID", UID);
        field("Nick", Nick);
        field("Scene", Scene);
        field("popup", popup);
    }

    std::string v;  // app version
    std::string platform;
    std::string lan;
    std::string UID;
    std::string Nick;
    std::string Scene;
    std::string popup;  // the front one, or "no"
};

// The report of a logged error.
struct ErrorLog {
    template <class Fields>
    void Describe(Fields& field) {
        field("log", log);
        field("con", con);
        context.Describe(field);
    }
    std::string ToJson() const;

    std::string log;  // where it happened
    std::string con;  // the message
    ErrorContext context = ErrorContext::Now();
};

// The report of an exception inside a transaction.
struct ErrorAPI {
    template <class Fields>
    void Describe(Fields& field) {
        field("className", className);
        field("functionName", functionName);
        field("errorPath", errorPath);
        context.Describe(field);
    }
    std::string ToJson() const;

    std::string className;
    std::string functionName;
    std::string errorPath;  // the exception's full text
    ErrorContext context = ErrorContext::Now();
};

}  // namespace game
