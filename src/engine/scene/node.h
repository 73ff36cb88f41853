#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

namespace engine {

// One object of the scene tree: a name, a transform, components and children. The tree owns every node and
// deletes destroyed ones at the end of the frame, so a plain pointer is good for the frame it was got in;
// keep a Handle for longer. Angles are degrees, anticlockwise; y points up.
class alignas(64) Node final : public Tracked {
public:
    ENGINE_IN_OBJECT_MEMORY

    // An empty node; without a parent it belongs to the current scene.
    static Node* Create(std::string_view name, Node* parent = nullptr);
    ~Node() override;

    // Takes effect at the end of the frame, for the whole subtree.
    void Destroy();
    void DestroyChildren();
    bool IsDestroyed() const { return destroyed_; }
    // Moves the node out of the scene, to where scene changes do not reach it.
    void KeepAcrossScenes();
    // A copy of this subtree as it is now, made from the templates it came from.
    Node* Clone(Node* parent) const;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    // The names from the top down, joined by '/'.
    std::string Path() const;
    const std::string& tag() const { return tag_; }
    bool HasTag(std::string_view tag) const { return tag_ == tag; }
    Layer layer() const { return layer_; }
    // The node's colliders end their contacts and start afresh on the new layer.
    void SetLayer(Layer layer);

    // The node's own switch.
    bool IsActiveSelf() const { return activeSelf_; }
    // Switched on together with all its ancestors.
    bool IsActive() const { return active_; }
    void SetActive(bool active);

    Node* parent() const { return parent_; }
    // The live list: copy it before doing what may add or move children.
    using Children = std::vector<Node*, ObjectAllocator<Node*>>;
    const Children& children() const { return children_; }
    // A null parent means the current scene.
    void SetParent(Node* parent, bool keepWorldTransform = false);
    bool IsInside(const Node* ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vec2 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    // A negative x mirrors.
    Vec2 localScale() const { return localScale_; }
    // Inline, as animations and bodies set them for thousands of nodes a frame.
    void SetLocalPosition(Vec2 position) {
        localPosition_ = position;
        MarkMoved(kShifted);
    }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        MarkMoved();
    }
    void SetLocalScale(Vec2 scale) {
        localScale_ = scale;
        MarkMoved();
    }
    void SetLocalScale(float scale) { SetLocalScale({scale, scale}); }
    // The same for nodes moved on several threads at once, while no thread asks for a world transform and
    // each node is moved by one thread only: the count of changes, which all nodes share, is left to Moved,
    // called once on the calling thread when all are done, with what each thread gathered.
    struct MovesApart {
        bool counted = false;
        void Add(const MovesApart& other) { counted = counted || other.counted; }
        void Moved() const {
            if (counted && ++transformEpoch_ == 0) {
                StartTransformEpochsAfresh();
            }
        }
    };
    void SetLocalPosition(Vec2 position, MovesApart& moves) {
        localPosition_ = position;
        MarkMovedApart(kShifted, moves);
    }
    void SetLocalRotation(float degrees, MovesApart& moves) {
        localRotation_ = degrees;
        MarkMovedApart(kTurned, moves);
    }
    void SetLocalScale(Vec2 scale, MovesApart& moves) {
        localScale_ = scale;
        MarkMovedApart(kTurned, moves);
    }
    // The point of the parent from which the local position counts. Layout sets it, and so never fights
    // tweens.
    Vec2 origin() const { return origin_; }
    void SetOrigin(Vec2 origin) {
        if (origin != origin_) {
            origin_ = origin;
            MarkMoved(kShifted);
        }
    }

    // Worked out when asked for, with those of the ancestors that are out of date: asking writes to them. So
    // threads may ask at once only for nodes of separate subtrees, and only once the node above those
    // subtrees has been asked, while no transform changes.
    const Affine& WorldTransform() const {
        if (checkedAt_ != transformEpoch_) {
            UpdateWorldTransform();
        }
        return world_;
    }
    Vec2 position() const { return WorldTransform().origin; }
    void SetPosition(Vec2 position);
    // The direction of the node's x axis in the world.
    float rotation() const { return WorldTransform().xAxis.Angle(); }
    void SetRotation(float degrees);
    // The product of the local scales from the top down.
    Vec2 WorldScale() const;

