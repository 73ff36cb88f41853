#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/visual.h"

namespace engine {

// A picture in the world: the element <Sprite>.
class SpriteRenderer final : public Renderer {
public:
    enum class Mode { Simple, Sliced, Tiled, Filled };

    Sprite sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) {
        sprite_ = sprite;
        Reshape();
    }
    // An empty name shows nothing.
    void SetSprite(std::string_view name);

    // In the node's units.
    Vec2 size() const;
    // Stretches the picture over this size.
    void SetSize(Vec2 size);
    // Keeps the picture's proportions.
    void SetSize(float longerSide);
    // The point of the picture that lies on the node, from (0, 0) at its bottom left to (1, 1).
    void SetPivot(Vec2 pivot) {
        pivot_ = pivot;
        Reshape();
    }

    float fill() const { return fill_; }
    // Shows a share of the picture, in the direction that the template's `fillMode` gives.
    void SetFill(float fill);

    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;
    void Draw(DrawList& list, const Paint& paint) const override;
    void DrawOutline(DrawList& list, Color color) const override;
    // A plain picture is one image of its rectangle, which the list leaves out where it cannot show.
    const Rect* DrawnWithin() const override { return sprite_ && mode_ == Mode::Simple ? &rect_ : nullptr; }

private:
    // Works out the rectangle that the picture covers again, after what decides it has changed: asked for
    // whenever it is drawn, it is kept.
    void Reshape();
    const Rect& LocalRect() const { return rect_; }

    Sprite sprite_;
    Vec2 size_{1, 1};
    bool keepsProportions_ = true;
    Vec2 pivot_{0.5f, 0.5f};
    bool flipX_ = false;
    Mode mode_ = Mode::Simple;
    FillMode fillMode_ = FillMode::FromLeft;
    float fill_ = 1;
    // The size of the whole picture as a tile, or as the source of slices.
    Vec2 tileSize_{1, 1};
    Vec2 tileOffset_;
    Rect rect_{{-0.5f, -0.5f}, {0.5f, 0.5f}};
};

// The sprite that an attribute names: none when it is absent, an error with file and line when unknown.
Sprite LoadSprite(const Element& element, std::string_view attribute);

}  // namespace engine
