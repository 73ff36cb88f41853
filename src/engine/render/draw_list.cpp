#include "engine/render/draw_list.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <span>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/render/artwork.h"
#include "engine/render/rasters.h"

namespace engine {
namespace {

constexpr Rect kWhole{{0, 0}, {1, 1}};

// The point at a share of a rectangle.
Vec2 PointIn(const Rect& rect, Vec2 share) {
    return rect.min + Scaled(rect.Size(), share);
}

Rect PartOf(const Rect& rect, const Rect& share) {
    return {PointIn(rect, share.min), PointIn(rect, share.max)};
}

std::array<Vec2, 4> CornersOf(const Rect& rect) {
    return {rect.min, Vec2{rect.max.x, rect.min.y}, rect.max, Vec2{rect.min.x, rect.max.y}};
}

// A rectangle whose corners are swapped draws its picture mirrored.
Rect Flipped(Rect rect, const Paint& paint) {
    if (paint.flipX) {
        std::swap(rect.min.x, rect.max.x);
    }
    if (paint.flipY) {
        std::swap(rect.min.y, rect.max.y);
    }
    return rect;
}

// Four of these for every colour drawn: a clamped channel is never negative, so adding a half rounds it
// without a call into the maths library.
std::uint8_t ToByte(float channel) {
    // As Clamp01 has it, without a branch: a NaN stays one.
    const float clamped = std::min(std::max(channel, 0.0f), 1.0f);
    return static_cast<std::uint8_t>(clamped * 255 + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// The four cuts across one axis of a nine-slice. Borders shrink when there is no room for both.
std::array<float, 4> Cuts(float from, float to, float first, float second) {
    const float fit =
        std::copysign(std::min(1.0f, std::abs(to - from) / std::max(first + second, 1e-6f)), to - from);
    return {from, from + first * fit, to - second * fit, to};
}

// Makes unit vectors of the vectors (x[i], y[i]) in place, as Vec2::Normalized() makes them, four at a
// time: `count` is a whole number of fours.
void Normalize(float* x, float* y, std::size_t count) {
#if defined(__SSE2__)
    const __m128 shortest = _mm_set1_ps(0.00001f);
    for (std::size_t i = 0; i < count; i += 4) {
        const __m128 alongX = _mm_loadu_ps(x + i);
        const __m128 alongY = _mm_loadu_ps(y + i);
        const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(alongX, alongX), _mm_mul_ps(alongY, alongY)));
        // Too short to have a direction: nothing.
        const __m128 keep = _mm_cmpgt_ps(length, shortest);
        _mm_storeu_ps(x + i, _mm_and_ps(keep, _mm_div_ps(alongX, length)));
        _mm_storeu_ps(y + i, _mm_and_ps(keep, _mm_div_ps(alongY, length)));
    }
#else
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 unit = Vec2{x[i], y[i]}.Normalized();
        x[i] = unit.x;
        y[i] = unit.y;
    }
#endif
}

}  // namespace

void DrawList::Begin(Vec2 screenSize) {
    atlas_.BeginFrame(static_cast<int>(screenSize.y));
    screenSize_ = screenSize;
    clips_.assign(1, Rect{{}, screenSize});
    openPage_ = 0;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    solids_.clear();
    parts_.clear();
    coversAll_ = false;
    background_.reset();
    clearables_.clear();
    clearableQuads_.clear();
    restScale_ = 1;
    opacity_ = 1;
    SetTransform({});
}

void DrawList::BeginPart(const DrawList& whole) {
    screenSize_ = whole.screenSize_;
    clips_ = whole.clips_;
    openPage_ = 0;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    solids_.clear();
    isPart_ = true;
    parts_.clear();
    covers_.clear();
    hidAll_ = false;
    coversAll_ = false;
    background_.reset();
    clearables_.clear();
    clearableQuads_.clear();
    restScale_ = whole.restScale_;
    opacity_ = whole.opacity_;
    SetTransform(whole.transform_);
}

void DrawList::Append(const DrawList& part) {
    Fill(part, Place(part));
}

DrawList::Placement DrawList::Place(const DrawList& part) {
    if (part.hidAll_) {
        vertices_.clear();
        indices_.clear();
        batches_.clear();
        solids_.clear();
        parts_.clear();
        coversAll_ = true;
        clearables_.clear();
        clearableQuads_.clear();
    } else {
        // The solid boxes of the part have seen its pictures already; those here have not.
        const std::size_t solids = solids_.size();
        for (const Rect& painted : part.covers_) {
            Cover(painted, solids);
        }
    }
    Placement at{static_cast<int>(vertices_.size()), static_cast<int>(indices_.size()), parts_.size(),
                 solids_.size()};
    for (SolidBox box : part.solids_) {
        box.firstVertex += at.firstVertex;
        solids_.push_back(box);
    }
    const int firstQuad = static_cast<int>(clearableQuads_.size());
    for (Clearable clearable : part.clearables_) {
        clearable.firstVertex += at.firstVertex;
        clearable.firstQuad += firstQuad;
        clearable.endQuad += firstQuad;
        clearables_.push_back(clearable);
    }
    for (const ClearableQuad& quad : part.clearableQuads_) {
        clearableQuads_.push_back({quad.firstIndex + at.firstIndex, quad.firstVertex + at.firstVertex});
    }
    // The room for what Fill() copies, left as it is until then.
    parts_.resize(parts_.size() + part.parts_.size());
    vertices_.resize(vertices_.size() + part.vertices_.size());
    indices_.resize(indices_.size() + part.indices_.size());
    auto batch = part.batches_.begin();
    if (batch != part.batches_.end() && !batches_.empty() && batches_.back().page == batch->page &&
        batches_.back().clip == batch->clip) {
        // The part's first draw call goes on with the last one here, whose indices count from its own
        // first vertex.
        Batch& last = batches_.back();
        at.shift = at.firstVertex - last.firstVertex;
        at.shifted = batch->indexCount;
        last.indexCount += batch->indexCount;
        last.vertexCount += batch->vertexCount;
        ++batch;
    }
    for (; batch != part.batches_.end(); ++batch) {
        Batch& added = batches_.emplace_back(*batch);
        added.firstVertex += at.firstVertex;
        added.firstIndex += at.firstIndex;
    }
    clips_ = part.clips_;
    openPage_ = 0;
    restScale_ = part.restScale_;
    opacity_ = part.opacity_;
    SetTransform(part.transform_);
    return at;
}

void DrawList::Fill(const DrawList& part, const Placement& at) {
    DrawnPart* const drawn = parts_.data() + at.firstPart;
    std::copy(part.parts_.begin(), part.parts_.end(), drawn);
    for (DrawnPart& placed : std::span(drawn, part.parts_.size())) {
        placed.firstIndex += placed.firstIndex >= 0 ? at.firstIndex : 0;
    }
    std::copy(part.vertices_.begin(), part.vertices_.end(), vertices_.data() + at.firstVertex);
    const auto shifted = static_cast<std::ptrdiff_t>(at.shifted);
    int* const indices = indices_.data() + at.firstIndex;
    std::copy(part.indices_.begin(), part.indices_.end(), indices);
    for (int& index : std::span(indices, indices + shifted)) {
        index += at.shift;
    }
    // Its solid boxes as what was placed after it has left them.
    for (const SolidBox& box : std::span(solids_).subspan(at.firstSolid, part.solids_.size())) {
        WritePieces(box);
    }
}

void DrawList::SetTransform(const Affine& localToScreen) {
    transform_ = localToScreen;
    scale_ = std::sqrt(std::max(transform_.xAxis.SqrLength(), transform_.yAxis.SqrLength()));
}

void DrawList::SetRestScale(float pixelsPerUnit) {
    restScale_ = pixelsPerUnit;
}

float DrawList::RasterScale() const {
    constexpr float kToleratedGrowth = 1.2f;
    const float growth = scale_ / restScale_;
    if (!(growth > kToleratedGrowth)) {
        return restScale_;
    }
    // Beyond that, two rasters to the octave.
    return restScale_ * std::exp2(std::ceil(2 * std::log2(growth)) / 2);
}

