#include "engine/scene/world.h"

#include <chrono>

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
World::Steps lastSteps;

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

void World::Step(float seconds, float mostSteps) {
    Time::Advance(seconds);
    Guarded("frame start", [] { FrameBegan()(); });
    Schedule::RunBegin();

    // A frame may cover at most the game time of `mostSteps` physics steps: the game plays slower while the
    // machine cannot keep up, rather than falling further behind with every slow frame. Between steps the
    // bodies are shown where they would be, so even a frame that takes none moves on.
    Time::ShortenTo(mostSteps * Time::kFixedDelta);
    unsteppedTime += Time::Delta();
    const auto started = std::chrono::steady_clock::now();
    int steps = 0;
    Time::SetInFixedStep(true);
    for (; unsteppedTime >= Time::kFixedDelta; ++steps) {
        unsteppedTime -= Time::kFixedDelta;
        Schedule::RunFixedTick();
        Tween::AdvanceAll(true);
        Physics::Step();
    }
    Time::SetInFixedStep(false);
    lastSteps = {steps, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};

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

const World::Steps& World::LastSteps() {
    return lastSteps;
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
