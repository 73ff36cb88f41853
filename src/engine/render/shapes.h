#pragma once

#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/visual.h"

namespace engine {

// A plain rectangle, circle or oval: range marks, footprints, health bars, shades. The element <Shape>.
class ShapeRenderer : public Renderer {
public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    float radius() const { return size_.x / 2; }
    void SetRadius(float radius) { size_ = {2 * radius, 2 * radius}; }
    // The share of a rectangle's width that shows, from the left: a bar.
    float fill() const { return fill_; }
    void SetFill(float fill) { fill_ = Clamp01(fill); }

    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;
    void Draw(DrawList& list, const Paint& paint) const override;

private:
    void DrawOval(DrawList& list, const Rect& rect, Color inside, Color edge) const;
    void DrawRectangle(DrawList& list, const Rect& rect, Color inside, Color edge) const;

    bool isOval_ = false;
    Vec2 size_{1, 1};
    Vec2 pivot_{0.5f, 0.5f};
    float corner_ = 0;
    float fill_ = 1;
    // Multiplied by the colour, like the sprite of a SpriteRenderer.
    Color inside_;
    std::optional<Color> bottom_;
    Color stroke_ = Color::Clear();
    float strokeWidth_ = 0.04f;
    // The path round the rectangle last stroked, which seldom changes: a health bar's frame, and where the
    // line round it puts its vertices.
    mutable std::vector<Vec2> outline_;
    mutable DrawList::LineCorners outlineCorners_;
    mutable Rect outlineRect_;
    mutable float outlineCorner_ = -1;
};

// A floor of squares in two colours, centred on its node. The element <Checker>.
class CheckerRenderer : public Renderer {
public:
    void SetSize(Vec2 size) { size_ = size; }
    void SetColors(Color light, Color dark);

    void Load(const Element& element) override;
    void CopyFrom(const Component& original) override;
    void Draw(DrawList& list, const Paint& paint) const override;

private:
    Vec2 size_{1, 1};
    float cell_ = 1;
    float corner_ = 0;
    Color light_;
    Color dark_;
};

}  // namespace engine