void DrawList::PushClip(const Rect& rect) {
    const Rect inner = ScreenBounds(rect);
    const Rect outer = clips_.back();
    const Vec2 min{std::max(inner.min.x, outer.min.x), std::max(inner.min.y, outer.min.y)};
    const Vec2 max{std::min(inner.max.x, outer.max.x), std::min(inner.max.y, outer.max.y)};
    clips_.push_back({min, {std::max(min.x, max.x), std::max(min.y, max.y)}});
    openPage_ = 0;
}

void DrawList::PopClip() {
    if (clips_.size() <= 1) {
        Fail("PopClip without PushClip");
    }
    clips_.pop_back();
    openPage_ = 0;
}

DrawList::Memo& DrawList::ThreadsMemo() {
    thread_local Memo memo;
    return memo;
}

const AtlasRegion& DrawList::SpriteRegionOf(const Artwork& artwork, float scale, SpriteLook look) {
    const auto scaleBits = std::bit_cast<std::uint32_t>(scale);
    const auto lookBits = static_cast<std::uint16_t>(look);
    const std::uint64_t key = std::uint64_t{artwork.id} << 32 ^ scaleBits ^ std::uint64_t{lookBits} << 30;
    Memo& memo = isPart_ ? ThreadsMemo() : memo_;
    if (memo.generation != atlas_.generation()) [[unlikely]] {
        // The atlas has forgotten pictures or packed them afresh, or is another.
        memo.slots.fill({});
        memo.generation = atlas_.generation();
    }
    Remembered& slot = memo.slots[(key * 0x9E3779B97F4A7C15u >> 40) % memo.slots.size()];
    if (slot.kept && slot.artwork == artwork.id && slot.scaleBits == scaleBits && slot.look == lookBits) {
        if (slot.frame == atlas_.frame()) {
            return slot.kept.region();
        }
        // The atlas keeps what each frame draws.
        slot.frame = atlas_.frame();
        return atlas_.Use(slot.kept);
    }
    const Atlas::Kept kept = KeepSpriteRegion(atlas_, artwork, scale, look);
    // A picture not packed yet, while the atlas is shared, is asked for again.
    if (kept) {
        slot = {artwork.id, scaleBits, lookBits, atlas_.frame(), kept};
    }
    return kept.region();
}

template <class Draw>
void DrawList::ForEachLayer(Sprite sprite, Vec2 size, const Paint& paint, Draw draw) {
    const Artwork& artwork = sprite.artwork();
    const float scale =
        std::max(std::abs(size.x) / artwork.size.x, std::abs(size.y) / artwork.size.y) * RasterScale();
    const auto layer = [&](SpriteLook look, Color color) {
        if (color.a > 0) {
            draw(SpriteRegionOf(artwork, scale, look), color);
        }
    };
    layer(SpriteLook::Outline, paint.outline.WithAlpha(paint.outline.a * paint.tint.a));
    layer(paint.grey ? SpriteLook::Grey : SpriteLook::Plain, paint.tint);
    layer(SpriteLook::Silhouette, paint.flash.WithAlpha(paint.flash.a * paint.tint.a));
}

void DrawList::Image(Sprite sprite, const Rect& rect, const Paint& paint) {
    if (ScreenBounds(rect).Overlaps(clips_.back())) {
        ImageWithin(sprite, rect, paint);
    }
}

void DrawList::ImageWithin(Sprite sprite, const Rect& rect, const Paint& paint) {
    if (!sprite || !(opacity_ > 0 && scale_ > 0)) {
        return;
    }
    ForEachLayer(sprite, rect.Size(), paint, [&](const AtlasRegion& region, Color color) {
        Region(region, PartOf(Flipped(rect, paint), region.bounds), color);
    });
}

void DrawList::Outline(Sprite sprite, const Rect& rect, Color color) {
    if (sprite && color.a > 0 && IsVisible(rect)) {
        const float scale = std::abs(rect.Size().y) / sprite.size().y * RasterScale();
        const AtlasRegion& region = SpriteRegionOf(sprite.artwork(), scale, SpriteLook::Outline);
        Region(region, PartOf(rect, region.bounds), color);
    }
}

void DrawList::Sliced(Sprite sprite, const Rect& rect, const Paint& paint, float borderScale) {
    if (!sprite || !IsVisible(rect)) {
        return;
    }
    const Vec2 size = sprite.size();
    const auto scaled = [edges = sprite.border()](float x, float y) {
        return SliceBorder{edges.left * x, edges.top * y, edges.right * x, edges.bottom * y};
    };
    ForEachLayer(sprite, size * borderScale, paint, [&](const AtlasRegion& region, Color color) {
        // An outline reaches beyond the picture, and its borders grow by as much.
        const Vec2 margin = Scaled(-region.bounds.min, size);
        const Vec2 whole = size + margin * 2;
        const auto widened = [&](float x, float y) {
            const SliceBorder edges = scaled(x, y);
            return SliceBorder{edges.left + margin.x * x, edges.top + margin.y * y,
                               edges.right + margin.x * x, edges.bottom + margin.y * y};
        };
        const Rect target{rect.min - margin * borderScale, rect.max + margin * borderScale};
        NineSlice(region, widened(1 / whole.x, 1 / whole.y), Flipped(target, paint),
                  widened(borderScale, borderScale), color);
    });
}

