#pragma once

#include <optional>

#include "engine/animation/tween.h"
#include "engine/core/signal.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_axis.h"
#include "engine/ui/widget.h"

namespace engine {

// A clipped window onto content larger than itself, moved by a finger in any direction (with inertia and
// elastic edges), by the wheel and by code. Its children are laid out in the content's area, `content` in
// design units (their own size when it is not given) and never smaller than the view. What lies outside the
// window is neither drawn nor hit, so a board of hundreds of nodes stays cheap; keep such nodes in one child
// as large as the content, so that a move places that one child only. A tap reaches the nodes; a finger that
// strays past the tap's slop pans. At an edge, a drag that is mostly along that axis and points outward is
// left to a scroll view or carousel around it that takes it, so that the pages round a pan view still turn.
class PanView : public Widget, public DragHandler {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void OnHidden() override;

    // How far the content is moved from its top left corner: x to the right, y downwards, in design units.
    Vec2 offset() const { return offset_; }
    Vec2 MaxOffset();
    // Stays within the content. Moves at an even pace on the unscaled clock, or at once with 0 seconds.
    void ScrollTo(Vec2 offset, float seconds = 0);
    // Brings a widget below it to the middle of the view, as far as the content allows.
    void ScrollToShow(Widget* widget, float seconds = 0);
    // From (0, 0) at the top left to (1, 1) at the bottom right; 0 along an axis that does not move.
    Vec2 NormalizedPosition();
    void SetNormalizedPosition(Vec2 position, float seconds = 0);
    void SetContentSize(Vec2 size);
    // Whether the player may move it.
    void SetScrollable(bool scrollable) { scrollable_ = scrollable; }

    bool AcceptsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnPressWithin() override;
    bool OnWheel(Vec2 notches) override;

    // The offset changed.
    Signal<> scrolled;

private:
    void ArrangeContent(const Rect& area) override;
    void SetOffset(Vec2 offset);
    Vec2 Clamped(Vec2 offset);

    std::optional<Vec2> content_;
    bool scrollable_ = true;
    bool dragging_ = false;
    Vec2 offset_;
    ScrollAxis across_;
    ScrollAxis down_;
    Tween glide_;
};

}  // namespace engine
