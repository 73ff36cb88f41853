#include "engine/render/hidden_parts.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HiddenParts::Find(Vec2 screenSize, std::span<const DrawnPart> parts, std::vector<int>& hidden) {
    hidden.clear();
    painted_.clear();
    const Rect screen{{0, 0}, {std::ceil(screenSize.x), std::ceil(screenSize.y)}};
    const float leastHiding = screenSize.x * screenSize.y / kLargeShare;
    constexpr float kBeyond = 1e9f;
    // Later parts first: each hides what was drawn before it.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->firstIndex >= 0) {
            // A part touches the pixels that it overlaps, which lie within whole pixels round it.
            const Rect& bounds = part->bounds;
            const bool touchesNothing = !(bounds.min.x < bounds.max.x && bounds.min.y < bounds.max.y) ||
                                        bounds.max.x <= 0 || bounds.max.y <= 0 ||
                                        bounds.min.x >= screen.max.x || bounds.min.y >= screen.max.y;
            // The large opaque parts are mostly panels across the screen that lie below most of what was
            // drawn before them, so their top edges decide first.
            if (touchesNothing || std::ranges::any_of(painted_, [&](const Rect& cover) {
                    return cover.min.y <= bounds.min.y && bounds.max.y <= cover.max.y &&
                           cover.min.x <= bounds.min.x && bounds.max.x <= cover.max.x;
                })) {
                hidden.push_back(part->firstIndex);
                continue;
            }
        }
        const Rect& opaque = part->opaque;
        const Vec2 size = opaque.Size();
        if (size.x > 0 && size.y > 0 && size.x * size.y >= leastHiding) {
            // From the first pixel whose centre lies in it to the end of the last.
            const auto from = [&](float edge) { return edge <= 0 ? -kBeyond : std::ceil(edge - 0.5f); };
            const auto to = [&](float edge, float end) {
                return edge >= end ? kBeyond : std::floor(edge - 0.5f) + 1;
            };
            const Rect pixels{{from(opaque.min.x), from(opaque.min.y)},
                              {to(opaque.max.x, screen.max.x), to(opaque.max.y, screen.max.y)}};
            const auto within = [](const Rect& inner, const Rect& outer) {
                return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y &&
                       inner.max.x <= outer.max.x && inner.max.y <= outer.max.y;
            };
            // One within another hides nothing more: a panel's inside and the sides of its rim, or the boxes
            // on a panel, ask each part one question in all.
            if (std::ranges::none_of(painted_, [&](const Rect& cover) { return within(pixels, cover); })) {
                std::erase_if(painted_, [&](const Rect& cover) { return within(cover, pixels); });
                painted_.push_back(pixels);
            }
        }
    }
    std::ranges::reverse(hidden);
}

}  // namespace engine
