#pragma once

#include "engine/scene/node.h"

namespace engine {

// Who gets which frame step, and what is to be deleted. Only the scene tree and the frame loop use it.
class Schedule {
public:
    static void Enlist(Component* component);
    static void QueueBegin(Component* component);
    static void Doom(Node* node);
    static void Doom(Component* component);

    static void RunBegin();
    static void RunFixedTick();
    static void RunTick();
    static void RunLateTick();
    static void DeleteDoomed();

private:
    static void LoadAhead(const std::vector<Handle<Component>>& list, size_t i, size_t count, bool fixedTick);
    static void Run(std::vector<Handle<Component>>& list, void (Component::*step)(), bool fixedTick);
    static void Delete(Node* node);
};

void LogStepFailure(const Component& component, const std::exception& error);

// Runs one step of a component. A failure is logged with the node's path, and costs only that step.
template <class Step>
void RunGuarded(const Component& component, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        LogStepFailure(component, error);
    }
}

}  // namespace engine
