#include "engine/scene/schedule.h"

#include "engine/core/log.h"

namespace engine {
namespace {

struct Lists {
    std::vector<Handle<Component>> begin;
    std::vector<Handle<Component>> fixedTick;
    std::vector<Handle<Component>> tick;
    std::vector<Handle<Component>> lateTick;
    std::vector<Handle<Component>> doomedComponents;
    std::vector<Handle<Node>> doomedNodes;
};

Lists lists;

// Children first and later siblings first: what was set up last goes first.
void CollectForRemoval(const Node* node, std::vector<Component*>& components) {
    for (auto child = node->children().rbegin(); child != node->children().rend(); ++child) {
        CollectForRemoval(*child, components);
    }
    for (const auto& component : node->components()) {
        components.push_back(component.get());
    }
}

}  // namespace

void LogStepFailure(const Component& component, const std::exception& error) {
    LogException(component.node()->Path(), error);
}

void Schedule::Enlist(Component* component) {
    if (component->steps_ & Component::kFixedTick) {
        lists.fixedTick.emplace_back(component);
    }
    if (component->steps_ & Component::kTick) {
        lists.tick.emplace_back(component);
    }
    if (component->steps_ & Component::kLateTick) {
        lists.lateTick.emplace_back(component);
    }
}

void Schedule::QueueBegin(Component* component) {
    lists.begin.emplace_back(component);
}

void Schedule::Doom(Node* node) {
    lists.doomedNodes.emplace_back(node);
}

void Schedule::Doom(Component* component) {
    lists.doomedComponents.emplace_back(component);
}

void Schedule::RunBegin() {
    while (!lists.begin.empty()) {
        for (Component* component : std::exchange(lists.begin, {})) {
            if (component && component->running_ && !component->begun_) {
                component->begun_ = true;
                RunGuarded(*component, [&] { component->OnBegin(); });
            }
        }
    }
}

// A step reads the component and its node, scattered in memory: asking for those of the components a few
// places ahead, a link of the chain at a time, lets the loads overlap instead of waiting for each in turn. A
// component that reaches further in its fixed tick asks for that itself, once its own memory is there.
// Inlined, because the compiler drops a call to a function that only asks for memory as one that does
// nothing.
[[gnu::always_inline]] inline void Schedule::LoadAhead(const std::vector<Handle<Component>>& list, size_t i,
                                                       size_t count, bool fixedTick) {
    constexpr size_t kStride = 4;
    if (i + 2 * kStride < count) {
        list[i + 2 * kStride].LoadAhead(128);
    }
    if (i + kStride < count) {
        if (const Component* ahead = list[i + kStride].Get()) {
            __builtin_prefetch(ahead->node());
            __builtin_prefetch(reinterpret_cast<const char*>(ahead->node()) + 64);
            if (fixedTick && (ahead->steps_ & Component::kLoadsAhead)) {
                ahead->LoadAheadOfFixedTick();
            }
        }
    }
}

void Schedule::Run(std::vector<Handle<Component>>& list, void (Component::*step)(), bool fixedTick) {
    RunBegin();
    bool anyGone = false;
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        LoadAhead(list, i, count, fixedTick);
        Component* component = list[i].Get();
        if (!component) {
            anyGone = true;
        } else if (component->running_ && component->begun_) {
            RunGuarded(*component, [&] { (component->*step)(); });
        }
    }
    if (anyGone) {
        std::erase_if(list, [](const Handle<Component>& component) { return !component.Get(); });
    }
}

void Schedule::RunFixedTick() {
    Run(lists.fixedTick, &Component::FixedTick, true);
}

void Schedule::RunTick() {
    Run(lists.tick, &Component::Tick, false);
}

void Schedule::RunLateTick() {
    Run(lists.lateTick, &Component::LateTick, false);
}

void Schedule::Delete(Node* node) {
    node->SetActive(false);
    std::vector<Component*> components;
    CollectForRemoval(node, components);
    for (Component* component : components) {
        component->Remove();
    }
    // A removal step may have moved or added nodes: what is leaving now must not be left running.
    node->SetActive(false);
    std::erase(node->parent_->children_, node);
    delete node;
}

void Schedule::DeleteDoomed() {
    while (!lists.doomedNodes.empty() || !lists.doomedComponents.empty()) {
        for (Component* component : std::exchange(lists.doomedComponents, {})) {
            if (component) {
                component->Remove();
                // The node owns the component, which is gone once erased.
                Node* owner = component->node_;
                std::erase_if(owner->components_, [&](const auto& own) { return own.get() == component; });
                owner->drawRoles_ = Node::kUnknownDrawRoles;
            }
        }
        for (Node* node : std::exchange(lists.doomedNodes, {})) {
            if (node) {
                Delete(node);
            }
        }
    }
}

}  // namespace engine
