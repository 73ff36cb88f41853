#pragma once

#include <string>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/ui/widget.h"

namespace engine {

enum class FillMode : int;

// A sprite in a rectangle: whole, stretched, nine-sliced, tiled or partly filled. Without a size it is as
// large as its sprite.
class Image : public Widget {
public:
    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;

    Sprite sprite() const { return sprite_; }
    void SetSprite(Sprite sprite);
    // An empty name shows nothing; an unknown one throws.
    void SetSprite(std::string_view name);
    // Fixes the widget's size to the sprite's own.
    void SetNativeSize();
    Color color() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    float fill() const { return fill_; }
    // Clamped to 0 to 1; not-a-number, as from 0 / 0, counts as 0.
    void SetFill(float amount);

protected:
    bool IsBlank() const override { return !sprite_; }
    float ContentWidth() override;
    float ContentHeight(float width) override;
    void Draw(DrawList& list, bool grey) override;

private:
    enum class Fit { Contain, Stretch, Cover, Slice, Tile };

    Rect PictureRect() const;

    Sprite sprite_;
    Color color_;
    Fit fit_ = Fit::Contain;
    float fill_ = 1;
    FillMode fillMode_{};
    bool flipX_ = false;
    bool flipY_ = false;
};

// A rounded bar of the image's colour that fills its background from the left.
class Gauge : public Image {
public:
    void Load(const Element& element) override;

protected:
    void Draw(DrawList& list, bool grey) override;
};

// Shows things of the world, such as a hero or a tower with its clips, inside the interface. They stand on
// the node named "stage", whose scale is the design units per world unit.
class FigureView : public Widget {
public:
    void Load(const Element& element) override;

    Node* stage() const { return stage_; }
    // Replaces what is on the stage by a new instance of a template.
    Node* Show(std::string_view templateName);
    void Clear();

private:
    void Draw(DrawList& list, bool grey) override;

    Handle<Node> stage_;
};

}  // namespace engine
