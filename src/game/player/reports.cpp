/*
 * Sends resource changes to analytics and builds the JSON of error reports. A list of rewards is
 * split into one event for each, while both kinds of error report add the same snapshot of the
 * app's state, taken when the report is created.
 */
#include "game/player/reports.h"

#include "engine/platform/device.h"
#include "game/catalogue/reward_type.h"
#include "game/foundation/global.h"
#include "game/foundation/overlay.h"
#include "game/foundation/scene_manager.h"
#include "game/player/fields.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"

namespace game {

void AnalyticsReports::ResourceEvent(ResourceFlow source, RewardType rewardType, std::int64_t amount,
                                     const std::string& acquisition, int itemId) {
    AnalyticsManager::Send("resource", {{"flow", EnumName(source)},
                                        {"currency", EnumName(rewardType)},
                                        {"amount", static_cast<float>(amount)},
                                        {"itemType", acquisition},
                                        {"itemId", std::to_string(itemId)}});
}

ErrorContext ErrorContext::Now() {
    const std::optional<PopUpState> front = Overlay::Get().Front();
    return {.v = std::string(Device::appVersion()),
            .platform = "Linux",
            .lan = EnumName(Global::GetLanguage()),
            .UID = ServerManager::UserUniqueID(),
            .Nick = ServerManager::Exists() ? ServerManager::GetNickName() : "",
            .Scene = EnumName(SceneManager::sceneType()),
            .popup = front ? EnumName(*front) : "no"};
}

std::string ErrorLog::ToJson() const {
    // The qualification is needed: inside the class, a plain ToJson would find this member, which
    // takes no argument.
    return game::ToJson(*this);
}

std::string ErrorAPI::ToJson() const {
    return game::ToJson(*this);
}

void AnalyticsReports::RewardEvent(const std::vector<Reward>& listReward, ResourceFlow source,
                                   const std::string& acquisition) {
    for (const Reward& reward : listReward) {
        ResourceEvent(source, reward.rewardType, reward.count, acquisition, reward.id);
    }
}

}  // namespace game