void DrawList::Tiled(Sprite sprite, const Rect& rect, Vec2 tileSize, const Paint& paint, Vec2 offset) {
    if (!sprite || tileSize.x <= 0 || tileSize.y <= 0 || !IsVisible(rect)) {
        return;
    }
    // In tiles.
    const Vec2 from{offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    const Vec2 to = from + Vec2{rect.Size().x / tileSize.x, rect.Size().y / tileSize.y};
    ForEachLayer(sprite, tileSize, paint, [&](const AtlasRegion& region, Color color) {
        for (float y = 0; y < to.y; ++y) {
            for (float x = 0; x < to.x; ++x) {
                const Vec2 tile{x, y};
                const Rect shown{{std::max(x, from.x), std::max(y, from.y)},
                                 {std::min(x + 1, to.x), std::min(y + 1, to.y)}};
                const Rect target{rect.min + Scaled(shown.min - from, tileSize),
                                  rect.min + Scaled(shown.max - from, tileSize)};
                if (IsVisible(target)) {
                    Patch(region, {shown.min - tile, shown.max - tile}, target, color);
                }
            }
        }
    });
}

void DrawList::Filled(Sprite sprite, const Rect& rect, FillMode mode, float amount, const Paint& paint) {
    if (!sprite || !(amount > 0) || !IsVisible(rect)) {
        return;
    }
    amount = std::min(amount, 1.0f);
    ForEachLayer(sprite, rect.Size(), paint, [&](const AtlasRegion& region, Color color) {
        const Rect target = PartOf(Flipped(rect, paint), region.bounds);
        const auto show = [&](const Rect& share) { Patch(region, share, PartOf(target, share), color); };
        switch (mode) {
        case FillMode::FromLeft:
            return show({{0, 0}, {amount, 1}});
        case FillMode::FromRight:
            return show({{1 - amount, 0}, {1, 1}});
        case FillMode::FromBottom:
            return show({{0, 0}, {1, amount}});
        case FillMode::FromTop:
            return show({{0, 1 - amount}, {1, 1}});
        case FillMode::Clockwise:
            return Sector(region, target, amount, color);
        case FillMode::CounterClockwise:
            return Sector(region, target, -amount, color);
        }
    });
}

bool DrawList::HidesAll(const Rect& rect, Color top, Color bottom) const {
    const Rect screen{{}, screenSize_};
    const Rect bounds = ScreenBounds(rect);
    return Bytes(top)[3] == 255 && Bytes(bottom)[3] == 255 && clips_.back() == screen &&
           transform_.xAxis.y == 0 && transform_.yAxis.x == 0 && bounds.min.x <= 0 && bounds.min.y <= 0 &&
           bounds.max.x >= screen.max.x && bounds.max.y >= screen.max.y;
}

void DrawList::Box(const Rect& rect, Color color) {
    Gradient(rect, color, color);
}

void DrawList::Gradient(const Rect& rect, Color top, Color bottom) {
    if ((top.a <= 0 && bottom.a <= 0) || !IsVisible(rect)) {
        return;
    }
    if (HidesAll(rect, top, bottom)) {
        // Nothing drawn so far would show: the device need not fill it only to paint over it.
        vertices_.clear();
        indices_.clear();
        batches_.clear();
        solids_.clear();
        parts_.clear();
        hidAll_ = isPart_;
        covers_.clear();
        openPage_ = 0;
        coversAll_ = true;
        clearables_.clear();
        clearableQuads_.clear();
        if (opened_) {
            opened_->firstVertex = 0;
            opened_->firstQuad = 0;
        }
    }
    const AtlasRegion& white = WhiteRegion(atlas_);
    const std::array<std::uint8_t, 4> topBytes = Bytes(top);
    const std::array<std::uint8_t, 4> bottomBytes = Bytes(bottom);
    Solid(rect, topBytes, bottomBytes, white.page, white.uv.Centre(),
          topBytes[3] == 255 && bottomBytes[3] == 255);
}

void DrawList::Solid(const Rect& rect, std::array<std::uint8_t, 4> top, std::array<std::uint8_t, 4> bottom,
                     int page, Vec2 uv, bool opaque, std::span<const Rect> painting) {
    if (rect.min.x == rect.max.x || rect.min.y == rect.max.y) {
        return;
    }
    const int first = UsePage(page);
    const std::array<Vec2, 4> corners = CornersOf(rect);
    const auto addQuad = [&] {
        for (std::size_t corner = 0; corner < corners.size(); ++corner) {
            AddVertex(corners[corner], uv, corner < 2 ? bottom : top);
        }
        AddPart(opaque ? PixelsWithin(rect) : Rect{});
        AddQuad(first, first + 1, first + 2, first + 3);
    };
    if (transform_.xAxis.y != 0 || transform_.yAxis.x != 0) {
        return addQuad();
    }
    // Upright: where it lies in the vertices' pixels.
    const Vec2 low = transform_ * rect.min;
    const Vec2 high = transform_ * rect.max;
    const Rect whole{{std::min(low.x, high.x), screenSize_.y - std::max(low.y, high.y)},
                     {std::max(low.x, high.x), screenSize_.y - std::min(low.y, high.y)}};
    // The device rounds the clip to whole pixels; nothing beyond those that it could keep shows.
    const Rect& clip = clips_.back();
    const Rect kept{{std::max(whole.min.x, std::floor(clip.min.x)),
                     std::max(whole.min.y, std::floor(screenSize_.y - clip.max.y))},
                    {std::min(whole.max.x, std::ceil(clip.max.x)),
                     std::min(whole.max.y, std::ceil(screenSize_.y - clip.min.y))}};
    const float least = screenSize_.x * screenSize_.y / kLargeShare;
    // What it surely paints: the pixels whose centres lie in it, within the clip that the device keeps; or
    // those of what it paints with the rim round it.
    const auto paint = [&](const Rect& pixels, float leastPainted) {
        const Rect painted{{std::max(pixels.min.x, std::ceil(clip.min.x)),
                            std::max(pixels.min.y, std::ceil(screenSize_.y - clip.max.y))},
                           {std::min(pixels.max.x, std::floor(clip.max.x)),
                            std::min(pixels.max.y, std::floor(screenSize_.y - clip.min.y))}};
        if (painted.max.x > painted.min.x && painted.max.y > painted.min.y &&
            painted.Size().x * painted.Size().y >= leastPainted) {
            Cover(painted);
            // Its pieces are never left out, but it hides what lies under it all the same.
            parts_.push_back({-1, {}, painted});
        }
    };
    for (const Rect& painted : opaque ? painting : std::span<const Rect>{}) {
        // A small inside may paint a large share of the screen with its rim, as a bar across it does.
        paint(PixelsWithin(painted), least);
    }
    const float area = std::max(kept.Size().x, 0.0f) * std::max(kept.Size().y, 0.0f);
    if (area < least) {
        return addQuad();
    }
    if (opaque && painting.empty()) {
        paint(whole, 0);
    }
    SolidBox& box = solids_.emplace_back();
    box.firstVertex = static_cast<int>(vertices_.size());
    box.whole = whole;
    // The colours of its upper and lower edges on the screen.
    const bool flipped = low.y > high.y;
    box.top = flipped ? bottom : top;
    box.bottom = flipped ? top : bottom;
    box.uv = uv;
    box.pieces[0] = kept;
    vertices_.resize(vertices_.size() + std::size_t{4} * kSolidPieces);
    batches_.back().vertexCount += 4 * kSolidPieces;
    for (int piece = 0; piece < kSolidPieces; ++piece) {
        const int corner = first + 4 * piece;
        AddQuad(corner, corner + 1, corner + 2, corner + 3);
    }
    WritePieces(box);
}

namespace {

bool IsEmpty(const Rect& rect) {
    return !(rect.min.x < rect.max.x && rect.min.y < rect.max.y);
}

// What is left of `piece` once `cover` is taken from it: up to four rectangles, a row above the cover, a row
// below it, and the ends beside it between them.
int Subtract(const Rect& piece, const Rect& cover, std::array<Rect, 4>& left) {
    const Rect common{{std::max(piece.min.x, cover.min.x), std::max(piece.min.y, cover.min.y)},
                      {std::min(piece.max.x, cover.max.x), std::min(piece.max.y, cover.max.y)}};
    if (IsEmpty(common)) {
        left[0] = piece;
        return 1;
    }
    int count = 0;
    const auto keep = [&](const Rect& rect) {
        if (!IsEmpty(rect)) {
            left.at(static_cast<std::size_t>(count++)) = rect;
        }
    };
    keep({piece.min, {piece.max.x, common.min.y}});
    keep({{piece.min.x, common.max.y}, piece.max});
    keep({{piece.min.x, common.min.y}, {common.min.x, common.max.y}});
    keep({{common.max.x, common.min.y}, {piece.max.x, common.max.y}});
    return count;
}

}  // namespace

void DrawList::Covered(const Rect& rect) {
    if (Bytes(Color::White())[3] == 255) {
        Cover(PixelsWithin(rect));
    }
}

template <class Visit>
void DrawList::ForEachTouched(int vertexEnd, Visit visit) const {
    for (const Batch& batch : batches_) {
        if (batch.firstVertex >= vertexEnd) {
            return;
        }
        const Vertex* first = vertices_.data() + batch.firstVertex;
        const int* index = indices_.data() + batch.firstIndex;
        const int end = vertexEnd - batch.firstVertex;
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            // Triangles come in the order they were drawn.
            if (index[i] >= end || index[i + 1] >= end || index[i + 2] >= end) {
                return;
            }
            const Vec2 a = first[index[i]].position;
            const Vec2 b = first[index[i + 1]].position;
            const Vec2 c = first[index[i + 2]].position;
            const Rect bounds{{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})},
                              {std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})}};
            // A triangle shrunk to nothing fills nothing; any other may touch the whole pixels round it.
            if (!IsEmpty(bounds)) {
                visit(Rect{{std::floor(bounds.min.x), std::floor(bounds.min.y)},
                           {std::ceil(bounds.max.x), std::ceil(bounds.max.y)}});
            }
        }
    }
}

void DrawList::BeginClearable(const Rect& rect, Color color) {
    const AtlasRegion& white = WhiteRegion(atlas_);
    opened_ = Clearable{static_cast<int>(vertices_.size()),
                        PixelsWithin(rect),
                        Bytes(color),
                        static_cast<int>(clearableQuads_.size()),
                        0,
                        white.page,
                        white.uv.Centre()};
}

