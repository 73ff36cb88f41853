/*
 * Sizes and draws sprites by their fit, draws progress bars, and shows world objects inside the
 * interface. For an image the fit steers both halves of the work: the content size that layout
 * asks for, and the rectangle and drawing call used later. The bar reuses the image's colour and
 * fill but replaces its drawing. The figure view instead instantiates templates under a stage node
 * and has their renderers drawn after its own background.
 */
#include "engine/ui/image.h"

#include "engine/render/draw_list.h"
#include "engine/render/scene_drawing.h"
#include "engine/scene/property.h"
#include "engine/scene/templates.h"

namespace engine {

REGISTER_COMPONENT(Image);
REGISTER_COMPONENT(Gauge);
REGISTER_COMPONENT(FigureView);

void Image::Load(const Element& element) {
    Widget::Load(element);
    const std::string name = element.String("sprite", "");
    // Checked before SetSprite so that the failure is reported through the element.
    if (!name.empty() && !Sprite::Exists(name)) {
        element.Fail("there is no sprite " + name);
    }
    SetSprite(name);
    color_ = element.Colour("color");
    fit_ = static_cast<Fit>(element.Choice("fit", "contain stretch cover slice tile"));
    SetFill(element.Float("fill", 1));
    fillMode_ = element.Enum("fillMode", FillMode::FromLeft);
    flipX_ = element.Bool("flipX");
    flipY_ = element.Bool("flipY");
    SetHugsContent(fit_ == Fit::Contain);
}

// The setters go through SetSprite and SetFill, so a property change is also clamped and
// invalidates the layout as needed.
bool Image::FindProperty(std::string_view name, Property& property) {
    if (name == "sprite") {
        property = Property::OfText([this] { return sprite_.name(); },
                                    [this](const std::string& value) { SetSprite(value); });
        return true;
    }
    if (name == "fill") {
        property = Property::OfFloat([this] { return fill_; }, [this](float value) { SetFill(value); });
        return true;
    }
    return Widget::FindProperty(name, property);
}

// Takes over what the setters can change. The fit, the fill mode and the flips are set by Load
// alone and stay as they are.
void Image::CopyFrom(const Component& original) {
    Widget::CopyFrom(original);
    const auto& other = static_cast<const Image&>(original);
    sprite_ = other.sprite_;
    color_ = other.color_;
    fill_ = other.fill_;
}

void Image::SetSprite(Sprite sprite) {
    // Content sizes depend on the sprite's size, so swapping in a sprite of equal size needs no
    // new layout.
    if (sprite.size() != sprite_.size()) {
        Invalidate();
    }
    sprite_ = sprite;
}

void Image::SetSprite(std::string_view name) {
    SetSprite(name.empty() ? Sprite() : Sprite::Find(name));
}

void Image::SetNativeSize() {
    SetSize(sprite_.size());
}

void Image::SetFill(float amount) {
    fill_ = std::isnan(amount) ? 0 : Clamp01(amount);
}

float Image::ContentWidth() {
    if (!sprite_ || fit_ != Fit::Contain) {
        return flowChildren().empty() ? sprite_.size().x : Widget::ContentWidth();
    }
    const Vec2 native = sprite_.size();
    // A 200 by 100 sprite at a fixed height of 50 asks for a width of 100, which keeps its
    // proportions.
    return heightRule().mode == Extent::Mode::Fixed ? heightRule().length * native.x / native.y : native.x;
}

float Image::ContentHeight(float width) {
    if (!sprite_ || fit_ != Fit::Contain) {
        return flowChildren().empty() ? sprite_.size().y : Widget::ContentHeight(width);
    }
    const Vec2 native = sprite_.size();
    const bool widthIsGiven =
        widthRule().mode == Extent::Mode::Fixed || widthRule().mode == Extent::Mode::Fill;
    // A given width may enlarge the sprite, any other may not: for a 200 by 100 sprite, a given
    // 300 makes the height 150, while a mere offer of 300 is cut to 200 and makes it 100.
    return (widthIsGiven ? width : std::min(width, native.x)) * native.y / native.x;
}

Rect Image::PictureRect() const {
    if (fit_ != Fit::Contain && fit_ != Fit::Cover) {
        return rect();
    }
    const Rect box = PaddedRect();
    const Vec2 native = sprite_.size();
    const Vec2 ratio{box.Size().x / native.x, box.Size().y / native.y};
    const float scale = fit_ == Fit::Cover ? std::max(ratio.x, ratio.y) : std::min(ratio.x, ratio.y);
    return Rect::Around(box.Centre(), native * scale);
}

void Image::Draw(DrawList& list, bool grey) {
    Widget::Draw(list, grey);
    if (!sprite_) {
        return;
    }
    Paint paint(color_);
    paint.grey = grey;
    paint.flipX = flipX_;
    paint.flipY = flipY_;
    const Rect picture = PictureRect();
    // The order of the cases matters: Cover ignores the fill, and a partial fill takes precedence
    // over slicing and tiling. Cover needs the clip because its picture can be larger than the
    // widget.
    if (fit_ == Fit::Cover) {
        list.PushClip(rect());
        list.Image(sprite_, picture, paint);
        list.PopClip();
    } else if (fill_ < 1) {
        list.Filled(sprite_, picture, fillMode_, fill_, paint);
    } else if (fit_ == Fit::Slice) {
        list.Sliced(sprite_, picture, paint);
    } else if (fit_ == Fit::Tile) {
        list.Tiled(sprite_, picture, sprite_.size(), paint);
    } else {
        list.Image(sprite_, picture, paint);
    }
}

void Gauge::Load(const Element& element) {
    Image::Load(element);
    // Has to follow Image::Load, which switches this on for the default fit.
    SetHugsContent(false);
}

// The bar takes the place of the image's picture, so only the widget's background is drawn under it.
void Gauge::Draw(DrawList& list, bool grey) {
    Widget::Draw(list, grey);  // NOLINT(bugprone-parent-virtual-call)
    const Vec2 rim{surface().border, surface().border};
    Rect bar{rect().min + rim, rect().max - rim};
    const Vec2 full = bar.Size();
    Surface look;
    look.face = color();
    // Less the border, so that the bar's corners run parallel to the well's.
    look.radius = surface().radius - surface().border;
    look.lip = full.y * 0.16f;
    look.gloss = 0.3f;

    // A sliver is the clipped end of a round bar, so that it stays inside the well's curve.
    const float length = full.x * fill();
    // In a bar of 200 by 20, a fill of 0.05 is 10 long: a round end 20 wide is drawn and clipped
    // to 10. A fill of 0.5 is drawn 100 long without a clip.
    const float shortest = std::min(full.x, full.y);
    const bool sliver = length < shortest;
    if (sliver) {
        list.PushClip({bar.min, {bar.min.x + length, bar.max.y}});
    }
    bar.max.x = bar.min.x + std::max(length, shortest);
    look.Draw(list, bar, grey);
    if (sliver) {
        list.PopClip();
    }
}

void FigureView::Load(const Element& element) {
    Widget::Load(element);
    stage_ = node()->Find("stage");
}

Node* FigureView::Show(std::string_view templateName) {
    Clear();
    return Instantiate(templateName, stage_);
}

void FigureView::Clear() {
    // Loops over a copy, since destroying children may change the node's own list.
    for (Node* child : std::vector(stage_->children())) {
        // Switched off first, because Show puts the next figure on the stage right after this.
        child->SetActive(false);
        child->Destroy();
    }
}

void FigureView::Draw(DrawList& list, bool grey) {
    Widget::Draw(list, grey);
    const float restScale = list.restScale();
    // Multiplied into the current scale and put back afterwards, so that widgets drawn later are
    // not affected. The absolute value allows for a stage that is mirrored.
    list.SetRestScale(restScale * std::abs(stage_->localScale().y));
    DrawRenderers(list, *node());
    list.SetRestScale(restScale);
}

}  // namespace engine
