#include "bench/fill.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"

namespace bench {
namespace {

using engine::Vec2;

// Keeps the part of a convex polygon where `inside` holds, `inside` being a half plane given by its edge.
template <class Inside, class Cross>
void ClipBy(std::vector<Vec2>& polygon, std::vector<Vec2>& scratch, Inside inside, Cross cross) {
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        if (inside(a)) {
            scratch.push_back(a);
        }
        if (inside(a) != inside(b)) {
            scratch.push_back(cross(a, b));
        }
    }
    polygon.swap(scratch);
}

double Area(const std::vector<Vec2>& polygon) {
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[(i + 1) % polygon.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twice) / 2;
}

// A triangle's area inside a rectangle, both in the vertices' pixels.
double AreaWithin(std::array<Vec2, 3> triangle, Vec2 min, Vec2 max, std::vector<Vec2>& polygon,
                  std::vector<Vec2>& scratch) {
    polygon.assign(triangle.begin(), triangle.end());
    const auto atX = [](float x) {
        return [x](Vec2 a, Vec2 b) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    const auto atY = [](float y) {
        return [y](Vec2 a, Vec2 b) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    ClipBy(
        polygon, scratch, [&](Vec2 p) { return p.x >= min.x; }, atX(min.x));
    ClipBy(
        polygon, scratch, [&](Vec2 p) { return p.x <= max.x; }, atX(max.x));
    ClipBy(
        polygon, scratch, [&](Vec2 p) { return p.y >= min.y; }, atY(min.y));
    ClipBy(
        polygon, scratch, [&](Vec2 p) { return p.y <= max.y; }, atY(max.y));
    return polygon.size() < 3 ? 0 : Area(polygon);
}

}  // namespace

double FillRatio(const engine::DrawList& list) {
    const Vec2 screen = list.screenSize();
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    std::vector<Vec2> polygon;
    std::vector<Vec2> scratch;
    double covered = 0;
    for (const engine::DrawList::Batch& batch : list.batches()) {
        // Clips are kept y up, from the bottom left; vertices y down, from the top left.
        const Vec2 min{batch.clip.min.x, screen.y - batch.clip.max.y};
        const Vec2 max{batch.clip.max.x, screen.y - batch.clip.min.y};
        if (max.x <= min.x || max.y <= min.y) {
            continue;
        }
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            std::array<Vec2, 3> triangle;
            for (int corner = 0; corner < 3; ++corner) {
                const int index =
                    batch.firstVertex + indices.at(static_cast<size_t>(batch.firstIndex + i + corner));
                triangle.at(static_cast<size_t>(corner)) = vertices.at(static_cast<size_t>(index)).position;
            }
            covered += AreaWithin(triangle, min, max, polygon, scratch);
        }
    }
    return covered / (static_cast<double>(screen.x) * screen.y);
}

}  // namespace bench