void DrawList::ClearableBox(const Rect& rect) {
    if (!opened_ || !IsVisible(rect)) {
        return;
    }
    // As Box draws it, but one over the whole screen does not drop what was drawn before it.
    const std::size_t vertices = vertices_.size();
    const std::size_t indices = indices_.size();
    Solid(rect, opened_->color, opened_->color, opened_->page, opened_->uv, opened_->color[3] == 255);
    // A small box is one quad; a large one is drawn in pieces that later opaque ones may cut, a quad each.
    if (transform_.xAxis.y == 0 && transform_.yAxis.x == 0) {
        for (std::size_t quad = 0; vertices + 4 * quad < vertices_.size(); ++quad) {
            clearableQuads_.push_back(
                {static_cast<int>(indices + 6 * quad), static_cast<int>(vertices + 4 * quad)});
        }
    }
}

void DrawList::EndClearable() {
    if (opened_ && opened_->color[3] == 255 && !IsEmpty(opened_->pixels)) {
        opened_->endQuad = static_cast<int>(clearableQuads_.size());
        clearables_.push_back(*opened_);
    }
    opened_.reset();
}

void DrawList::LeaveClearablesToClear() {
    if (!coversAll_ || isPart_) {
        return;
    }
    const auto area = [](const Rect& part) { return IsEmpty(part) ? 0 : part.Size().x * part.Size().y; };
    for (const Clearable& clearable : clearables_) {
        const std::array<std::uint8_t, 4>& color = clearable.color;
        if (background_ && Bytes(*background_) != color) {
            continue;
        }
        // What nothing drawn before them touches.
        Rect pixels = clearable.pixels;
        ForEachTouched(clearable.firstVertex, [&](const Rect& touched) {
            const Rect common{{std::max(touched.min.x, pixels.min.x), std::max(touched.min.y, pixels.min.y)},
                              {std::min(touched.max.x, pixels.max.x), std::min(touched.max.y, pixels.max.y)}};
            if (IsEmpty(pixels) || IsEmpty(common)) {
                return;
            }
            const std::array<Rect, 4> beside{Rect{pixels.min, {touched.min.x, pixels.max.y}},
                                             Rect{{touched.max.x, pixels.min.y}, pixels.max},
                                             Rect{pixels.min, {pixels.max.x, touched.min.y}},
                                             Rect{{pixels.min.x, touched.max.y}, pixels.max}};
            pixels = *std::ranges::max_element(beside, {}, area);
        });
        if (IsEmpty(pixels)) {
            continue;
        }
        // A box in it is left out; one that reaches beyond it on one side is drawn there only; the rest stay
        // as they were.
        bool left = false;
        for (int at = clearable.firstQuad; at < clearable.endQuad; ++at) {
            const ClearableQuad& quad = clearableQuads_[static_cast<std::size_t>(at)];
            // Its corners from the bottom left, anticlockwise on the screen (y up).
            Vertex* corners = vertices_.data() + quad.firstVertex;
            const Rect bounds{{std::min(corners[0].position.x, corners[2].position.x),
                               std::min(corners[0].position.y, corners[2].position.y)},
                              {std::max(corners[0].position.x, corners[2].position.x),
                               std::max(corners[0].position.y, corners[2].position.y)}};
            // A piece of a large box that shows nothing, or one that lies beside the pixels, stays.
            if (IsEmpty(bounds) || bounds.max.x <= pixels.min.x || bounds.min.x >= pixels.max.x ||
                bounds.max.y <= pixels.min.y || bounds.min.y >= pixels.max.y) {
                continue;
            }
            std::array<Rect, 4> beyond{};
            const bool inside = pixels.min.x <= bounds.min.x && bounds.max.x <= pixels.max.x &&
                                pixels.min.y <= bounds.min.y && bounds.max.y <= pixels.max.y;
            const int pieces = inside ? 0 : Subtract(bounds, pixels, beyond);
            if (pieces == 0) {
                int* indices = indices_.data() + quad.firstIndex;
                std::fill_n(indices, 6, indices[0]);
                left = true;
            } else if (pieces == 1 && beyond[0] != bounds) {
                for (int corner = 0; corner < 4; ++corner) {
                    Vec2& position = corners[corner].position;
                    position = {position.x == bounds.min.x ? beyond[0].min.x : beyond[0].max.x,
                                position.y == bounds.min.y ? beyond[0].min.y : beyond[0].max.y};
                }
                left = true;
            }
        }
        if (left) {
            // As the device takes it, so that the clear gives the very bytes that a box would have.
            background_ = Color{static_cast<float>(color[0]) / 255, static_cast<float>(color[1]) / 255,
                                static_cast<float>(color[2]) / 255, 1};
        }
    }
}

Rect DrawList::PixelsWithin(const Rect& rect) const {
    if (transform_.xAxis.y != 0 || transform_.yAxis.x != 0) {
        return {};
    }
    const Vec2 low = transform_ * rect.min;
    const Vec2 high = transform_ * rect.max;
    const Rect& clip = clips_.back();
    return {{std::max(std::min(low.x, high.x), std::ceil(clip.min.x)),
             std::max(screenSize_.y - std::max(low.y, high.y), std::ceil(screenSize_.y - clip.max.y))},
            {std::min(std::max(low.x, high.x), std::floor(clip.max.x)),
             std::min(screenSize_.y - std::min(low.y, high.y), std::floor(screenSize_.y - clip.min.y))}};
}

void DrawList::AddPart(const Rect& opaque) {
    const Vertex* corners = vertices_.data() + vertices_.size() - 4;
    Rect bounds{corners[0].position, corners[0].position};
    for (int corner = 1; corner < 4; ++corner) {
        const Vec2 point = corners[corner].position;
        bounds = {{std::min(bounds.min.x, point.x), std::min(bounds.min.y, point.y)},
                  {std::max(bounds.max.x, point.x), std::max(bounds.max.y, point.y)}};
    }
    parts_.push_back({static_cast<int>(indices_.size()), bounds, opaque});
}

void DrawList::End() {
    LeaveClearablesToClear();
    LeaveLargestBoxToClear();
    if (!leavingOut_) {
        return;
    }
    hiddenParts_.Find(screenSize_, parts_, hidden_);
    // A hidden part's triangles shrink to a point, which fills nothing. Both lists go lowest first.
    auto part = parts_.begin();
    for (const int first : hidden_) {
        while (part->firstIndex != first) {
            ++part;
        }
        const auto at = indices_.begin() + first;
        std::fill_n(at, part->indexCount, *at);
    }
}

void DrawList::LeaveLargestBoxToClear() {
    if (!coversAll_ || background_ || isPart_) {
        return;
    }
    // Only a plain box shows its very colour: the inside of a rounded one shows a point of a disc.
    const Vec2 white = WhiteRegion(atlas_).uv.Centre();
    SolidBox* largest = nullptr;
    float largestArea = 0;
    for (SolidBox& box : solids_) {
        float area = 0;
        for (int piece = 0; piece < box.pieceCount; ++piece) {
            const Rect& rect = box.pieces.at(static_cast<std::size_t>(piece));
            area += IsEmpty(rect) ? 0 : rect.Size().x * rect.Size().y;
        }
        if (box.top == box.bottom && box.top[3] == 255 && box.uv == white && area > largestArea) {
            largest = &box;
            largestArea = area;
        }
    }
    if (!largest) {
        return;
    }
    bool touched = false;
    ForEachTouched(largest->firstVertex, [&](const Rect& pixels) {
        for (int piece = 0; piece < largest->pieceCount; ++piece) {
            const Rect& rect = largest->pieces.at(static_cast<std::size_t>(piece));
            touched = touched ||
                      !IsEmpty({{std::max(pixels.min.x, rect.min.x), std::max(pixels.min.y, rect.min.y)},
                                {std::min(pixels.max.x, rect.max.x), std::min(pixels.max.y, rect.max.y)}});
        }
    });
    if (touched) {
        return;
    }
    largest->pieceCount = 0;
    WritePieces(*largest);
    background_ = Color{static_cast<float>(largest->top[0]) / 255, static_cast<float>(largest->top[1]) / 255,
                        static_cast<float>(largest->top[2]) / 255, 1};
}

