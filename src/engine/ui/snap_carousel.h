#pragma once

#include "engine/ui/scroll_view.h"

namespace engine {

// Cards narrower than the view in a row, `card` wide with `gap` between them, that always comes to rest with
// one card in the middle: a swipe snaps to the card nearest the middle, a quick flick to the next one. Card i
// is the node's i-th child. page() is the card in the middle, pageChanged tells of a new one, and SnapTo
// brings one there. A tap on a card reaches it; a drag past the tap's slop moves the row instead.
class SnapCarousel : public Carousel {
public:
    void Load(const Element& element) override;
};

}  // namespace engine