    // Moves the count of transform changes on to a later `epoch`, as that many changes would: for tests of
    // its going round.
    static void SkipTransformEpochsTo(uint32_t epoch) { transformEpoch_ = epoch; }

    // Where to draw: the world transform, held back to a point between the last two physics steps.
    Affine DrawTransform() const;
    Vec2 drawOffset() const { return drawOffset_; }
    void SetDrawOffset(Vec2 offset) { drawOffset_ = offset; }

    // The nearest descendant of that name, active or not. In "a/b" each name is searched below the one
    // before.
    Node* TryFind(std::string_view path) const;
    // The forms without Try throw when there is none.
    Node* Find(std::string_view path) const;
    template <class T>
    T* Find(std::string_view path) const {
        return Find(path)->Get<T>();
    }
    template <class T>
    T* TryFind(std::string_view path) const {
        const Node* found = TryFind(path);
        return found ? found->TryGet<T>() : nullptr;
    }
    // The nearest action of that name exposed on this node or above it; null when there is none.
    const Action* FindAction(std::string_view name) const;

    using Components = std::vector<std::unique_ptr<Component>, ObjectAllocator<std::unique_ptr<Component>>>;
    const Components& components() const { return components_; }
    // A note that drawing keeps of what its components are to it, as it walks every node every frame.
    // Unknown (kUnknownDrawRoles) whenever a component comes or goes.
    static constexpr uint8_t kUnknownDrawRoles = 0xFF;
    uint8_t& drawRoles() const { return drawRoles_; }
    // Drawing's note of the one component that matters to it, when only one does; kept with the roles, so
    // that the walk need not look through the components of a node that draws.
    const Component*& soleDrawn() const { return soleDrawn_; }
    // Drawing's note of the children its walk goes down to: those switched on that have something to draw
    // on or below them, in their order, so that the walk need not load the many that do not (a monster's
    // colliders and the empty holders of its effects). Drawing works it out when it is unknown
    // (kUnknownDrawnChildren), into drawnStore() or as all children; whatever may change it (a child that
    // comes, goes or moves, a component added, a node switched on or off) makes it unknown on the node's
    // parent and on up to the first that is unknown already.
    static constexpr uint32_t kUnknownDrawnChildren = 0xFFFFFFFF;
    uint32_t drawnChildCount() const { return drawnChildCount_; }
    Node* const* drawnChildren() const { return drawnChildren_; }
    Children& drawnStore() const { return drawnStore_; }
    void NoteDrawnChildren(Node* const* first, std::size_t count) const {
        drawnChildren_ = first;
        drawnChildCount_ = static_cast<uint32_t>(count);
    }