void DrawList::Cover(const Rect& painted, std::size_t solids) {
    if (IsEmpty(painted) || !leavingOut_) {
        return;
    }
    if (isPart_) {
        covers_.push_back(painted);
    }
    for (SolidBox& box : std::span(solids_).first(std::min(solids, solids_.size()))) {
        std::array<Rect, kSolidPieces> pieces{};
        int count = 0;
        bool changed = false;
        for (int piece = 0; piece < box.pieceCount; ++piece) {
            const Rect& before = box.pieces.at(static_cast<std::size_t>(piece));
            std::array<Rect, 4> left{};
            const int kept = Subtract(before, painted, left);
            // A box already in many pieces keeps what it would need more quads for.
            if (count + kept + (box.pieceCount - piece - 1) > kSolidPieces) {
                pieces.at(static_cast<std::size_t>(count++)) = before;
                continue;
            }
            changed = changed || kept != 1 || left[0] != before;
            for (int i = 0; i < kept; ++i) {
                pieces.at(static_cast<std::size_t>(count++)) = left.at(static_cast<std::size_t>(i));
            }
        }
        if (changed) {
            box.pieces = pieces;
            box.pieceCount = count;
            WritePieces(box);
        }
    }
}

void DrawList::WritePieces(const SolidBox& box) {
    const float height = box.whole.Size().y;
    // A gradient keeps the colours it had where it still shows.
    const auto colorAt = [&](float y) {
        if (box.top == box.bottom) {
            return box.top;
        }
        const float along = (y - box.whole.min.y) / height;
        std::array<std::uint8_t, 4> color{};
        for (std::size_t channel = 0; channel < color.size(); ++channel) {
            const auto from = static_cast<float>(box.top[channel]);
            const auto to = static_cast<float>(box.bottom[channel]);
            color[channel] = static_cast<std::uint8_t>(std::lround(from + (to - from) * along));
        }
        return color;
    };
    for (int piece = 0; piece < kSolidPieces; ++piece) {
        Vertex* quad =
            vertices_.data() + static_cast<std::ptrdiff_t>(box.firstVertex) + std::ptrdiff_t{4} * piece;
        if (piece >= box.pieceCount) {
            // Nothing: all four corners on one point.
            std::fill_n(quad, 4, Vertex{box.whole.min, box.top, box.uv});
            continue;
        }
        const Rect& rect = box.pieces.at(static_cast<std::size_t>(piece));
        const std::array<std::uint8_t, 4> upper = colorAt(rect.min.y);
        const std::array<std::uint8_t, 4> lower = colorAt(rect.max.y);
        quad[0] = {{rect.min.x, rect.max.y}, lower, box.uv};
        quad[1] = {rect.max, lower, box.uv};
        quad[2] = {{rect.max.x, rect.min.y}, upper, box.uv};
        quad[3] = {rect.min, upper, box.uv};
    }
}

void DrawList::RoundedRect(const Rect& rect, float radius, Color color) {
    if (radius <= 0) {
        return Box(rect, color);
    }
    Rounded(rect, radius, color, true);
}

Rect DrawList::RoundedRim(const Rect& rect, float radius, Color color) {
    return radius > 0 ? Rounded(rect, radius, color, false) : rect;
}

Rect DrawList::Rounded(const Rect& rect, float radius, Color color, bool withMiddle) {
    radius = std::min({radius, rect.Size().x / 2, rect.Size().y / 2});
    if (color.a <= 0 || radius <= 0 || !IsVisible(rect)) {
        return rect;
    }
    const AtlasRegion& disc = DiscRegion(atlas_, radius * RasterScale());
    const float corner = radius * disc.bounds.max.x;
    const Vec2 margin{corner - radius, corner - radius};
    // The disc's middle is opaque when it is at least two pixels across.
    const Middle middle = !withMiddle                   ? Middle::None
                          : radius * RasterScale() >= 2 ? Middle::Solid
                                                        : Middle::Patch;
    return NineSlice(disc, {0.5f, 0.5f, 0.5f, 0.5f}, {rect.min - margin, rect.max + margin},
                     {corner, corner, corner, corner}, color, middle);
}

void DrawList::Circle(Vec2 centre, float radius, Color color) {
    RoundedRect(Rect::Around(centre, {2 * radius, 2 * radius}), radius, color);
}

void DrawList::Ring(Vec2 centre, float radius, float width, Color color) {
    const float diameter = 2 * radius + width;
    if (color.a <= 0 || radius <= 0 || !IsVisible(Rect::Around(centre, {diameter, diameter}))) {
        return;
    }
    // All that the ring's vertices follow from.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    const DrawnRing::Key key{bits(centre.x),
                             bits(centre.y),
                             bits(radius),
                             bits(width),
                             bits(color.r),
                             bits(color.g),
                             bits(color.b),
                             bits(color.a),
                             bits(transform_.xAxis.x),
                             bits(transform_.xAxis.y),
                             bits(transform_.yAxis.x),
                             bits(transform_.yAxis.y),
                             bits(transform_.origin.x),
                             bits(transform_.origin.y),
                             bits(opacity_),
                             bits(screenSize_.y),
                             atlas_.generation()};
    const auto drawn = std::ranges::find(drawnRings_, key, &DrawnRing::key);
    if (drawn != drawnRings_.end()) {
        // As Ribbon() would draw it again.
        const int first = UsePage(WhiteRegion(atlas_).page);
        vertices_.insert(vertices_.end(), drawn->vertices.begin(), drawn->vertices.end());
        batches_.back().vertexCount += static_cast<int>(drawn->vertices.size());
        RibbonIndices(first, drawn->vertices.size() / 4, true, std::max(width - 1 / scale_, 0.0f) > 0);
        drawn->frame = atlas_.frame();
        return;
    }
    // Enough sides that none strays a quarter of a pixel from the circle.
    const int sides = std::clamp(RoundToInt(5 * std::sqrt(radius * scale_)), 12, 160);
    const std::vector<Vec2>& directions = CornersOfRing(sides);
    ringPoints_.clear();
    for (const Vec2 direction : directions) {
        ringPoints_.push_back(centre + direction * radius);
    }
    const std::size_t firstVertex = vertices_.size();
    Ribbon(ringPoints_, true, {width, width}, color, color);
    if (batches_.back().page == 0) {
        // The atlas, shared, had no white point to give: it is drawn again once it has.
        return;
    }
    if (drawnRings_.size() >= kMostDrawnRings) {
        // Those that the frame before did not draw again have gone, or changed.
        std::erase_if(drawnRings_, [&](const DrawnRing& ring) { return ring.frame + 1 < atlas_.frame(); });
        if (drawnRings_.size() >= kMostDrawnRings) {
            drawnRings_.clear();
        }
    }
    drawnRings_.push_back({key,
                           {vertices_.begin() + static_cast<std::ptrdiff_t>(firstVertex), vertices_.end()},
                           atlas_.frame()});
}

// Rings of range marks and shock waves are drawn by the dozen each frame, with few distinct numbers of sides.
const std::vector<Vec2>& DrawList::CornersOfRing(int sides) {
    // Parts of a frame may be drawn on several threads.
    static std::mutex mutex;
    static std::map<int, std::vector<Vec2>> rings;
    const std::scoped_lock lock(mutex);
    std::vector<Vec2>& directions = rings[sides];
    if (directions.empty()) {
        for (int side = 0; side < sides; ++side) {
            directions.push_back(Vec2::FromAngle(360 * static_cast<float>(side) / static_cast<float>(sides)));
        }
    }
    return directions;
}

void DrawList::Line(std::span<const Vec2> points, float startWidth, float endWidth, Color start, Color end) {
    if (points.size() >= 2 && scale_ > 0 && opacity_ > 0) {
        Ribbon(points, false, {startWidth, endWidth}, start, end);
    }
}

