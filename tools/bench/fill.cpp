#include "bench/fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/artwork.h"
#include "engine/render/atlas.h"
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

// The triangles of one batch, each with its area inside the batch's clip, in pixels.
template <class Visit>
void ForEachTriangle(const engine::DrawList& list, Visit visit) {
    const Vec2 screen = list.screenSize();
    const auto& vertices = list.vertices();
    const auto& indices = list.indices();
    std::vector<Vec2> polygon;
    std::vector<Vec2> scratch;
    for (const engine::DrawList::Batch& batch : list.batches()) {
        // Clips are kept y up, from the bottom left; vertices y down, from the top left.
        const Vec2 min{batch.clip.min.x, screen.y - batch.clip.max.y};
        const Vec2 max{batch.clip.max.x, screen.y - batch.clip.min.y};
        if (max.x <= min.x || max.y <= min.y) {
            continue;
        }
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            std::array<const engine::DrawList::Vertex*, 3> corners{};
            std::array<Vec2, 3> triangle;
            for (int corner = 0; corner < 3; ++corner) {
                const int index =
                    batch.firstVertex + indices.at(static_cast<size_t>(batch.firstIndex) +
                                                   static_cast<size_t>(i) + static_cast<size_t>(corner));
                const auto at = static_cast<size_t>(corner);
                corners.at(at) = &vertices.at(static_cast<size_t>(index));
                triangle.at(at) = corners.at(at)->position;
            }
            visit(batch, corners, AreaWithin(triangle, min, max, polygon, scratch));
        }
    }
}

// In pixels: half of a square about 63 pixels wide.
constexpr double kLargeTriangle = 2000;

// A picture in the atlas, as the breakdown names it.
struct Placed {
    std::string label;
    int page = 0;
    // In texels of its page, without the border.
    Vec2 min;
    Vec2 max;
    const engine::Bitmap* pixels = nullptr;
    // Of the bitmap's top left texel on the page.
    Vec2 corner;
};

std::string LabelOf(const engine::Atlas::Key& key) {
    using Kind = engine::Atlas::Kind;
    if (key.kind == Kind::Glyph || key.kind == Kind::Text) {
        return "text";
    }
    if (key.kind == Kind::Shape) {
        return key.size == 0 ? "box" : "rounded";
    }
    const engine::Artwork* artwork = engine::FindArtwork(key.id);
    std::string name = artwork ? artwork->name : "sprite";
    // The parts of one figure count together.
    name = name.substr(0, name.find('/'));
    static constexpr std::array kLooks{"", " grey", " flash", " outline"};
    return name + kLooks.at(std::min<size_t>(key.variant, kLooks.size() - 1));
}

