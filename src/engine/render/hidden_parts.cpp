#include "engine/render/hidden_parts.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kTile = 4;
constexpr int kBits = 64;

// The bits from `first` to `last` of one word, both counted within it.
std::uint64_t Bits(int first, int last) {
    const std::uint64_t upTo = last == kBits - 1 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
    return upTo & ~((std::uint64_t{1} << first) - 1);
}

// Calls `visit(word, mask)` for the words of a row that hold the tiles from `left` to `right`.
template <class Visit>
bool EachWord(int left, int right, Visit visit) {
    for (int word = left / kBits; word <= right / kBits; ++word) {
        const int first = std::max(left - word * kBits, 0);
        const int last = std::min(right - word * kBits, kBits - 1);
        if (!visit(static_cast<std::size_t>(word), Bits(first, last))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool HiddenParts::IsPainted(int left, int right, int top, int bottom) const {
    for (int row = top; row <= bottom; ++row) {
        const std::uint64_t* words = painted_.data() + static_cast<std::ptrdiff_t>(row) * wordsPerRow_;
        if (!EachWord(left, right,
                      [&](std::size_t word, std::uint64_t mask) { return (words[word] & mask) == mask; })) {
            return false;
        }
    }
    return true;
}

void HiddenParts::Paint(int left, int right, int top, int bottom) {
    for (int row = top; row <= bottom; ++row) {
        std::uint64_t* words = painted_.data() + static_cast<std::ptrdiff_t>(row) * wordsPerRow_;
        EachWord(left, right, [&](std::size_t word, std::uint64_t mask) {
            words[word] |= mask;
            return true;
        });
    }
}

void HiddenParts::Find(Vec2 screenSize, std::span<const DrawnPart> parts, std::vector<int>& hidden) {
    hidden.clear();
    const Vec2 screen{std::ceil(screenSize.x), std::ceil(screenSize.y)};
    columns_ = static_cast<int>(screen.x) / kTile + 1;
    rows_ = static_cast<int>(screen.y) / kTile + 1;
    wordsPerRow_ = (columns_ + kBits - 1) / kBits;
    painted_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(wordsPerRow_), 0);
    const auto tile = [](float pixels) { return static_cast<int>(std::floor(pixels / kTile)); };
    // Later parts first: each hides what was drawn before it.
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (part->firstIndex >= 0) {
            // The tiles with a pixel that it may touch, as far as they lie on the screen.
            const int left = std::max(tile(part->bounds.min.x), 0);
            const int right = std::min(tile(part->bounds.max.x), columns_ - 1);
            const int top = std::max(tile(part->bounds.min.y), 0);
            const int bottom = std::min(tile(part->bounds.max.y), rows_ - 1);
            if (left > right || top > bottom || IsPainted(left, right, top, bottom)) {
                hidden.push_back(part->firstIndex);
                continue;
            }
        }
        const Rect& opaque = part->opaque;
        if (!(opaque.min.x < opaque.max.x && opaque.min.y < opaque.max.y)) {
            continue;
        }
        // The tiles whose pixels' centres all lie in it. Beyond the screen there are no pixels to paint.
        const auto from = [&](float edge) {
            return edge <= 0 ? 0 : static_cast<int>(std::ceil((edge - 0.5f) / kTile));
        };
        const auto to = [&](float edge, float end, int last) {
            return edge >= end ? last : tile(edge + 0.5f) - 1;
        };
        const int left = from(opaque.min.x);
        const int right = to(opaque.max.x, screen.x, columns_ - 1);
        const int top = from(opaque.min.y);
        const int bottom = to(opaque.max.y, screen.y, rows_ - 1);
        if (left <= right && top <= bottom) {
            Paint(left, right, top, bottom);
        }
    }
    std::ranges::reverse(hidden);
}

}  // namespace engine