void DrawList::Line(std::span<const Vec2> points, float width, Color color, LineCorners& kept) {
    if (points.size() < 2 || scale_ <= 0 || opacity_ <= 0) {
        return;
    }
    const std::size_t count = points.size();
    const float pixel = 1 / scale_;
    // As Ribbon() works them out for a ribbon of one width and colour.
    Color inside = color;
    inside.a *= Clamp01(width / pixel);
    const float core = std::max(width - pixel, 0.0f) / 2;
    KeepCorners(points, width, kept);
    const AtlasRegion& white = WhiteRegion(atlas_);
    const int first = UsePage(white.page);
    const Vec2 uv = white.uv.Centre();
    const std::array<std::uint8_t, 4> edge = Bytes(inside.WithAlpha(0));
    const std::array<std::uint8_t, 4> middle = Bytes(inside);
    const std::size_t firstVertex = vertices_.size();
    vertices_.resize(firstVertex + 4 * count);
    Vertex* vertex = vertices_.data() + firstVertex;
    for (std::size_t i = 0; i < 4 * count; ++i) {
        const Vec2 point = transform_ * kept.corners[i];
        *vertex++ = {{point.x, screenSize_.y - point.y}, i % 4 == 0 || i % 4 == 3 ? edge : middle, uv};
    }
    batches_.back().vertexCount += static_cast<int>(4 * count);
    RibbonIndices(first, count, false, core > 0);
}

void DrawList::KeepCorners(std::span<const Vec2> points, float width, LineCorners& kept) {
    const std::size_t count = points.size();
    const float pixel = 1 / scale_;
    if (kept.corners.size() == 4 * count && kept.pixel == pixel && kept.width == width) {
        return;
    }
    const float core = std::max(width - pixel, 0.0f) / 2;
    const std::span<const Vec2> across = Mitres(points, false);
    kept.corners.resize(4 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 point = points[i];
        kept.corners[4 * i] = point - across[i] * (core + pixel);
        kept.corners[4 * i + 1] = point - across[i] * core;
        kept.corners[4 * i + 2] = point + across[i] * core;
        kept.corners[4 * i + 3] = point + across[i] * (core + pixel);
    }
    kept.pixel = pixel;
    kept.width = width;
}

void DrawList::FramedBox(const Rect& rect, float radius, std::span<const Vec2> points, float bulge,
                         float width, Color color, LineCorners& kept) {
    const std::size_t count = points.size();
    const float pixel = scale_ > 0 ? 1 / scale_ : 0;
    const float core = std::max(width - pixel, 0.0f) / 2;
    // The box's edge fades over a pixel just outside its path, and its disc's texels reach half a pixel
    // further. Only an upright box, neither turned nor mirrored nor stretched, is drawn so: a box turned or
    // mirrored shows seams of its own between its pieces, which the polygon would not.
    const Vec2 x = transform_.xAxis;
    const Vec2 y = transform_.yAxis;
    const bool upright = x.y == 0 && y.x == 0 && x.x > 0 && std::abs(x.x - y.y) <= 1e-4f * x.x;
    constexpr float kHiddenEdge = 1.25f;
    const bool hidden = upright && (core - bulge) * x.x >= kHiddenEdge;
    if (!hidden || count < 4 || points.front() != points.back() || Bytes(color)[3] < 255) {
        RoundedRect(rect, radius, color);
        Line(points, width, color, kept);
        return;
    }
    KeepCorners(points, width, kept);
    // The points run round the box anticlockwise when the area they enclose comes out above nought: the
    // line's outer edge then lies against the way across it.
    float area = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        area += Cross(points[i], points[i + 1]);
    }
    const std::size_t outer = area > 0 ? 0 : 3;
    const std::size_t outerCore = area > 0 ? 1 : 2;
    const AtlasRegion& white = WhiteRegion(atlas_);
    const int first = UsePage(white.page);
    const Vec2 uv = white.uv.Centre();
    const std::array<std::uint8_t, 4> edge = Bytes(color.WithAlpha(0));
    const std::array<std::uint8_t, 4> solid = Bytes(color);
    // Two vertices at each point, as Line() puts them: the core's outer edge and the line's; the lane
    // between them has Line()'s triangles, corner for corner, so that it paints as there.
    const std::size_t firstVertex = vertices_.size();
    vertices_.resize(firstVertex + 2 * count);
    Vertex* vertex = vertices_.data() + firstVertex;
    const auto add = [&](Vec2 local, std::array<std::uint8_t, 4> bytes) {
        const Vec2 point = transform_ * local;
        *vertex++ = {{point.x, screenSize_.y - point.y}, bytes, uv};
    };
    for (std::size_t i = 0; i < count; ++i) {
        if (outer == 0) {
            add(kept.corners[4 * i + outer], edge);
            add(kept.corners[4 * i + outerCore], solid);
        } else {
            add(kept.corners[4 * i + outerCore], solid);
            add(kept.corners[4 * i + outer], edge);
        }
    }
    batches_.back().vertexCount += static_cast<int>(2 * count);
    // The polygon inside the outer edge, from the first point round to the one before the last, which
    // closes the path where it began.
    const int inner = outer == 0 ? 1 : 0;
    const std::size_t corners = count - 1;
    const std::size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + 6 * (count - 1) + 3 * (corners - 2));
    int* index = indices_.data() + firstIndex;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const int here = first + 2 * static_cast<int>(i);
        const int next = here + 2;
        const std::array<int, 6> lane{here, next, next + 1, here, next + 1, here + 1};
        index = std::copy(lane.begin(), lane.end(), index);
    }
    for (std::size_t i = 1; i + 1 < corners; ++i) {
        const std::array<int, 3> fan{first + inner, first + 2 * static_cast<int>(i) + inner,
                                     first + 2 * static_cast<int>(i + 1) + inner};
        index = std::copy(fan.begin(), fan.end(), index);
    }
    batches_.back().indexCount += static_cast<int>(indices_.size() - firstIndex);
}

void DrawList::Region(const AtlasRegion& region, const Rect& rect, Color color) {
    Quad(region, kWhole, true, rect, color);
}

void DrawList::Patch(const AtlasRegion& region, const Rect& source, const Rect& rect, Color color) {
    Quad(region, source, source == kWhole, rect, color);
}

// Most of a frame is such quads, thousands of them: this is written for few instructions.
[[gnu::flatten]] void DrawList::Quad(const AtlasRegion& region, const Rect& source, bool whole,
                                     const Rect& rect, Color color) {
    if (region.page == 0 || rect.min.x == rect.max.x || rect.min.y == rect.max.y) {
        return;
    }
    const int first = UsePage(region.page);
    const std::array<std::uint8_t, 4> bytes = Bytes(color);
    const bool opaque = whole && bytes[3] == 255;
    if (opaque && region.opaque.max.y > region.opaque.min.y) {
        Cover(PixelsWithin(PartOf(rect, region.opaque)));
    }
    if (whole && region.hullCorners > 0 && polygons_) {
        return Fan(region, rect, bytes, first);
    }
    Rect part = source;
    Rect target = rect;
    if (whole && region.shown != kWhole) {
        // Only what can show.
        part = region.shown;
        target = PartOf(rect, region.shown);
    }
    const Rect uv = PartOf(region.uv, part);
    // The corners go through the transform as its Direction() and then its origin, whose terms they share.
    const Vec2 left = transform_.xAxis * target.min.x;
    const Vec2 right = transform_.xAxis * target.max.x;
    const Vec2 low = transform_.yAxis * target.min.y;
    const Vec2 high = transform_.yAxis * target.max.y;
    const Vec2 corner0 = left + low + transform_.origin;
    const Vec2 corner1 = right + low + transform_.origin;
    const Vec2 corner2 = right + high + transform_.origin;
    const Vec2 corner3 = left + high + transform_.origin;
    const float top = screenSize_.y;
    const std::array<Vertex, 4> quad{{{{corner0.x, top - corner0.y}, bytes, uv.min},
                                      {{corner1.x, top - corner1.y}, bytes, {uv.max.x, uv.min.y}},
                                      {{corner2.x, top - corner2.y}, bytes, uv.max},
                                      {{corner3.x, top - corner3.y}, bytes, {uv.min.x, uv.max.y}}}};
    vertices_.insert(vertices_.end(), quad.begin(), quad.end());
    batches_.back().vertexCount += 4;
    // Corner by corner, as AddPart() takes them.
    const auto lowest = [](float a, float b, float c, float d) {
        return std::min(std::min(std::min(a, b), c), d);
    };
    const auto highest = [](float a, float b, float c, float d) {
        return std::max(std::max(std::max(a, b), c), d);
    };
    const Vec2 p0 = quad[0].position;
    const Vec2 p1 = quad[1].position;
    const Vec2 p2 = quad[2].position;
    const Vec2 p3 = quad[3].position;
    const Rect bounds{{lowest(p0.x, p1.x, p2.x, p3.x), lowest(p0.y, p1.y, p2.y, p3.y)},
                      {highest(p0.x, p1.x, p2.x, p3.x), highest(p0.y, p1.y, p2.y, p3.y)}};
    // Only what paints a large share of the screen opaque hides other parts (see HiddenParts): a picture
    // whose bounds take well under that share cannot, and its opaque core need not be worked out.
    const float boundsArea = (bounds.max.x - bounds.min.x) * (bounds.max.y - bounds.min.y);
    const bool mayHide = opaque && region.core.max.y > region.core.min.y &&
                         !(boundsArea < screenSize_.x * screenSize_.y / (2 * HiddenParts::kLargeShare));
    parts_.push_back({static_cast<int>(indices_.size()), bounds,
                      mayHide ? PixelsWithin(PartOf(rect, region.core)) : Rect{}});
    AddQuad(first, first + 1, first + 2, first + 3);
}

