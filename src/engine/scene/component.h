#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;
class Element;
class Node;
struct Collision;
struct Property;

// A named operation that templates and clips can call; the text is the clip event's, or empty.
using Action = std::function<void(const std::string&)>;

// One behaviour or appearance of a node. When a template is instantiated, all its components get Load, then
// all get OnCreate (shown or not), then the running ones OnShown: each time children before their parent and
// siblings in order. Frame steps go to running components in the order of their creation.
class Component : public Tracked {
public:
    ENGINE_IN_OBJECT_MEMORY

    Node* node() const { return node_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on a node that is active with all its ancestors.
    bool IsRunning() const { return running_; }
    // Removes this component from its node at the end of the frame.
    void Destroy();

    // Reads the template's attributes, finds child nodes and exposes actions.
    virtual void Load(const Element& element) {}
    virtual void OnCreate() {}
    // The component starts running.
    virtual void OnShown() {}
    // Once, before the first frame step.
    virtual void OnBegin() {}
    virtual void FixedTick() {}
    virtual void Tick() {}
    virtual void LateTick() {}
    // Asks the processor ahead of time for what FixedTick will read besides the component and its node,
    // which the frame loop asks for itself: the objects that it reaches through its handles. It must only
    // ask, and read nothing but the component's own members.
    virtual void LoadAheadOfFixedTick() const {}
    virtual void OnHidden() {}
    virtual void OnRemove() {}
    // The app went to the background, or came back.
    virtual void OnPause(bool paused) {}
    virtual void OnLayerChanged() {}

    // Overlaps with or of a trigger, and solid hits. They reach the components on the collider's node and on
    // its body's node, whether those are running or not.
    virtual void OnContactEnter(Collider* other) {}
    virtual void OnContactExit(Collider* other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // What clips and tweens may change by name ("color", "alpha", "sprite", "fill", "radius", ...).
    // Fills `property` and returns true when this component has it.
    virtual bool FindProperty(std::string_view name, Property& property) { return false; }
    // Takes over what has changed since Load from the same kind of component, when a node is cloned.
    virtual void CopyFrom(const Component& original) {}

    // Null when nothing of that name is exposed.
    const Action* FindAction(std::string_view name) const;

protected:
    // Offers an operation to `click="Name"` attributes and clip events on this node and below. Call it in
    // Load.
    template <class Self>
    void Expose(std::string_view name, void (Self::*method)()) {
        Expose(name,
               Action([self = static_cast<Self*>(this), method](const std::string&) { (self->*method)(); }));
    }
    template <class Self>
    void Expose(std::string_view name, void (Self::*method)(const std::string&)) {
        Expose(name, Action([self = static_cast<Self*>(this), method](const std::string& text) {
                   (self->*method)(text);
               }));
    }
    void Expose(std::string_view name, std::function<void()> action);
    void Expose(std::string_view name, Action action);

private:
    friend class Instantiation;
    friend class Node;
    friend class Schedule;
    template <class T>
    friend Component* NewComponent();

    enum Steps { kFixedTick = 1, kTick = 2, kLateTick = 4, kLoadsAhead = 8 };

    void Create();
    void UpdateRunning();
    void Remove();

    Node* node_ = nullptr;
    int steps_ = 0;
    bool enabled_ = true;
    bool running_ = false;
    bool created_ = false;
    bool begun_ = false;
    bool removed_ = false;
    std::vector<std::pair<std::string, Action>> actions_;
};

// Notes which frame steps T overrides, so that the frame loop visits no component in vain, and whether it
// loads ahead.
template <class T>
Component* NewComponent() {
    using Inherited = void (Component::*)();
    Component* component = new T();
    if constexpr (!requires {
                      { &T::FixedTick } -> std::same_as<Inherited>;
                  }) {
        component->steps_ |= Component::kFixedTick;
    }
    if constexpr (!requires {
                      { &T::Tick } -> std::same_as<Inherited>;
                  }) {
        component->steps_ |= Component::kTick;
    }
    if constexpr (!requires {
                      { &T::LateTick } -> std::same_as<Inherited>;
                  }) {
        component->steps_ |= Component::kLateTick;
    }
    if constexpr (!requires {
                      { &T::LoadAheadOfFixedTick } -> std::same_as<void (Component::*)() const>;
                  }) {
        component->steps_ |= Component::kLoadsAhead;
    }
    return component;
}

using ComponentFactory = Component* (*)();
bool RegisterComponent(std::string_view name, ComponentFactory factory);

}  // namespace engine

// Makes a component available to templates under its class name. Put it in the .cpp, inside the namespace.
#define REGISTER_COMPONENT(Type) REGISTER_COMPONENT_AS(Type, #Type)
#define REGISTER_COMPONENT_AS(Type, name)                  \
    [[maybe_unused]] static const bool kRegistered##Type = \
        ::engine::RegisterComponent(name, &::engine::NewComponent<Type>)
