#include "engine/scene/element.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/popups/scene_parent.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/startup/start_preparation.h"
#include "services/services.h"

namespace game {
namespace {

// The first scene of the process. It sets up what lasts, and leaves when its animation calls EndAnimation.
class TeamLogo : public SceneParent {
public:
    void Load(const Element& element) override { Expose("EndAnimation", &TeamLogo::EndAnimation); }
    void OnCreate() override { Global::Initialize(); }
    void OnBegin() override {
        InitializePushService();
        StartPreparation::Begin();
    }

private:
    void InitializePushService() {
        services::Services::Get().push->CheckDependencies(
            this, [](const std::optional<std::string>& problem) {
                Log::Info("Push messaging: {}", problem.value_or("ready"));
            });
    }

    void EndAnimation() {
        StartPreparation::NoteFromHere();
        SceneManager::Change_Scene_Sync(SceneManager::kTitle);
    }
};
REGISTER_COMPONENT(TeamLogo);

// Reports that the app has been opened, for install attribution.
class PeerloomInit : public Component {
public:
    void OnCreate() override { AnalyticsManager::SendDesignEvent("ActivateApp", services::EventValues{}); }
};
REGISTER_COMPONENT(PeerloomInit);

}  // namespace
}  // namespace game
