#include "engine/scene/node.h"

#include <cxxabi.h>

#include "engine/core/log.h"
#include "engine/scene/schedule.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Node* FindNearest(const Node* top, std::string_view name) {
    std::vector<const Node*> queue{top};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (Node* child : queue[i]->children()) {
            if (child->IsDestroyed()) {
                continue;
            }
            if (child->name() == name) {
                return child;
            }
            queue.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace

Node* Node::Create(std::string_view name, Node* parent) {
    parent = parent ? parent : World::Scene();
    auto* node = new Node(name);
    node->parent_ = parent;
    node->active_ = parent->active_;
    node->loading_ = parent->loading_;
    parent->children_.push_back(node);
    parent->ForgetDrawnChildren();
    return node;
}

Node::~Node() {
    EndLifetime();
    // Whoever deletes a node has taken it out of its parent's children.
    if (parent_) {
        parent_->ForgetDrawnChildren();
    }
    for (const Node* child : children_) {
        delete child;
    }
}

void Node::Destroy() {
    if (!std::exchange(destroyed_, true)) {
        Schedule::Doom(this);
    }
}

void Node::DestroyChildren() {
    for (Node* child : children_) {
        child->Destroy();
    }
}

void Node::KeepAcrossScenes() {
    SetParent(World::Root(), true);
}

std::string Node::Path() const {
    return parent_ && parent_->parent_ ? parent_->Path() + "/" + name_ : name_;
}

void Node::SetLayer(Layer layer) {
    if (std::exchange(layer_, layer) == layer) {
        return;
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->OnLayerChanged();
    }
}

void Node::SetActive(bool active) {
    activeSelf_ = active;
    UpdateActive();
}

// All flags change before any component hears of it, so each sees the subtree in its final state.
void Node::UpdateActive() {
    if (active_ != (activeSelf_ && (!parent_ || parent_->active_))) {
        SpreadActive();
        if (parent_) {
            parent_->ForgetDrawnChildren();
        }
        NotifyActive();
    }
}

// Drawing's notes below go too: a node switched on may have been left unknown while it was off.
void Node::SpreadActive() {
    active_ = activeSelf_ && (!parent_ || parent_->active_);
    drawnChildCount_ = kUnknownDrawnChildren;
    for (Node* child : children_) {
        if (child->activeSelf_) {
            child->SpreadActive();
        }
    }
}

void Node::NotifyActive() {
    for (Node* child : std::vector(children_)) {
        child->NotifyActive();
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        components_[i]->UpdateRunning();
    }
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    parent = parent ? parent : World::Scene();
    if (parent == parent_) {
        return;
    }
    if (parent->IsInside(this)) {
        Fail("{} cannot be put inside itself", Path());
    }
    if (keepWorldTransform) {
        const Affine local = parent->WorldTransform().Inverse() * WorldTransform();
        const float mirror = Cross(local.xAxis, local.yAxis) < 0 ? -1 : 1;
        localPosition_ = local.origin - origin_;
        localScale_ = {local.xAxis.Length() * mirror, local.yAxis.Length()};
        localRotation_ = (local.xAxis * mirror).Angle();
    }
    std::erase(parent_->children_, this);
    parent_->ForgetDrawnChildren();
    parent_ = parent;
    parent->children_.push_back(this);
    parent->ForgetDrawnChildren();
    MarkMoved();
    UpdateActive();
}

bool Node::IsInside(const Node* ancestor) const {
    return this == ancestor || (parent_ && parent_->IsInside(ancestor));
}

int Node::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(parent_->children_, this) - parent_->children_.begin());
}

void Node::SetSiblingIndex(int index) {
    Children& siblings = parent_->children_;
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
    parent_->ForgetDrawnChildren();
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

void Node::SetPosition(Vec2 position) {
    SetLocalPosition(parent_->WorldTransform().Inverse() * position - origin_);
}

void Node::SetRotation(float degrees) {
    const Vec2 axis = parent_->WorldTransform().Inverse().Direction(Vec2::FromAngle(degrees));
    SetLocalRotation((localScale_.x < 0 ? -axis : axis).Angle());
}

Vec2 Node::WorldScale() const {
    return parent_ ? Scaled(parent_->WorldScale(), localScale_) : localScale_;
}

Affine Node::DrawTransform() const {
    Affine transform = WorldTransform();
    for (const Node* node = this; node; node = node->parent_) {
        transform.origin += node->drawOffset_;
    }
    return transform;
}

// Within one epoch a node is worked out at most once, after its parent, so a parent worked out later than a
// child was worked out for a later epoch, after a change that the child has not seen.
void Node::UpdateWorldTransform() const {
    if (parent_) {
        parent_->WorldTransform();
    }
    if (moved_ || (parent_ && parent_->workedOutAt_ > workedOutAt_)) {
        // Whatever changes the local transform marks the node moved, so the matrix holds while it is not; its
        // axes hold while it has only shifted, as they come of the turn and the scale alone.
        if (moved_ & kTurned) {
            local_ = Affine::From(origin_ + localPosition_, localRotation_, localScale_);
        } else if (moved_) {
            local_.origin = origin_ + localPosition_;
        }
        world_ = parent_ ? parent_->world_ * local_ : local_;
        moved_ = 0;
        workedOutAt_ = transformEpoch_;
    }
    checkedAt_ = transformEpoch_;
}

// MarkMoved: only a node checked since the last change can have descendants that were checked since, and hold
// their transforms up to date without asking again; any other is worked out anew when next asked, and so is
// what lies below it, as it is newer. So only a change to a node checked since the last change counts: the
// many bodies that one physics step moves, say, count once.

// After some four thousand million changes the count goes round: every node is then worked out anew.
void Node::StartTransformEpochsAfresh() {
    StartTransformEpochsAfresh(*World::Root());
}

void Node::StartTransformEpochsAfresh(Node& top) {
    transformEpoch_ = 1;
    top.moved_ |= kTurned;
    top.checkedAt_ = 0;
    top.workedOutAt_ = 0;
    for (Node* child : top.children_) {
        StartTransformEpochsAfresh(*child);
    }
}

Node* Node::TryFind(std::string_view path) const {
    const size_t slash = path.find('/');
    Node* first = FindNearest(this, path.substr(0, slash));
    return first && slash != std::string_view::npos ? first->TryFind(path.substr(slash + 1)) : first;
}

Node* Node::Find(std::string_view path) const {
    Node* found = TryFind(path);
    if (!found) {
        Fail("{} has no node \"{}\"", Path(), path);
    }
    return found;
}

const Action* Node::FindAction(std::string_view name) const {
    for (const auto& component : components_) {
        if (const Action* action = component->FindAction(name)) {
            return action;
        }
    }
    return parent_ ? parent_->FindAction(name) : nullptr;
}

Component* Node::Attach(Component* component) {
    components_.emplace_back(component);
    drawRoles_ = kUnknownDrawRoles;
    if (parent_) {
        parent_->ForgetDrawnChildren();
    }
    component->node_ = this;
    if (!loading_) {
        component->Create();
        component->UpdateRunning();
    }
    return component;
}

void Node::ForEachComponent(bool includeInactive, const std::function<void(Component*)>& visit) const {
    for (const auto& component : components_) {
        visit(component.get());
    }
    for (const Node* child : children_) {
        if (includeInactive || child->activeSelf_) {
            child->ForEachComponent(includeInactive, visit);
        }
    }
}

void Node::FailMissing(const std::type_info& type) const {
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    Fail("{} has no {}", Path(), name ? name.get() : type.name());
}

}  // namespace engine
