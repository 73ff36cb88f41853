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
    Turn(index, seconds_);
}

void Carousel::Turn(int index, float seconds) {
    Ui::UpdateLayout();
    const int before = std::exchange(page_, std::max(0, std::min(index, PageCount() - 1)));
    MoveTo(static_cast<float>(page_) * viewLength(), seconds, Ease::OutCubic);
    if (page_ != before) {
        pageChanged(page_);
    }
}

void Carousel::Release(float velocity) {
    const float at = offset() / viewLength();
    if (std::abs(velocity) < kFlickSpeed) {
        GoToPage(RoundToInt(at));
    } else {
        GoToPage(RoundToInt(velocity > 0 ? std::ceil(at) : std::floor(at)));
    }
}

float Carousel::ContentLength(Vec2 view) {
    return view.x * static_cast<float>(PageCount());
}

void Carousel::ArrangeContent(const Rect& area) {
    // At rest it shows its page exactly, whatever has become of its width.
    if (!IsMoving()) {
        RestAt(static_cast<float>(page_) * area.Size().x);
    }
    ScrollView::ArrangeContent(area);
}

void Carousel::ArrangeCells(const Rect& content) {
    for (Widget* page : flowChildren()) {
        const auto index = static_cast<float>(page->node()->SiblingIndex());
        Place(*page, Span(content, index * viewLength(), viewLength()));
    }
}

}  // namespace engine
