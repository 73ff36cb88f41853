#include "engine/scene/world.h"

#include "engine/animation/animator.h"
#include "engine/animation/tween.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/schedule.h"
#include "engine/scene/templates.h"
#include "engine/scene/timers.h"

namespace engine {
namespace {

struct SceneRequest {
    std::string name;
    bool held = false;
};

Handle<Node> scene;
std::string sceneName;
std::optional<SceneRequest> request;
// Game time that no physics step has covered yet.
double unsteppedTime = 0;

void RequestScene(std::string_view name, bool held) {
    Templates::Get(name);
    request = SceneRequest{std::string(name), held};
}

void ChangeScene(const std::string& name) {
    World::Scene()->Destroy();
    Schedule::DeleteDoomed();
    Physics::StartAfresh();
    sceneName = name;
    Guarded(name, [&] { Instantiate(name); });
    // The first picture of a scene already shows what its components fill in.
    Schedule::RunBegin();
}

}  // namespace

Node* World::Root() {
    static Node* const root = new Node("Root");  // Emptied by Clear, never destroyed.
    return root;
}

Node* World::Scene() {
    if (!scene) {
        scene = Node::Create("Scene", Root());
        scene->SetAsFirstSibling();
    }
    return scene;
}

const std::string& World::SceneName() {
    return sceneName;
}

void World::LoadScene(std::string_view name) {
    RequestScene(name, false);
}

void World::LoadSceneHeld(std::string_view name) {
    RequestScene(name, true);
}

void World::ReleaseHeldScene() {
    if (request) {
        request->held = false;
    }
}

void World::Step(float seconds) {
    Time::Advance(seconds);
    Guarded("frame start", [] { FrameBegan()(); });
    Schedule::RunBegin();

    unsteppedTime += Time::Delta();
    Time::SetInFixedStep(true);
    while (unsteppedTime >= Time::kFixedDelta) {
        unsteppedTime -= Time::kFixedDelta;
        Schedule::RunFixedTick();
        Tween::AdvanceAll(true);
        Physics::Step();
    }
    Time::SetInFixedStep(false);

    Schedule::RunTick();
    Timer::RunDue();
    Animator::AdvanceAll();
    Tween::AdvanceAll(false);
    Physics::Interpolate(static_cast<float>(unsteppedTime) / Time::kFixedDelta);
    Schedule::RunLateTick();
    Schedule::DeleteDoomed();
    if (request && !request->held) {
        ChangeScene(std::exchange(request, std::nullopt)->name);
    }
}

Signal<>& World::FrameBegan() {
    static Signal<> signal;
    return signal;
}

void World::NotifyPause(bool paused) {
    for (Component* component : Root()->AllInChildren<Component>(false)) {
        RunGuarded(*component, [&] { component->OnPause(paused); });
    }
}

void World::Clear() {
    // Removal steps may bring singletons back, hence the loop.
    while (!Root()->children().empty()) {
        Root()->DestroyChildren();
        Schedule::DeleteDoomed();
    }
    Physics::StartAfresh();
    request.reset();
    sceneName.clear();
    unsteppedTime = 0;
}

}  // namespace engine
