/*
 * Draws one sprite over a rectangle in its node's units, in one of four modes. Sprite, size and
 * pivot decide that rectangle: Reshape() works it out from them into rect_, which the drawing
 * methods read, so code that changes one of the three must call it afterwards. size_ has two
 * readings, told apart by keepsProportions_: an exact size, or a longer side that size() fits to
 * the picture.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/scene/element.h"
#include "engine/scene/property.h"

namespace engine {

REGISTER_COMPONENT_AS(SpriteRenderer, "Sprite");

// Asks Exists() first so that the error names the element; Find() would throw without knowing it.
Sprite LoadSprite(const Element& element, std::string_view attribute) {
    const std::string name = element.String(attribute, "");
    if (!name.empty() && !Sprite::Exists(name)) {
        element.Fail("unknown sprite \"" + name + "\"");
    }
    return name.empty() ? Sprite() : Sprite::Find(name);
}

void SpriteRenderer::SetSprite(std::string_view name) {
    SetSprite(name.empty() ? Sprite() : Sprite::Find(name));
}

// With proportions kept, size_.x is the longer side: 2 for a picture of 200 by 100 gives a scale
// of 0.01 and so (2, 1). Without a sprite there are no proportions to divide by, and size_ is
// returned as it is.
Vec2 SpriteRenderer::size() const {
    if (!keepsProportions_ || !sprite_) {
        return size_;
    }
    const Vec2 natural = sprite_.size();
    return natural * (size_.x / std::max(natural.x, natural.y));
}

void SpriteRenderer::SetSize(Vec2 size) {
    size_ = size;
    keepsProportions_ = false;
    Reshape();
}

void SpriteRenderer::SetSize(float longerSide) {
    size_ = {longerSide, longerSide};
    keepsProportions_ = true;
    Reshape();
}

// Also switches the mode, which ends the rim from DrawOutline() and makes DrawnWithin() null.
void SpriteRenderer::SetFill(float fill) {
    fill_ = fill;
    mode_ = Mode::Filled;
}

void SpriteRenderer::Load(const Element& element) {
    Renderer::Load(element);
    sprite_ = LoadSprite(element, "sprite");
    size_ = element.Vector("size", size_);
    // One number, or no attribute, keeps the proportions; "2 1" stretches.
    keepsProportions_ = element.Words("size").size() < 2;
    pivot_ = element.Vector("pivot", pivot_);
    flipX_ = element.Bool("flipX");
    // Choice() returns a position in this list, so the words must stay in the order of Mode.
    mode_ = static_cast<Mode>(element.Choice("mode", "simple sliced tiled filled"));
    tileSize_ = element.Vector("tile", tileSize_);
    fillMode_ = element.Enum("fillMode", fillMode_);
    // Either attribute overrides `mode`.
    if (element.Has("fill") || element.Has("fillMode")) {
        SetFill(element.Float("fill", 1));
    }
    Reshape();
}

bool SpriteRenderer::FindProperty(std::string_view name, Property& property) {
    if (name == "sprite") {
        property = Property::OfText([this] { return sprite_.name(); },
                                    [this](const std::string& sprite) { SetSprite(sprite); });
    } else if (name == "fill") {
        property = Property::OfFloat([this] { return fill_; }, [this](float fill) { SetFill(fill); });
    } else if (name == "size") {
        // Writing goes to the Vec2 overload, so a clip that sets the size also ends the keeping of
        // proportions.
        property = Property::OfVec2([this] { return size(); }, [this](Vec2 size) { SetSize(size); });
    } else if (name == "tileOffset") {
        property =
            Property::OfVec2([this] { return tileOffset_; }, [this](Vec2 offset) { tileOffset_ = offset; });
    } else {
        return Renderer::FindProperty(name, property);
    }
    return true;
}

void SpriteRenderer::CopyFrom(const Component& original) {
    Renderer::CopyFrom(original);
    const auto& other = static_cast<const SpriteRenderer&>(original);
    sprite_ = other.sprite_;
    size_ = other.size_;
    keepsProportions_ = other.keepsProportions_;
    pivot_ = other.pivot_;
    flipX_ = other.flipX_;
    mode_ = other.mode_;
    fill_ = other.fill_;
    tileOffset_ = other.tileOffset_;
    // Copied ready-made, so no Reshape() is needed.
    rect_ = other.rect_;
}

void SpriteRenderer::Reshape() {
    const Vec2 whole = size();
    // A size of (2, 1) with the pivot (0.5, 0) covers (-1, 0) to (1, 1).
    const Vec2 min = -Scaled(whole, pivot_);
    rect_ = {min, min + whole};
}

void SpriteRenderer::Draw(DrawList& list, const Paint& paint) const {
    if (!sprite_) {
        return;
    }
    Paint own = paint;
    own.flipX = flipX_;
    switch (mode_) {
    case Mode::Simple:
        own.outline = Color::Clear();  // DrawOutline has drawn it.
        // The walk draws a plain picture without a rim only where DrawnWithin() lies on the clip.
        if (paint.outline.a <= 0) {
            return list.ImageWithin(sprite_, LocalRect(), own);
        }
        return list.Image(sprite_, LocalRect(), own);
    case Mode::Sliced:
        // The scale is node units per picture unit, by height: a tile 1 high from a picture 100
        // high gives 0.01.
        return list.Sliced(sprite_, LocalRect(), own, tileSize_.y / sprite_.size().y);
    case Mode::Tiled:
        return list.Tiled(sprite_, LocalRect(), tileSize_, own, tileOffset_);
    case Mode::Filled:
        return list.Filled(sprite_, LocalRect(), fillMode_, fill_, own);
    }
}

void SpriteRenderer::DrawOutline(DrawList& list, Color color) const {
    if (mode_ == Mode::Simple) {
        Rect rect = LocalRect();
        if (flipX_) {
            // Mirrors by swapping the edges of a copy; rect_ itself stays in order.
            std::swap(rect.min.x, rect.max.x);
        }
        list.Outline(sprite_, rect, color);
    }
}

}  // namespace engine