// The share of the texels whose centres lie in a triangle of uv that are fully transparent.
double ClearShare(const Placed& picture, const std::array<Vec2, 3>& texels) {
    const engine::Bitmap& bitmap = *picture.pixels;
    const auto edge = [](Vec2 a, Vec2 b, Vec2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    const float twice = edge(texels[0], texels[1], texels[2]);
    if (twice == 0) {
        return 0;
    }
    const Vec2 low{std::min({texels[0].x, texels[1].x, texels[2].x}),
                   std::min({texels[0].y, texels[1].y, texels[2].y})};
    const Vec2 high{std::max({texels[0].x, texels[1].x, texels[2].x}),
                    std::max({texels[0].y, texels[1].y, texels[2].y})};
    int all = 0;
    int clear = 0;
    for (int y = static_cast<int>(std::floor(low.y)); y <= static_cast<int>(high.y); ++y) {
        for (int x = static_cast<int>(std::floor(low.x)); x <= static_cast<int>(high.x); ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float a = edge(texels[1], texels[2], centre) / twice;
            const float b = edge(texels[2], texels[0], centre) / twice;
            if (a < 0 || b < 0 || a + b > 1) {
                continue;
            }
            const int column = x - static_cast<int>(picture.corner.x);
            const int row = y - static_cast<int>(picture.corner.y);
            if (column < 0 || row < 0 || column >= bitmap.width || row >= bitmap.height) {
                continue;
            }
            ++all;
            clear += bitmap.At(column, row)[3] == 0 ? 1 : 0;
        }
    }
    return all == 0 ? 0 : static_cast<double>(clear) / all;
}

// A triangle as the screen shows it, for the pass that finds what later ones paint over.
struct Drawn {
    std::string label;
    std::array<Vec2, 3> corners;
    std::array<Vec2, 3> texels;
    // Its picture, when it has pixels of its own.
    const Placed* picture = nullptr;
    bool opaqueColor = false;
    // Whether all of it is of one colour, one point of the atlas in one colour at every corner, as plain
    // boxes and the insides of rounded ones are: such a triangle could be cut to what of it shows without
    // changing a pixel, where a picture's could not (the device samples a picture by the corners of each
    // triangle).
    bool plain = false;
    // In pixels from the top left.
    Vec2 clipMin;
    Vec2 clipMax;
    std::array<std::array<std::uint8_t, 4>, 3> colors{};
};

// Calls `visit(x, y, a, b)` for each pixel whose centre lies in a triangle and its clip, `a` and `b` being
// the weights of its first two corners there.
template <class Visit>
void ForEachPixel(const Drawn& drawn, int width, int height, Visit visit) {
    const std::array<Vec2, 3>& p = drawn.corners;
    const auto edge = [](Vec2 a, Vec2 b, Vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const float twice = edge(p[0], p[1], p[2]);
    if (twice == 0) {
        return;
    }
    const auto low = [](float a, float b, float c, float clip) {
        return std::max(static_cast<int>(std::floor(std::max(std::min({a, b, c}), clip))), 0);
    };
    const auto high = [](float a, float b, float c, float clip, int end) {
        return std::min(static_cast<int>(std::ceil(std::min(std::max({a, b, c}), clip))), end - 1);
    };
    for (int y = low(p[0].y, p[1].y, p[2].y, drawn.clipMin.y);
         y <= high(p[0].y, p[1].y, p[2].y, drawn.clipMax.y, height); ++y) {
        for (int x = low(p[0].x, p[1].x, p[2].x, drawn.clipMin.x);
             x <= high(p[0].x, p[1].x, p[2].x, drawn.clipMax.x, width); ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float a = edge(p[1], p[2], centre) / twice;
            const float b = edge(p[2], p[0], centre) / twice;
            if (a < 0 || b < 0 || a + b > 1 || centre.x < drawn.clipMin.x || centre.x > drawn.clipMax.x ||
                centre.y < drawn.clipMin.y || centre.y > drawn.clipMax.y) {
                continue;
            }
            visit(x, y, a, b);
        }
    }
}

// Where a pixel of a triangle samples its picture, in texels from the top left of the picture's pixels.
Vec2 TexelAt(const Drawn& drawn, float a, float b) {
    return drawn.texels[0] * a + drawn.texels[1] * b + drawn.texels[2] * (1 - a - b) - drawn.picture->corner;
}

// The device samples a picture linearly, blending the texels whose centres lie within a texel of the point:
// the least alpha among them, which is 255 only where the sample is surely opaque.
int SurelyAlpha(const engine::Bitmap& bitmap, Vec2 texel) {
    const int left = static_cast<int>(std::floor(texel.x - 0.5f));
    const int top = static_cast<int>(std::floor(texel.y - 0.5f));
    int alpha = 255;
    for (int row = top; row <= top + 1; ++row) {
        for (int column = left; column <= left + 1; ++column) {
            const bool inside = column >= 0 && row >= 0 && column < bitmap.width && row < bitmap.height;
            alpha = std::min<int>(alpha, inside ? bitmap.At(column, row)[3] : 0);
        }
    }
    return alpha;
}

// Of each label's triangles, the pixels whose centres they hold, and those of them that a later triangle
// paints over with surely opaque pixels: what the device fills only for it to be painted over.
struct Hidden {
    double pixels = 0;
    double hidden = 0;
};

// What of it the list could leave out at best without changing the picture: the pixels of the triangles that
// are painted over all over, and those painted over in the rest of the plain ones.
struct Avoidable {
    double whole = 0;
    double plain = 0;
    // The whole ones by label.
    std::map<std::string, double> wholeParts;
};

std::map<std::string, Hidden> HiddenPixels(const std::vector<Drawn>& triangles, Vec2 screen,
                                           Avoidable& avoidable) {
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    std::vector<bool> painted(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::map<std::string, Hidden> hidden;
    for (auto drawn = triangles.rbegin(); drawn != triangles.rend(); ++drawn) {
        Hidden& count = hidden[drawn->label];
        const Hidden before = count;
        ForEachPixel(*drawn, width, height, [&](int x, int y, float a, float b) {
            const auto at =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            ++count.pixels;
            if (painted[at]) {
                ++count.hidden;
                return;
            }
            const int alpha =
                drawn->picture ? SurelyAlpha(*drawn->picture->pixels, TexelAt(*drawn, a, b)) : 255;
            painted[at] = drawn->opaqueColor && alpha == 255;
        });
        const double pixels = count.pixels - before.pixels;
        const double paintedOver = count.hidden - before.hidden;
        if (pixels > 0 && paintedOver == pixels) {
            avoidable.whole += pixels;
            avoidable.wholeParts[drawn->label] += pixels;
        } else if (drawn->plain) {
            avoidable.plain += paintedOver;
        }
    }
    return hidden;
}

// The frame's picture as the device paints it, near enough to tell where it changes: each pixel blends over
// the one before it the colour of its corners times its picture's, sampled linearly.
std::vector<std::array<float, 3>> Painted(const std::vector<Drawn>& triangles, Vec2 screen,
                                          const engine::Color& clear) {
    const int width = static_cast<int>(screen.x);
    const int height = static_cast<int>(screen.y);
    std::vector<std::array<float, 3>> pixels(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
        {clear.r * 255, clear.g * 255, clear.b * 255});
    for (const Drawn& drawn : triangles) {
        ForEachPixel(drawn, width, height, [&](int x, int y, float a, float b) {
            std::array<float, 4> color{};
            for (std::size_t channel = 0; channel < color.size(); ++channel) {
                const auto corner = [&](std::size_t at) {
                    return static_cast<float>(drawn.colors.at(at).at(channel));
                };
                color.at(channel) = (corner(0) * a + corner(1) * b + corner(2) * (1 - a - b)) / 255;
            }
            if (drawn.picture) {
                const engine::Bitmap& bitmap = *drawn.picture->pixels;
                const Vec2 texel = TexelAt(drawn, a, b) - Vec2{0.5f, 0.5f};
                const int left = static_cast<int>(std::floor(texel.x));
                const int top = static_cast<int>(std::floor(texel.y));
                const Vec2 share{texel.x - static_cast<float>(left), texel.y - static_cast<float>(top)};
                std::array<float, 4> sampled{};
                for (int row = 0; row < 2; ++row) {
                    for (int column = 0; column < 2; ++column) {
                        const int u = std::clamp(left + column, 0, bitmap.width - 1);
                        const int v = std::clamp(top + row, 0, bitmap.height - 1);
                        const float weight =
                            (column == 1 ? share.x : 1 - share.x) * (row == 1 ? share.y : 1 - share.y);
                        for (std::size_t channel = 0; channel < sampled.size(); ++channel) {
                            sampled.at(channel) +=
                                weight * static_cast<float>(bitmap.At(u, v).at(channel)) / 255;
                        }
                    }
                }
                for (std::size_t channel = 0; channel < color.size(); ++channel) {
                    color.at(channel) *= sampled.at(channel);
                }
            }
            std::array<float, 3>& pixel =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            for (std::size_t channel = 0; channel < pixel.size(); ++channel) {
                pixel.at(channel) = color.at(channel) * 255 * color[3] + pixel.at(channel) * (1 - color[3]);
            }
        });
    }
    return pixels;
}

// The atlas's pictures, as the breakdown names them.
std::vector<Placed> PlacedPictures(const engine::Atlas& atlas) {
    std::vector<Placed> placed;
    atlas.ForEachPicture(
        [&](const engine::Atlas::Key& key, const engine::AtlasRegion& region, const engine::Bitmap& pixels) {
            const engine::Atlas::Page& page = atlas.pages().at(region.page);
            const Vec2 size{static_cast<float>(page.width), static_cast<float>(page.height)};
            // A region's uv has its picture's bottom left as `min`, rows counting down the page.
            const Vec2 min{std::min(region.uv.min.x, region.uv.max.x) * size.x,
                           std::min(region.uv.min.y, region.uv.max.y) * size.y};
            const Vec2 max{std::max(region.uv.min.x, region.uv.max.x) * size.x,
                           std::max(region.uv.min.y, region.uv.max.y) * size.y};
            placed.push_back({LabelOf(key), region.page, min, max, pixels.pixels.empty() ? nullptr : &pixels,
                              min - Vec2{1, 1}});
        });
    return placed;
}

// The triangles that fill pixels, in the order drawn, each with its label, its area within its clip and its
// share of clear texels in `shares`.
struct Share {
    double pixels = 0;
    double clear = 0;
    int triangles = 0;
};

std::vector<Drawn> DrawnTriangles(const engine::DrawList& list, const std::vector<Placed>& placed,
                                  std::map<std::string, Share>& shares) {
    const engine::Atlas& atlas = list.atlas();
    const Vec2 screen = list.screenSize();
    std::vector<Drawn> triangles;
    ForEachTriangle(list, [&](const engine::DrawList::Batch& batch,
                              const std::array<const engine::DrawList::Vertex*, 3>& corners, double area) {
        if (area <= 0) {
            return;
        }
        const engine::Atlas::Page& page = atlas.pages().at(batch.page);
        const Vec2 size{static_cast<float>(page.width), static_cast<float>(page.height)};
        std::array<Vec2, 3> texels;
        for (size_t corner = 0; corner < 3; ++corner) {
            texels.at(corner) = Scaled(corners.at(corner)->uv, size);
        }
        const Vec2 centre = (texels[0] + texels[1] + texels[2]) / 3;
        const auto found = std::ranges::find_if(placed, [&](const Placed& picture) {
            return picture.page == batch.page && centre.x >= picture.min.x - 1 &&
                   centre.x <= picture.max.x + 1 && centre.y >= picture.min.y - 1 &&
                   centre.y <= picture.max.y + 1;
        });
        std::string label = found == placed.end() ? "unknown" : found->label;
        if (label == "box") {
            const bool opaque =
                std::ranges::all_of(corners, [](const auto* vertex) { return vertex->color[3] == 255; });
            label += opaque ? " opaque" : " translucent";
        }
        if (label == "rounded" || label.starts_with("box")) {
            // Ground and panels apart from bars and marks.
            label += area > kLargeTriangle ? " large" : " small";
        }
        Share& share = shares[label];
        share.pixels += area;
        ++share.triangles;
        if (found != placed.end() && found->pixels) {
            share.clear += area * ClearShare(*found, texels);
        }
        triangles.push_back(
            {label,
             {corners[0]->position, corners[1]->position, corners[2]->position},
             texels,
             found != placed.end() && found->pixels ? &*found : nullptr,
             std::ranges::all_of(corners, [](const auto* vertex) { return vertex->color[3] == 255; }),
             texels[0] == texels[1] && texels[1] == texels[2] && corners[0]->color == corners[1]->color &&
                 corners[1]->color == corners[2]->color,
             {batch.clip.min.x, screen.y - batch.clip.max.y},
             {batch.clip.max.x, screen.y - batch.clip.min.y},
             {corners[0]->color, corners[1]->color, corners[2]->color}});
    });
    return triangles;
}

}  // namespace

void PrintFillBreakdown(std::string_view scene, const engine::DrawList& list) {
    const std::vector<Placed> placed = PlacedPictures(list.atlas());
    std::map<std::string, Share> shares;
    const std::vector<Drawn> triangles = DrawnTriangles(list, placed, shares);
    const Vec2 screen = list.screenSize();
    Avoidable avoidable;
    const std::map<std::string, Hidden> hidden = HiddenPixels(triangles, screen, avoidable);
    std::vector<std::pair<std::string, Share>> sorted(shares.begin(), shares.end());
    std::ranges::sort(sorted, std::greater{}, [](const auto& item) { return item.second.pixels; });
    const double screenPixels = static_cast<double>(screen.x) * screen.y;
    // The rest in one line.
    constexpr double kSmallestShown = 0.005;
    double others = 0;
    int otherTriangles = 0;
    int triangleCount = 0;
    for (const auto& [label, share] : sorted) {
        triangleCount += share.triangles;
        if (share.pixels / screenPixels < kSmallestShown) {
            others += share.pixels;
            otherTriangles += share.triangles;
            continue;
        }
        std::cout << fmt::format("fill_{}_part {} {:.3f} {:.0f}% {:.0f}% {}\n", scene, label,
                                 share.pixels / screenPixels, 100 * share.clear / share.pixels,
                                 100 * hidden.at(label).hidden / std::max(hidden.at(label).pixels, 1.0),
                                 share.triangles);
    }
    std::cout << fmt::format("fill_{}_part others {:.3f} {}\nfill_{}_triangles {}\n", scene,
                             others / screenPixels, otherTriangles, scene, triangleCount);
    double allHidden = 0;
    for (const auto& [label, count] : hidden) {
        allHidden += count.hidden;
    }
    std::cout << fmt::format("fill_{}_hidden {:.3f}\n", scene, allHidden / screenPixels);
    std::cout << fmt::format("fill_{}_hidden_whole {:.3f}\nfill_{}_hidden_plain {:.3f}\n", scene,
                             avoidable.whole / screenPixels, scene, avoidable.plain / screenPixels);
    std::vector<std::pair<std::string, double>> whole(avoidable.wholeParts.begin(),
                                                      avoidable.wholeParts.end());
    std::ranges::sort(whole, std::greater{}, [](const auto& item) { return item.second; });
    double otherWhole = 0;
    for (const auto& [label, pixels] : whole) {
        if (pixels / screenPixels < kSmallestShown) {
            otherWhole += pixels;
            continue;
        }
        std::cout << fmt::format("fill_{}_hidden_whole_part {} {:.3f}\n", scene, label,
                                 pixels / screenPixels);
    }
    std::cout << fmt::format("fill_{}_hidden_whole_part others {:.3f}\n", scene, otherWhole / screenPixels);
}

void PrintShownLeftOut(std::string_view scene, const engine::DrawList& whole, const engine::DrawList& list) {
    const std::vector<Placed> placed = PlacedPictures(list.atlas());
    std::map<std::string, Share> shares;
    const std::vector<std::array<float, 3>> expected =
        Painted(DrawnTriangles(whole, placed, shares), whole.screenSize(),
                whole.background().value_or(engine::Color::Black()));
    const std::vector<std::array<float, 3>> painted =
        Painted(DrawnTriangles(list, placed, shares), list.screenSize(),
                list.background().value_or(engine::Color::Black()));
    if (painted.size() != expected.size()) {
        engine::Fail("the {} was drawn at another size", scene);
    }
    // Beyond the two levels that a rounding may change, as in comparing the gallery.
    constexpr float kUnseen = 2.5f;
    int shown = 0;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(painted[i].at(channel) - expected[i].at(channel)) > kUnseen) {
                ++shown;
                break;
            }
        }
    }
    std::cout << fmt::format("fill_{}_left_out_shown {}\n", scene, shown);
}

double FillRatio(const engine::DrawList& list) {
    double covered = 0;
    ForEachTriangle(list, [&covered](const auto&, const auto&, double area) { covered += area; });
    const Vec2 screen = list.screenSize();
    return covered / (static_cast<double>(screen.x) * screen.y);
}

}  // namespace bench
