#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Body;
struct ColliderState;
class ShapePoints;

// A solid hit between two colliders.
struct Collision {
    Collider* self = nullptr;
    Collider* other = nullptr;
    Vec2 point;
    // Points from `other` towards `self`.
    Vec2 normal;
};

// A shape on its node's layer, following the node. A trigger only reports overlaps; a solid one also blocks,
// as part of the nearest Body at or above its node, or as a wall when there is none. It answers queries from
// the moment it runs. When it stops running its contacts end at once; new ones begin at a later physics step.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;
    void OnLayerChanged() override { Rearm(); }
    bool FindProperty(std::string_view name, Property& property) override;

    bool HasTag(std::string_view tag) const;
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // Null for a collider that has no body, or is not running.
    Body* body() const;

    // The box around the shape, in the world.
    Rect Bounds() const;
    bool Contains(Vec2 point) const;
    // The colliders it is in contact with, in the order they entered.
    std::vector<Collider*> Contacts() const;
    // Ends all contacts now; those that still overlap enter again at the next physics step.
    void Rearm();

protected:
    enum class Kind { Circle, Box, Edge };

    virtual Kind kind() const = 0;
    // The shape in the node's own units, about the offset: for a circle one point on its rim.
    virtual void Outline(ShapePoints& points) const = 0;
    void ShapeChanged();

private:
    friend struct ColliderState;

    std::unique_ptr<ColliderState> state_;
    Vec2 offset_;
    bool trigger_ = false;
    float bounce_ = 0;
};

// Sizes are in the node's own units, so they grow with its scale.
class CircleCollider : public Collider {
public:
    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;

    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    Kind kind() const override { return Kind::Circle; }
    void Outline(ShapePoints& points) const override;

    float radius_ = 0.5f;
};

class BoxCollider : public Collider {
public:
    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

private:
    Kind kind() const override { return Kind::Box; }
    void Outline(ShapePoints& points) const override;

    Vec2 size_{1, 1};
};

// An open line through points, of some thickness.
class EdgeCollider : public Collider {
public:
    void Load(const Element& element) override;

    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    // Half the line's width, in world units.
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

private:
    Kind kind() const override { return Kind::Edge; }
    void Outline(ShapePoints& points) const override;

    std::vector<Vec2> points_;
    float edgeRadius_ = 0;
};

}  // namespace engine