// A picture drawn whole as the polygon round what can show of it, a fan of triangles from its first corner.
void DrawList::Fan(const AtlasRegion& region, const Rect& rect, std::array<std::uint8_t, 4> bytes,
                   int first) {
    const int corners = region.hullCorners;
    const float top = screenSize_.y;
    const std::size_t firstVertex = vertices_.size();
    vertices_.resize(firstVertex + static_cast<std::size_t>(corners));
    Vertex* vertex = vertices_.data() + firstVertex;
    Rect bounds{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (int corner = 0; corner < corners; ++corner) {
        const Vec2 share = region.hull[static_cast<std::size_t>(corner)];
        const Vec2 point = transform_ * PointIn(rect, share);
        const Vec2 position{point.x, top - point.y};
        vertex[corner] = {position, bytes, PointIn(region.uv, share)};
        bounds = {{std::min(bounds.min.x, position.x), std::min(bounds.min.y, position.y)},
                  {std::max(bounds.max.x, position.x), std::max(bounds.max.y, position.y)}};
    }
    batches_.back().vertexCount += corners;
    // As Quad() decides whether it may hide other parts.
    const float boundsArea = (bounds.max.x - bounds.min.x) * (bounds.max.y - bounds.min.y);
    const bool mayHide = bytes[3] == 255 && region.core.max.y > region.core.min.y &&
                         !(boundsArea < screenSize_.x * screenSize_.y / (2 * HiddenParts::kLargeShare));
    const int indexCount = 3 * (corners - 2);
    parts_.push_back({static_cast<int>(indices_.size()), bounds,
                      mayHide ? PixelsWithin(PartOf(rect, region.core)) : Rect{}, indexCount});
    const std::size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + static_cast<std::size_t>(indexCount));
    int* index = indices_.data() + firstIndex;
    for (int corner = 1; corner + 1 < corners; ++corner) {
        *index++ = first;
        *index++ = first + corner;
        *index++ = first + corner + 1;
    }
    batches_.back().indexCount += indexCount;
}

Rect DrawList::NineSlice(const AtlasRegion& region, const SliceBorder& source, const Rect& rect,
                         const SliceBorder& border, Color color, Middle middle) {
    const std::array<float, 4> u = Cuts(0, 1, source.left, source.right);
    const std::array<float, 4> v = Cuts(0, 1, source.bottom, source.top);
    const std::array<float, 4> x = Cuts(rect.min.x, rect.max.x, border.left, border.right);
    const std::array<float, 4> y = Cuts(rect.min.y, rect.max.y, border.bottom, border.top);
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            if (middle != Middle::Patch && row == 1 && column == 1) {
                const std::array<std::uint8_t, 4> bytes = Bytes(color);
                if (middle == Middle::Solid && region.page != 0) {
                    const std::array<Rect, 2> painting = PaintedWithRim(region, u, v, x, y);
                    Solid({{x[1], y[1]}, {x[2], y[2]}}, bytes, bytes, region.page,
                          PointIn(region.uv, {u[1], v[1]}), bytes[3] == 255, painting);
                }
                continue;
            }
            Patch(region, {{u[column], v[row]}, {u[column + 1], v[row + 1]}},
                  {{x[column], y[row]}, {x[column + 1], y[row + 1]}}, color);
        }
    }
    return {{x[1], y[1]}, {x[2], y[2]}};
}

std::array<Rect, 2> DrawList::PaintedWithRim(const AtlasRegion& region, const std::array<float, 4>& u,
                                             const std::array<float, 4>& v, const std::array<float, 4>& x,
                                             const std::array<float, 4>& y) const {
    const Rect inside{{x[1], y[1]}, {x[2], y[2]}};
    const auto page = atlas_.pages().find(region.page);
    if (page == atlas_.pages().end() || !(region.core.max.y > region.core.min.y)) {
        return {inside, inside};
    }
    // The rim's sides show one line of the disc all along them, the middle one, from the edge of the inside
    // outwards: they paint opaque as far as that line lies in the disc's core, less the half texel by which
    // a software renderer's sampling strays along a triangle's edge.
    const Vec2 texel{1 / (std::abs(region.uv.Size().x) * static_cast<float>(page->second.width)),
                     1 / (std::abs(region.uv.Size().y) * static_cast<float>(page->second.height))};
    const Rect core{region.core.min + texel / 2, region.core.max - texel / 2};
    if (u[1] != u[2] || v[1] != v[2] || !(core.min.x < u[1] && u[1] < core.max.x) ||
        !(core.min.y < v[1] && v[1] < core.max.y)) {
        return {inside, inside};
    }
    const auto reach = [](float from, float to, float edge) {
        return from == to ? 0.0f : std::clamp((edge - from) / (to - from), 0.0f, 1.0f);
    };
    const Rect across{{x[1] + (x[0] - x[1]) * reach(u[1], u[0], core.min.x), y[1]},
                      {x[2] + (x[3] - x[2]) * reach(u[2], u[3], core.max.x), y[2]}};
    const Rect down{{x[1], y[1] + (y[0] - y[1]) * reach(v[1], v[0], core.min.y)},
                    {x[2], y[2] + (y[3] - y[2]) * reach(v[2], v[3], core.max.y)}};
    // The one that paints more of the screen first: the solid boxes under it give up most to it before the
    // other breaks them in further pieces.
    const auto area = [&](const Rect& rect) {
        const Vec2 size = PixelsWithin(rect).Size();
        return std::max(size.x, 0.0f) * std::max(size.y, 0.0f);
    };
    if (area(across) >= area(down)) {
        return {across, down};
    }
    return {down, across};
}

// A fan from the centre, whose rim follows the rectangle. Positive turns go clockwise.
void DrawList::Sector(const AtlasRegion& region, const Rect& rect, float turns, Color color) {
    if (region.page == 0) {
        return;
    }
    const auto add = [&](Vec2 share) { AddVertex(PointIn(rect, share), PointIn(region.uv, share), color); };
    const auto addRim = [&](float degrees) {
        const Vec2 direction = Vec2::FromAngle(90 - std::copysign(degrees, turns));
        add(Vec2{0.5f, 0.5f} + direction / (2 * std::max(std::abs(direction.x), std::abs(direction.y))));
    };
    const int centre = UsePage(region.page);
    add({0.5f, 0.5f});
    addRim(0);
    const float sweep = std::abs(turns) * 360;
    int last = centre + 1;
    for (float degrees = 0; degrees < sweep; degrees += 45, ++last) {
        addRim(std::min(degrees + 45, sweep));
        indices_.insert(indices_.end(), {centre, last, last + 1});
        batches_.back().indexCount += 3;
    }
}

