#pragma once

#include <optional>

#include "engine/core/enum.h"
#include "engine/render/paint.h"
#include "engine/scene/component.h"

namespace engine {

class DrawList;

// From back to front. Within a layer a higher `order` is in front; at equal order, what stands lower is in
// front in Units and Air, and what comes later in the tree is in the others.
ENGINE_ENUM(SortLayer, Background, Floor, Ground, Units, Air, Shots, Effects, Overlay, Text);

// What renderers and their groups share: a place in the drawing order, and colouring.
class Visual : public Component {
public:
    // Without a layer of its own it is drawn as part of the group above it, or else in Units.
    std::optional<SortLayer> sortLayer() const { return sortLayer_; }
    void SetSortLayer(std::optional<SortLayer> layer) { sortLayer_ = layer; }
    int order() const { return order_; }
    void SetOrder(int order) { order_ = order; }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // Covers sprites with a colour, as strongly as its alpha, until it is changed.
    void SetFlash(Color color);
    // The same, fading out over game time: a hit.
    void Flash(float seconds = 0.12f, Color color = Color::White());
    // A rim round sprites; Color::Clear() for none.
    void SetOutline(Color color) { outline_ = color; }
    Color outline() const { return outline_; }
    void SetGrey(bool grey) { grey_ = grey; }

    // This one's colouring on top of its group's. Asked for every renderer drawn, so it is inline; a flash
    // that fades is worked out apart.
    Paint PaintOver(const Paint& group) const {
        const Color flash = flashSeconds_ > 0 ? FadingFlash() : flash_;
        Paint paint(group.tint * color_);
        paint.flash = flash.a > group.flash.a ? flash : group.flash;
        paint.outline = outline_.a > 0 ? outline_ : group.outline;
        paint.grey = grey_ || group.grey;
        return paint;
    }

    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;

private:
    // The flash as strong as it is now.
    Color FadingFlash() const;

    std::optional<SortLayer> sortLayer_;
    int order_ = 0;
    Color color_;
    Color flash_ = Color::Clear();
    Color outline_ = Color::Clear();
    double flashStart_ = 0;
    float flashSeconds_ = 0;
    bool grey_ = false;
};

// Something seen in the world.
class Renderer : public Visual {
public:
    // The list's transform is the node's, or the world's for a renderer that is InWorldSpace.
    virtual void Draw(DrawList& list, const Paint& paint) const = 0;
    // Runs for all members of a group before any is drawn, so that they share one rim.
    virtual void DrawOutline(DrawList& list, Color color) const {}
    virtual bool InWorldSpace() const { return false; }
    // The world may be drawn on several threads at once. A renderer that makes something of its own when
    // first drawn, such as a text's layout, says so here, and is asked to make it on the main thread
    // before the drawing starts.
    virtual bool NeedsPreparing() const { return false; }
    virtual void Prepare() const {}
    // The local rectangle of the one picture that it draws, when it draws nothing else and the list draws
    // nothing of it unless some of the rectangle lies within the clip (as DrawList::IsVisible() tells):
    // the walk leaves out those that lie off the screen before sorting and drawing them.
    virtual const Rect* DrawnWithin() const { return nullptr; }
};

// Sorts the renderers on and below its node as one thing, and colours them together. Among themselves they
// go by `order` and then by the tree. One with a sort layer of its own leaves the group.
class SortingGroup : public Visual {};

// Keeps the world's camera away from its node and all below it. The UI canvas has one.
class ScreenSpace : public Component {};

}  // namespace engine
