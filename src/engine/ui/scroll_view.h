#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/tween.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer.h"
#include "engine/ui/scroll_axis.h"
#include "engine/ui/widget.h"

namespace engine {

// A clipped column, row or grid that scrolls along one axis, by finger (with inertia and elastic ends) and by
// wheel. Cells are its own children. A drag across its axis is left to a view around it.
class ScrollView : public Widget, public DragHandler {
public:
    void Load(const Element& element) override;
    void Tick() override;
    void OnHidden() override;

    // How far it is scrolled from the top or the left, in design units.
    float offset() const { return offset_; }
    float MaxOffset();
    // Stays within the content. Moves at an even pace on the unscaled clock, or at once.
    void ScrollTo(float offset, float seconds = 0);
    // Brings a widget below it to the middle of the view, as far as the content allows.
    void ScrollToShow(Widget* widget, float seconds = 0);
    // From 0 at the top or the left to 1 at the far end.
    float NormalizedPosition();
    void SetNormalizedPosition(float position);
    // Whether the player may scroll it.
    void SetScrollable(bool scrollable) { scrollable_ = scrollable; }

    bool AcceptsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool OnPressWithin() override;
    bool OnWheel(Vec2 notches) override;

    // The offset changed.
    Signal<> scrolled;

protected:
    void LoadAlong(const Element& element, bool horizontal);
    void ArrangeContent(const Rect& area) override;
    // The length of all content along the axis, in a view of that size.
    virtual float ContentLength(Vec2 view);
    // Places the cells; `content` is the whole scrolled area.
    virtual void ArrangeCells(const Rect& content);
    // The finger let go at this speed, in units per second.
    virtual void Release(float velocity) { axis_.SetVelocity(velocity); }

    void MoveTo(float offset, float seconds, Ease ease);
    // For use during layout: tells nobody.
    void RestAt(float offset) { offset_ = offset; }
    bool IsMoving() const { return dragging_ || glide_.IsActive(); }
    float Along(Vec2 size) const { return horizontal_ ? size.x : size.y; }
    // The stretch of the content that begins `start` from its top or left.
    Rect Span(const Rect& content, float start, float length) const;
    float viewLength() const { return viewLength_; }

private:
    void SetOffset(float offset);
    // A finger's movement as a change of offset.
    float Travel(Vec2 pixels) const;

    bool horizontal_ = false;
    bool scrollable_ = true;
    bool dragging_ = false;
    float offset_ = 0;
    float viewLength_ = 0;
    ScrollAxis axis_;
    Tween glide_;
};

// What a RecyclingList shows.
class ListSource {
public:
    virtual ~ListSource() = default;

    virtual int GetNumberOfCells() = 0;
    // Along the list's axis.
    virtual float GetCellViewSize(int index) = 0;
    // Takes a cell with RecyclingList::TakeCell, fills it and returns its node.
    virtual Node* GetCellView(int index) = 0;
};

// A scroll view for thousands of entries: only the cells in sight exist, and they are used again.
class RecyclingList : public ScrollView {
public:
    void Load(const Element& element) override;
    void LateTick() override;

    // `source` is a ListSource that is also Tracked, such as a component. Call ReloadData next.
    template <class Source>
    void SetSource(Source* source) {
        source_ = source;
        sourceLifetime_ = source->lifetime();
    }
    // Asks the source for everything again, and goes to a normalised position.
    void ReloadData(float position = 0);
    // A spare or new instance of the `cell` template.
    Node* TakeCell();
    template <class T>
    T* TakeCell() {
        return TakeCell()->Get<T>();
    }

    // Lines up a point of the cell with a point of the view, each from 0 (its start) to 1 (its end). The
    // index is clamped, and the view stays within its content.
    void JumpToIndex(int index, float viewPoint = 0, float cellPoint = 0, float seconds = 0);
    // -1 when the list is empty.
    int FirstVisibleIndex() const;

private:
    float ContentLength(Vec2 view) override;
    void ArrangeCells(const Rect& content) override;
    int count() const { return static_cast<int>(starts_.size()) - 1; }
    int IndexAt(float distance) const;
    void RefreshCells();
    // Hides and keeps the cells outside that range of indices.
    void RecycleOutside(int first, int last);

    ListSource* source_ = nullptr;
    Lifetime sourceLifetime_;
    std::string cellTemplate_;
    float cellGap_ = 0;
    // Where each cell begins, and where one more would.
    std::vector<float> starts_{0};
    std::map<int, Handle<Node>> cells_;
    std::vector<Handle<Node>> spare_;
};

// Pages side by side, each as large as the view, that always comes to rest on one. Page i is the node's i-th
// child, and keeps its place while it is hidden. SnapCarousel has cards narrower than the view instead.
class Carousel : public ScrollView {
public:
    void Load(const Element& element) override;

    int page() const { return page_; }
    int PageCount() const;
    // Slides there; the index is clamped.
    void GoToPage(int index);
    // Slides there in that time, or goes at once with 0; the index is clamped.
    void SnapTo(int index, float seconds);
    bool OnWheel(Vec2 notches) override { return false; }
    bool OnPressWithin() override { return false; }

    // By a swipe or by code.
    Signal<int> pageChanged;

protected:
    // Pages of that width, 0 for the view's, with that gap between them. Each comes to rest in the middle.
    void SetPageWidth(float width, float gap);

private:
    float ContentLength(Vec2 view) override;
    void ArrangeContent(const Rect& area) override;
    void ArrangeCells(const Rect& content) override;
    void Release(float velocity) override;
    float PageWidth(float view) const { return pageWidth_ > 0 ? pageWidth_ : view; }
    // From one page's place to the next one's.
    float Step(float view) const { return PageWidth(view) + pageGap_; }

    int page_ = 0;
    float seconds_ = 0.25f;
    float pageWidth_ = 0;
    float pageGap_ = 0;
};

}  // namespace engine
