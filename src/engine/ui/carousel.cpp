#include "engine/scene/element.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// In design units per second: a swipe this fast turns the page, however short it is.
constexpr float kFlickSpeed = 500;

}  // namespace

REGISTER_COMPONENT(Carousel);

void Carousel::Load(const Element& element) {
    LoadAlong(element, true);
    SetFlow(Flow::Stack);
    page_ = element.Int("page", 0);
    seconds_ = element.Float("seconds", seconds_);
}

int Carousel::PageCount() const {
    return static_cast<int>(node()->children().size());
}

void Carousel::GoToPage(int index) {
    SnapTo(index, seconds_);
}

void Carousel::SnapTo(int index, float seconds) {
    Ui::UpdateLayout();
    const int before = std::exchange(page_, std::max(0, std::min(index, PageCount() - 1)));
    MoveTo(static_cast<float>(page_) * Step(viewLength()), seconds, Ease::OutCubic);
    if (page_ != before) {
        pageChanged(page_);
    }
}

void Carousel::SetPageWidth(float width, float gap) {
    pageWidth_ = std::max(0.0f, width);
    pageGap_ = std::max(0.0f, gap);
}

void Carousel::Release(float velocity) {
    const float at = offset() / Step(viewLength());
    if (std::abs(velocity) < kFlickSpeed) {
        GoToPage(RoundToInt(at));
    } else {
        GoToPage(RoundToInt(velocity > 0 ? std::ceil(at) : std::floor(at)));
    }
}

float Carousel::ContentLength(Vec2 view) {
    // Room on both sides for the first and the last page to stand in the middle.
    const int count = PageCount();
    return count == 0 ? view.x
                      : view.x - PageWidth(view.x) + static_cast<float>(count) * Step(view.x) - pageGap_;
}

void Carousel::ArrangeContent(const Rect& area) {
    // At rest it shows its page exactly, whatever has become of its width.
    if (!IsMoving()) {
        RestAt(static_cast<float>(page_) * Step(area.Size().x));
    }
    ScrollView::ArrangeContent(area);
}

void Carousel::ArrangeCells(const Rect& content) {
    const float width = PageWidth(viewLength());
    const float margin = (viewLength() - width) / 2;
    for (Widget* page : flowChildren()) {
        const auto index = static_cast<float>(page->node()->SiblingIndex());
        Place(*page, Span(content, margin + index * Step(viewLength()), width));
    }
}

}  // namespace engine
