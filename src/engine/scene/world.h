#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

namespace engine {

// The scene tree and the frame that steps it. Nothing here needs a window.
class World {
public:
    // The top of the tree. Its first child holds the current scene; the others outlive scene changes.
    static Node* Root();
    // The parent of everything that goes with the current scene.
    static Node* Scene();
    static const std::string& SceneName();

    // At the end of the frame, destroys the current scene and instantiates the template of that name.
    // Throws at once when there is no such template.
    static void LoadScene(std::string_view name);
    // Prepares a scene but keeps the current one until ReleaseHeldScene. A later load replaces the request.
    static void LoadSceneHeld(std::string_view name);
    static void ReleaseHeldScene();

    // One frame: OnBegin of new components; the physics steps that are due (FixedTick, then bodies move, then
    // contacts); Tick; timers; clips; tweens; LateTick; destruction; the scene change. A callback that throws
    // is logged and the frame goes on. The frame's game time is cut to that of `mostSteps` physics steps at
    // most, so it takes no more than that many, rounded up: the game's clock slows while the frame loop is
    // behind.
    static void Step(float seconds, float mostSteps = std::numeric_limits<float>::infinity());
    // The physics steps of the last frame, and their time on the steady clock with their fixed ticks.
    struct Steps {
        int count = 0;
        double seconds = 0;
    };
    static const Steps& LastSteps();
    // Fires at the start of every Step, for what must be pumped once a frame.
    static Signal<>& FrameBegan();
    // Tells every component that the app went to the background or came back.
    static void NotifyPause(bool paused);
    // Destroys every node now, as the app quits or a test ends.
    static void Clear();

    // The first active one in the tree; null when there is none.
    template <class T>
    static T* FindComponent() {
        const std::vector<T*> all = Root()->AllInChildren<T>(false);
        return all.empty() ? nullptr : all.front();
    }
};

}  // namespace engine
