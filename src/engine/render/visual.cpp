/*
 * Keeps the colouring and drawing order that renderers and groups share, and changes them by
 * template, by property or by call. The flash has two forms, told apart by flashSeconds_: at zero
 * flash_ holds steadily, above zero PaintOver() takes its strength from FadingFlash().
 */
#include "engine/render/visual.h"

#include "engine/render/draw_list.h"
#include "engine/scene/element.h"
#include "engine/scene/property.h"
#include "engine/scene/time.h"

namespace engine {

REGISTER_COMPONENT(SortingGroup);

void Visual::SetFlash(Color color) {
    flash_ = color;
    flashSeconds_ = 0;
}

// Without a duration the colour is cleared, since PaintOver() would otherwise show it as a steady
// flash.
void Visual::Flash(float seconds, Color color) {
    flash_ = seconds > 0 ? color : Color::Clear();
    flashStart_ = Time::Now();
    flashSeconds_ = seconds;
}

Color Visual::FadingFlash() const {
    Color flash = flash_;
    // Falls in a straight line: 0.03 s into 0.12 s leaves 0.75 of the alpha, and the clamp holds
    // it at 0 after the end.
    flash.a *= Clamp01(1 - static_cast<float>(Time::Now() - flashStart_) / flashSeconds_);
    return flash;
}

void Visual::Load(const Element& element) {
    if (element.Has("sort")) {
        sortLayer_ = element.Enum("sort", SortLayer::Units);
    }
    order_ = element.Int("order", 0);
    color_ = element.Colour("color");
    // Comes after the colour, so that `alpha` wins over the alpha within `color`.
    color_.a = element.Float("alpha", color_.a);
    outline_ = element.Colour("rim", Color::Clear());
    grey_ = element.Bool("grey");
}

bool Visual::FindProperty(std::string_view name, Property& property) {
    if (name == "color") {
        property = Property::OfColor([this] { return color_; }, [this](Color color) { color_ = color; });
    } else if (name == "alpha") {
        property = Property::OfFloat([this] { return color_.a; }, [this](float alpha) { color_.a = alpha; });
    } else if (name == "flash") {
        property =
            Property::OfFloat([this] { return flashSeconds_ > 0 ? 0 : flash_.a; },
                              [this](float strength) { SetFlash(Color::White().WithAlpha(strength)); });
    } else {
        return false;
    }
    return true;
}

// The flash is left out, so a copy does not take over a hit in progress.
void Visual::CopyFrom(const Component& original) {
    const auto& other = static_cast<const Visual&>(original);
    sortLayer_ = other.sortLayer_;
    order_ = other.order_;
    color_ = other.color_;
    outline_ = other.outline_;
    grey_ = other.grey_;
}

}  // namespace engine
