/*
 * Loads a carousel from markup, passing `card` and `gap` on as its page width.
 */
#include "engine/ui/snap_carousel.h"

#include "engine/scene/element.h"

namespace engine {

REGISTER_COMPONENT(SnapCarousel);

void SnapCarousel::Load(const Element& element) {
    Carousel::Load(element);
    SetPageWidth(element.Float("card"), element.Float("gap", 0));
}

}  // namespace engine