    // Adds a component that has no template: it gets no Load, and OnCreate at once (or, while its node is
    // being instantiated, with the others).
    template <class T>
    T* Add() {
        return static_cast<T*>(Attach(NewComponent<T>()));
    }
    template <class T>
    T* TryGet() const {
        for (const std::unique_ptr<Component>& component : components_) {
            if (T* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }
    template <class T>
    T* Get() const {
        T* found = TryGet<T>();
        if (!found) {
            FailMissing(typeid(T));
        }
        return found;
    }
    // On this node or the nearest ancestor that has one; null when none has.
    template <class T>
    T* FindInParents() const {
        T* found = TryGet<T>();
        return found || !parent_ ? found : parent_->FindInParents<T>();
    }
    // The first on this node or below it, active or not; null when there is none.
    template <class T>
    T* FindInChildren() const {
        T* found = TryGet<T>();
        for (size_t i = 0; !found && i < children_.size(); ++i) {
            found = children_[i]->FindInChildren<T>();
        }
        return found;
    }
    // All on this node and below it, in tree order.
    template <class T>
    std::vector<T*> AllInChildren(bool includeInactive = true) const {
        std::vector<T*> all;
        ForEachComponent(includeInactive, [&all](Component* component) {
            if (T* found = dynamic_cast<T*>(component)) {
                all.push_back(found);
            }
        });
        return all;
    }

private:
    friend class Component;
    friend class Instantiation;
    friend class Schedule;
    friend class World;

    explicit Node(std::string_view name) : name_(name) {}

    Component* Attach(Component* component);
    void ForEachComponent(bool includeInactive, const std::function<void(Component*)>& visit) const;
    [[noreturn]] void FailMissing(const std::type_info& type) const;
    void UpdateWorldTransform() const;
    // What has changed of the local transform since its matrix was made: where it stands only, or also how it
    // is turned or scaled.
    static constexpr uint8_t kShifted = 1;
    static constexpr uint8_t kTurned = 2;
    // Only a change to a node checked since the last change counts: see node.cpp.
    void MarkMoved(uint8_t how = kTurned) {
        moved_ |= how;
        if (checkedAt_ == transformEpoch_ && ++transformEpoch_ == 0) {
            StartTransformEpochsAfresh();
        }
    }
    // As MarkMoved, for MovesApart: within a run of changes that no world transform comes between, the count
    // moves on once if any node changed was checked since the last change, which is what MarkMoved comes to.
    void MarkMovedApart(uint8_t how, MovesApart& moves) {
        moved_ |= how;
        moves.counted = moves.counted || checkedAt_ == transformEpoch_;
    }
    static void StartTransformEpochsAfresh();
    static void StartTransformEpochsAfresh(Node& top);
    // What drawing walks of this node and those above it is to be worked out again. Only an ancestor of an
    // unknown node can rely on it, so the first unknown one ends the climb: those above it are unknown too,
    // or switched off, and are worked out again when they are switched on.
    void ForgetDrawnChildren() {
        for (const Node* node = this; node && node->drawnChildCount_ != kUnknownDrawnChildren;
             node = node->parent_) {
            node->drawnChildCount_ = kUnknownDrawnChildren;
        }
    }

    // Counts the changes of local transforms, as far as they matter (see MarkMoved). Moving a node costs the
    // same however many nodes lie below it, and only what is asked for is worked out again.
    static inline uint32_t transformEpoch_ = 1;
    void UpdateActive();
    void SpreadActive();
    void NotifyActive();

    // What the walks of every frame read comes first: the first cache line holds all that the draw walk reads
    // of a node, the second what working out its world transform reads when it follows its parent, so that a
    // walk over thousands of nodes loads few lines of each.
    mutable Node* const* drawnChildren_ = nullptr;
    mutable uint32_t drawnChildCount_ = kUnknownDrawnChildren;
    // The world transform holds while no local transform has changed anywhere since it was last checked.
    mutable uint32_t checkedAt_ = 0;
    Vec2 drawOffset_;
    bool activeSelf_ = true;
    bool active_ = true;
    // What of the local transform, or the parent, has changed since the world transform was worked out
    // (kShifted, kTurned).
    mutable uint8_t moved_ = kTurned;
    mutable uint8_t drawRoles_ = kUnknownDrawRoles;
    mutable const Component* soleDrawn_ = nullptr;

    alignas(64) mutable Affine world_;
    // The local transform as a matrix, worked out again only when it has moved: a node that merely follows
    // its parent multiplies by it as it is, with no turn to work out.
    mutable Affine local_;
    // When the world transform was last worked out: a child's holds only while its parent's is no newer.
    mutable uint32_t workedOutAt_ = 0;
    // The local transform as it was set, read again only when it changes (the turn fills the line).
    float localRotation_ = 0;
    Node* parent_ = nullptr;

    Vec2 origin_;
    Vec2 localPosition_;
    Vec2 localScale_{1, 1};
    Components components_;
    Layer layer_;
    bool loading_ = false;
    bool destroyed_ = false;
    const Element* element_ = nullptr;  // What it was made from, if anything.
    std::string name_;
    std::string tag_;
    // Read where the tree changes, and by drawing only where it does.
    Children children_;  // Owned.
    mutable Children drawnStore_;
};

}  // namespace engine