// Four vertices across each point: the outer two are transparent, which smooths the edges.
void DrawList::Ribbon(std::span<const Vec2> points, bool closed, Vec2 widths, Color start, Color end) {
    const AtlasRegion& white = WhiteRegion(atlas_);
    const int first = UsePage(white.page);
    const std::size_t count = points.size();
    const float pixel = 1 / scale_;
    const Vec2 uv = white.uv.Centre();
    struct Across {
        float core = 0;
        std::array<std::uint8_t, 4> edge{};
        std::array<std::uint8_t, 4> inside{};
    };
    const auto acrossAt = [&](std::size_t i) {
        const float share = static_cast<float>(i) / static_cast<float>(count - 1);
        const float width = Lerp(widths.x, widths.y, share);
        Color color = Lerp(start, end, share);
        color.a *= Clamp01(width / pixel);
        return Across{std::max(width - pixel, 0.0f) / 2, Bytes(color.WithAlpha(0)), Bytes(color)};
    };
    // A ribbon of one width and colour, as a ring is, has the same at every point: what blends from the
    // first to the last blends by nothing.
    const bool even = start == end && widths.x == widths.y;
    const Across evenly = even ? acrossAt(0) : Across{};
    const std::span<const Vec2> across = Mitres(points, closed);
    const std::size_t firstVertex = vertices_.size();
    vertices_.resize(firstVertex + 4 * count);
    Vertex* vertex = vertices_.data() + firstVertex;
    const auto add = [&](Vec2 local, std::array<std::uint8_t, 4> color) {
        const Vec2 point = transform_ * local;
        *vertex++ = {{point.x, screenSize_.y - point.y}, color, uv};
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 point = points[i];
        const Across here = even ? evenly : acrossAt(i);
        add(point - across[i] * (here.core + pixel), here.edge);
        add(point - across[i] * here.core, here.inside);
        add(point + across[i] * here.core, here.inside);
        add(point + across[i] * (here.core + pixel), here.edge);
    }
    batches_.back().vertexCount += static_cast<int>(4 * count);
    RibbonIndices(first, count, closed, !even || evenly.core > 0);
}

void DrawList::RibbonIndices(int first, std::size_t count, bool closed, bool withCore) {
    const std::size_t segments = closed ? count : count - 1;
    const std::size_t perSegment = withCore ? 18 : 12;
    const std::size_t firstIndex = indices_.size();
    indices_.resize(firstIndex + perSegment * segments);
    int* index = indices_.data() + firstIndex;
    for (std::size_t i = 0; i < segments; ++i) {
        const int here = first + 4 * static_cast<int>(i);
        const int next = first + 4 * static_cast<int>((i + 1) % count);
        for (int lane = 0; lane < 3; ++lane) {
            if (lane == 1 && !withCore) {
                continue;
            }
            const std::array<int, 6> corners{here + lane, next + lane,     next + lane + 1,
                                             here + lane, next + lane + 1, here + lane + 1};
            index = std::copy(corners.begin(), corners.end(), index);
        }
    }
    batches_.back().indexCount += static_cast<int>(perSegment * segments);
}

// At each point the mitre runs along the two ways in and out of it together, as long as a unit across the
// ribbon's middle. Each way is a square root and two divisions, and the mitre as many again: point after
// point they would wait for one another, so each kind is worked out for all points at once, four at a time.
// The numbers are those of Vec2::Normalized() and the plain operators, to the bit.
std::span<const Vec2> DrawList::Mitres(std::span<const Vec2> points, bool closed) {
    constexpr float kLongestMitre = 2;
    const std::size_t count = points.size();
    // Lanes of x and of y: the ways between the points (the way in to the first point and out of the last
    // at either end), and the mitres, each padded to whole fours.
    const std::size_t ways = (count + 1 + 3) / 4 * 4;
    const std::size_t mitres = (count + 3) / 4 * 4;
    lanes_.assign(2 * ways + 2 * mitres, 0.0f);
    float* const wayX = lanes_.data();
    float* const wayY = wayX + ways;
    float* const mitreX = wayY + ways;
    float* const mitreY = mitreX + mitres;
    for (std::size_t i = 1; i < count; ++i) {
        wayX[i] = points[i].x - points[i - 1].x;
        wayY[i] = points[i].y - points[i - 1].y;
    }
    if (closed && count > 0) {
        // The way in to the first point is the way out of the last.
        wayX[0] = wayX[count] = points[0].x - points[count - 1].x;
        wayY[0] = wayY[count] = points[0].y - points[count - 1].y;
    }
    Normalize(wayX, wayY, ways);
    for (std::size_t i = 0; i < count; ++i) {
        mitreX[i] = wayX[i] + wayX[i + 1];
        mitreY[i] = wayY[i] + wayY[i + 1];
    }
    Normalize(mitreX, mitreY, mitres);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128 shortest = _mm_set1_ps(1 / kLongestMitre);
    const __m128 one = _mm_set1_ps(1);
    const __m128 sign = _mm_set1_ps(-0.0f);
    for (; i < mitres; i += 4) {
        const __m128 alongX = _mm_loadu_ps(mitreX + i);
        const __m128 alongY = _mm_loadu_ps(mitreY + i);
        const __m128 inX = _mm_loadu_ps(wayX + i);
        const __m128 inY = _mm_loadu_ps(wayY + i);
        const __m128 outX = _mm_loadu_ps(wayX + i + 1);
        const __m128 outY = _mm_loadu_ps(wayY + i + 1);
        const __m128 dotIn = _mm_add_ps(_mm_mul_ps(alongX, inX), _mm_mul_ps(alongY, inY));
        const __m128 dotOut = _mm_add_ps(_mm_mul_ps(alongX, outX), _mm_mul_ps(alongY, outY));
        // As std::max({in, out, shortest}) takes them: a later one only when it is greater.
        const __m128 longest = _mm_max_ps(shortest, _mm_max_ps(dotOut, dotIn));
        const __m128 mitre = _mm_div_ps(one, longest);
        _mm_storeu_ps(mitreX + i, _mm_mul_ps(_mm_xor_ps(alongY, sign), mitre));
        _mm_storeu_ps(mitreY + i, _mm_mul_ps(alongX, mitre));
    }
#endif
    for (; i < count; ++i) {
        const Vec2 along{mitreX[i], mitreY[i]};
        const Vec2 in{wayX[i], wayY[i]};
        const Vec2 out{wayX[i + 1], wayY[i + 1]};
        const float mitre = 1 / std::max({Dot(along, in), Dot(along, out), 1 / kLongestMitre});
        const Vec2 across = Vec2{-along.y, along.x} * mitre;
        mitreX[i] = across.x;
        mitreY[i] = across.y;
    }
    across_.resize(count);
    for (std::size_t point = 0; point < count; ++point) {
        across_[point] = {mitreX[point], mitreY[point]};
    }
    return across_;
}

int DrawList::UsePage(int page) {
    const int vertexCount = static_cast<int>(vertices_.size());
    if (page != openPage_ || page == 0) {
        if (batches_.empty() || batches_.back().page != page || batches_.back().clip != clips_.back()) {
            batches_.push_back({page, clips_.back(), vertexCount, static_cast<int>(indices_.size())});
        }
        openPage_ = page;
    }
    return vertexCount - batches_.back().firstVertex;
}

std::array<std::uint8_t, 4> DrawList::Bytes(Color color) const {
    // Most of what a frame draws comes in a few colours, most of it white: the last answer is kept.
    const auto bits = std::bit_cast<std::array<std::uint64_t, 2>>(color);
    const auto opacityBits = std::bit_cast<std::uint32_t>(opacity_);
    if (bits != lastColor_.bits || opacityBits != lastColor_.opacity) {
        lastColor_ = {bits,
                      opacityBits,
                      {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a * opacity_)}};
    }
    return lastColor_.bytes;
}

void DrawList::AddVertex(Vec2 local, Vec2 uv, std::array<std::uint8_t, 4> color) {
    const Vec2 point = transform_ * local;
    ++batches_.back().vertexCount;
    vertices_.push_back({{point.x, screenSize_.y - point.y}, color, uv});
}

void DrawList::AddQuad(int a, int b, int c, int d) {
    const std::array<int, 6> corners{a, b, c, a, c, d};
    indices_.insert(indices_.end(), corners.begin(), corners.end());
    batches_.back().indexCount += 6;
}

}  // namespace engine
