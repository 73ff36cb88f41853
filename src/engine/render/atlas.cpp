#include "engine/render/atlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace engine {
namespace {

constexpr int kTallScreen = 1200;
constexpr int kMostSharedPages = 3;
constexpr int kFramesBetweenClears = 60;
// Pictures drawn within a second belong to what the screen shows now, such as a hit's flash.
constexpr int kRecentFrames = 60;
constexpr int kFramesToKeepLargePictures = 240;

// Repeats the edge pixels all round, so that filtering never reads a neighbour.
Bitmap WithGutter(const Bitmap& source) {
    Bitmap result(source.width + 2, source.height + 2);
    for (int y = 0; y < result.height; ++y) {
        const Bitmap::Pixel* row = &source.At(0, std::clamp(y - 1, 0, source.height - 1));
        result.At(0, y) = row[0];
        std::copy_n(row, source.width, &result.At(1, y));
        result.At(result.width - 1, y) = row[source.width - 1];
    }
    return result;
}

// Where a picture placed at (x, y) on its page lies, within its border, with the bottom left as `min`.
Rect UvOf(int x, int y, int width, int height, int pageWidth, int pageHeight) {
    const auto toUv = [&](int u, int v) {
        return Vec2{static_cast<float>(u) / static_cast<float>(pageWidth),
                    static_cast<float>(v) / static_cast<float>(pageHeight)};
    };
    return {toUv(x + 1, y + height - 1), toUv(x + width - 1, y + 1)};
}

// The longest run of rows that are opaque all across, but for their first and last pixels, which a picture
// whose edge falls between two pixels leaves partly clear. A sample reads the pixels whose centres lie within
// a pixel of it, so the band ends half a pixel inside the run and inside those end pixels, except where the
// run reaches the top or bottom of the picture, beyond which the edge repeats.
void FindOpaqueBand(const Bitmap& bitmap, AtlasRegion& region) {
    if (bitmap.width < 3) {
        return;
    }
    int bestFirst = 0;
    int bestCount = 0;
    int first = 0;
    for (int y = 0; y <= bitmap.height; ++y) {
        const bool opaque =
            y < bitmap.height && std::all_of(&bitmap.At(1, y), &bitmap.At(bitmap.width - 1, y),
                                             [](const Bitmap::Pixel& pixel) { return pixel[3] == 255; });
        if (opaque) {
            continue;
        }
        if (y - first > bestCount) {
            bestFirst = first;
            bestCount = y - first;
        }
        first = y + 1;
    }
    const auto width = static_cast<float>(bitmap.width);
    const auto height = static_cast<float>(bitmap.height);
    const float top = bestFirst == 0 ? 0 : static_cast<float>(bestFirst) + 0.5f;
    const float bottom =
        bestFirst + bestCount == bitmap.height ? height : static_cast<float>(bestFirst + bestCount) - 0.5f;
    if (bestCount > 0 && bottom > top) {
        region.opaque = {{1.5f / width, 1 - bottom / height}, {1 - 1.5f / width, 1 - top / height}};
    }
}

// The largest rectangle of fully opaque pixels, by the heights of the opaque runs that end in each row. A
// sample reads the pixels whose centres lie within a pixel of it, so the rectangle ends at the centres of
// its outer pixels, except at the picture's edges, beyond which the edge repeats.
void FindOpaqueCore(const Bitmap& bitmap, AtlasRegion& region) {
    std::vector<int> heights(static_cast<std::size_t>(bitmap.width) + 1);
    // Columns whose runs are still rising, left to right.
    std::vector<int> rising;
    int bestArea = 0;
    int bestLeft = 0;
    int bestRight = 0;
    int bestTop = 0;
    int bestBottom = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            int& height = heights[static_cast<std::size_t>(x)];
            height = bitmap.At(x, y)[3] == 255 ? height + 1 : 0;
        }
        rising.clear();
        // The last column, of height 0, closes every run.
        for (int x = 0; x <= bitmap.width; ++x) {
            const int height = heights[static_cast<std::size_t>(x)];
            while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >= height) {
                const int top = heights[static_cast<std::size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if (top * (x - left) > bestArea) {
                    bestArea = top * (x - left);
                    bestLeft = left;
                    bestRight = x;
                    bestTop = y + 1 - top;
                    bestBottom = y + 1;
                }
            }
            rising.push_back(x);
        }
    }
    if (bestArea == 0) {
        return;
    }
    const auto inset = [](int from, int to, int size) {
        return std::pair{from == 0 ? 0.0f : static_cast<float>(from) + 0.5f,
                         to == size ? static_cast<float>(size) : static_cast<float>(to) - 0.5f};
    };
    const auto [left, right] = inset(bestLeft, bestRight, bitmap.width);
    const auto [top, bottom] = inset(bestTop, bestBottom, bitmap.height);
    if (left < right && top < bottom) {
        const auto width = static_cast<float>(bitmap.width);
        const auto height = static_cast<float>(bitmap.height);
        region.core = {{left / width, 1 - bottom / height}, {right / width, 1 - top / height}};
    }
}

// In texels from the bottom left of the picture.
struct Point {
    double x = 0;
    double y = 0;
};

Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}

double CrossOf(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

double AreaOf(const std::vector<Point>& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        twice += CrossOf(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return twice / 2;
}

// The convex hull of the points, anticlockwise, without corners that lie on a straight edge.
std::vector<Point> HullOf(std::vector<Point> points) {
    std::ranges::sort(points, [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) {
        return points;
    }
    std::vector<Point> hull(2 * points.size());
    std::size_t count = 0;
    const auto add = [&](Point point, std::size_t least) {
        while (count >= least && CrossOf(hull[count - 1] - hull[count - 2], point - hull[count - 2]) <= 0) {
            --count;
        }
        hull[count++] = point;
    };
    for (const Point point : points) {
        add(point, 2);
    }
    const std::size_t lower = count + 1;
    for (auto point = points.rbegin() + 1; point != points.rend(); ++point) {
        add(*point, lower);
    }
    hull.resize(count - 1);
    return hull;
}

// Takes one edge away from a convex polygon, anticlockwise, by running the edges on either side of it on
// until they meet, where that adds the least area and the meeting point stays within `bounds`; false when
// no edge can go.
bool TakeAnEdgeAway(std::vector<Point>& polygon, Point low, Point high) {
    constexpr double kSlack = 1e-6;
    const std::size_t count = polygon.size();
    std::size_t best = count;
    double bestAdded = 0;
    Point bestMeeting;
    for (std::size_t i = 0; i < count; ++i) {
        const Point before = polygon[(i + count - 1) % count];
        const Point from = polygon[i];
        const Point to = polygon[(i + 1) % count];
        const Point after = polygon[(i + 2) % count];
        const Point in = from - before;
        const Point out = after - to;
        const double turn = CrossOf(in, out);
        // Edges that run apart, or side by side, never meet beyond this one.
        if (turn <= kSlack) {
            continue;
        }
        const double along = CrossOf(to - from, out) / turn;
        const Point meeting{from.x + in.x * along, from.y + in.y * along};
        const double added = -CrossOf(to - from, meeting - from) / 2;
        if (along < 0 || added < -kSlack || meeting.x < low.x - kSlack || meeting.y < low.y - kSlack ||
            meeting.x > high.x + kSlack || meeting.y > high.y + kSlack) {
            continue;
        }
        if (best == count || added < bestAdded) {
            best = i;
            bestAdded = added;
            bestMeeting = {std::clamp(meeting.x, low.x, high.x), std::clamp(meeting.y, low.y, high.y)};
        }
    }
    if (best == count) {
        return false;
    }
    polygon[best] = bestMeeting;
    polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>((best + 1) % count));
    return true;
}

// A sample reads the texels whose centres lie within a texel of it across and down, so a row's texels that
// show can show from half a texel before the first of them to half a texel beyond the one after the last,
// within the picture: the hull of those, with a margin, is all that can show. Its corners are then taken
// away, each by running the edges on either side of one edge on until they meet, the least added area first,
// and of the polygons of at most kMostCorners corners on the way the one is kept that costs the device least,
// as texels filled and triangles set up, if that is less than `shown` costs.
void FindHull(const Bitmap& bitmap, AtlasRegion& region) {
    // Beyond a texel's edges, what a sample there may read: half a texel, as filtering reads, and half a
    // texel more, as a software renderer's sampling along a triangle's edge strays by up to that much.
    constexpr double kHullReach = 1;
    region.hullCorners = 0;
    const auto width = static_cast<double>(bitmap.width);
    const auto height = static_cast<double>(bitmap.height);
    std::vector<Point> points;
    for (int y = 0; y < bitmap.height; ++y) {
        int left = bitmap.width;
        int right = -1;
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.At(x, y)[3] != 0) {
                left = std::min(left, x);
                right = x;
            }
        }
        if (right < 0) {
            continue;
        }
        // Rows count down from the top; the points up from the bottom.
        const double bottom = std::max(height - y - 1 - kHullReach, 0.0);
        const double top = std::min(height - y + kHullReach, height);
        const double from = std::max(left - kHullReach, 0.0);
        const double to = std::min(right + 1 + kHullReach, width);
        points.insert(points.end(), {{from, bottom}, {from, top}, {to, bottom}, {to, top}});
    }
    std::vector<Point> polygon = HullOf(std::move(points));
    if (polygon.size() < 3) {
        return;
    }
    Point low = polygon.front();
    Point high = polygon.front();
    for (const Point point : polygon) {
        low = {std::min(low.x, point.x), std::min(low.y, point.y)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    const auto costOf = [](double area, std::size_t corners) {
        return area + kTexelsPerTriangle * static_cast<double>(corners - 2);
    };
    // What drawing `shown` costs instead.
    const Vec2 shown = region.shown.Size();
    double best = costOf(shown.x * width * shown.y * height, 4);
    std::vector<Point> kept;
    while (true) {
        if (polygon.size() <= AtlasRegion::kMostCorners && costOf(AreaOf(polygon), polygon.size()) < best) {
            best = costOf(AreaOf(polygon), polygon.size());
            kept = polygon;
        }
        if (polygon.size() <= 3 || !TakeAnEdgeAway(polygon, low, high)) {
            break;
        }
    }
    for (std::size_t corner = 0; corner < kept.size(); ++corner) {
        region.hull[corner] = {static_cast<float>(kept[corner].x / width),
                               static_cast<float>(kept[corner].y / height)};
    }
    region.hullCorners = static_cast<std::uint8_t>(kept.size());
}

}  // namespace

void FindShown(const Bitmap& bitmap, AtlasRegion& region) {
    region.shown = {{0, 0}, {1, 1}};
    region.opaque = {};
    region.core = {};
    FindOpaqueBand(bitmap, region);
    FindOpaqueCore(bitmap, region);
    region.hullCorners = 0;
    // The first and last rows and columns with pixels that show.
    int left = bitmap.width;
    int right = -1;
    int top = bitmap.height;
    int bottom = -1;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.At(x, y)[3] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    if (right < 0) {
        return;
    }
    // A sample reads the pixels whose centres lie within one pixel of it across and down, so what can show
    // reaches from half a pixel before the first centre that shows to half a pixel beyond the last.
    const Vec2 size{static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    const Vec2 low{std::max(static_cast<float>(left) - 0.5f, 0.0f),
                   std::max(static_cast<float>(top) - 0.5f, 0.0f)};
    const Vec2 high{std::min(static_cast<float>(right) + 1.5f, size.x),
                    std::min(static_cast<float>(bottom) + 1.5f, size.y)};
    region.shown = {{low.x / size.x, 1 - high.y / size.y}, {high.x / size.x, 1 - low.y / size.y}};
    FindHull(bitmap, region);
}

std::size_t Atlas::KeyHash::operator()(const Key& key) const {
    return std::size_t{key.id} << 32 ^ static_cast<std::size_t>(key.size) << 18 ^
           std::size_t{key.variant} << 2 ^ static_cast<std::size_t>(key.kind);
}

namespace {

thread_local bool missed = false;

}  // namespace

const AtlasRegion& Atlas::Nothing() {
    static const AtlasRegion nothing;
    return nothing;
}

// Reads only, as all threads do at once meanwhile: the mark of the frame is the same for all.
Atlas::Kept Atlas::KeepShared(const Key& key) {
    const Recent& recent = recent_[RecentSlot(key)];
    Entry* entry = recent.entry;
    if (!entry || !(recent.key == key)) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) {
            missed = true;
            return {};
        }
        entry = &found->second;
    }
    Kept kept(entry);
    Use(kept);
    return kept;
}

const AtlasRegion& Atlas::Use(Kept kept) {
    Entry& entry = *kept.entry_;
    if (!shared_) {
        entry.lastFrame = frame_;
        return entry.region;
    }
    // Written once a frame, and only read after that: a line that many threads write would bounce between
    // their caches.
    const std::atomic_ref lastFrame(entry.lastFrame);
    if (lastFrame.load(std::memory_order_relaxed) != frame_) {
        lastFrame.store(frame_, std::memory_order_relaxed);
    }
    return entry.region;
}

std::uint32_t Atlas::NewGeneration() {
    static std::atomic<std::uint32_t> last{0};
    return ++last;
}

bool Atlas::TakeMissed() {
    return std::exchange(missed, false);
}

void Atlas::NoteMissed() {
    missed = true;
}

void Atlas::BeginFrame(int screenHeight) {
    const int pageSize = screenHeight > kTallScreen ? 4096 : 2048;
    if (pageSize != pageSize_) {
        Clear();
        pageSize_ = pageSize;
    } else if (IsCluttered()) {
        Repack();
    }
    if (frame_ % kFramesToKeepLargePictures == 0) {
        DropUnusedLargePictures();
    }
    ++frame_;
}

bool Atlas::IsRecent(const Entry& entry) const {
    return frame_ - entry.lastFrame < kRecentFrames;
}

// Pictures of the next screen land on the last page with room, so that a battle after the lobby draws from
// two pages and pays a draw call wherever they alternate. Packed afresh, what the screen shows now takes one.
bool Atlas::IsCluttered() const {
    // Looked at now and then: the pictures of a screen come in over several frames.
    const int sinceClear = frame_ - clearedAt_;
    if (sharedPages_ <= 1 || sinceClear < kFramesBetweenClears || sinceClear % kFramesBetweenClears != 0) {
        return false;
    }
    std::vector<const Entry*> recent;
    std::int64_t recentArea = 0;
    for (const auto& [key, entry] : entries_) {
        if (!entry.hasOwnPage && entry.region.page != 0 && IsRecent(entry)) {
            recent.push_back(&entry);
            recentArea += entry.area;
        }
    }
    // When the recent pictures fill most of a page, packing them afresh would soon open a second one again.
    // Only a pile of pages, most of them forgotten pictures, is then worth it.
    const std::int64_t surelyFits = pageSize_ * pageSize_ / 3;
    return FitHalfAPage(std::move(recent)) ||
           (sharedPages_ > kMostSharedPages && recentArea < surelyFits * (sharedPages_ - 1));
}

bool Atlas::FitHalfAPage(std::vector<const Entry*> pictures) const {
    std::ranges::sort(pictures, std::greater{}, [](const Entry* entry) { return entry->pixels.height; });
    int y = 0;
    int shelfHeight = 0;
    int used = pageSize_;
    for (const Entry* entry : pictures) {
        if (used + entry->pixels.width > pageSize_) {
            y += shelfHeight;
            shelfHeight = entry->pixels.height;
            used = 0;
        }
        used += entry->pixels.width;
    }
    return y + shelfHeight <= pageSize_ / 2;
}

void Atlas::Repack() {
    ForgetRecent();
    std::vector<std::pair<Key, Entry>> kept;
    for (auto item = entries_.begin(); item != entries_.end();) {
        Entry& entry = item->second;
        if (entry.hasOwnPage || entry.region.page == 0) {
            ++item;
            continue;
        }
        if (IsRecent(entry)) {
            kept.emplace_back(item->first, std::move(entry));
        }
        item = entries_.erase(item);
    }
    for (const Shelf& shelf : shelves_) {
        pages_.erase(shelf.page);
    }
    std::erase_if(uploads_, [this](const Upload& upload) { return !pages_.contains(upload.page); });
    shelves_.clear();
    sharedPages_ = 0;
    clearedAt_ = frame_;
    // Tallest first, which packs shelves closely.
    std::ranges::sort(kept, std::greater{}, [](const auto& item) { return item.second.pixels.height; });
    for (auto& [key, entry] : kept) {
        Entry& packed = entries_[key] = std::move(entry);
        Bitmap pixels = std::move(packed.pixels);
        Shelf& shelf = NextShelf(pixels.width, pixels.height);
        PutOnShelf(packed, std::move(pixels), shelf);
    }
}

void Atlas::DropUnusedLargePictures() {
    const std::size_t dropped = std::erase_if(entries_, [this](const auto& item) {
        const Entry& entry = item.second;
        const bool drop = entry.hasOwnPage && frame_ - entry.lastFrame > kFramesToKeepLargePictures;
        if (drop) {
            pages_.erase(entry.region.page);
        }
        return drop;
    });
    if (dropped > 0) {
        ForgetRecent();
        std::erase_if(uploads_, [this](const Upload& upload) { return !pages_.contains(upload.page); });
    }
}

std::optional<AtlasPicture> Atlas::PackedPicture(const Key& key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.pixels.pixels.empty()) {
        return std::nullopt;
    }
    // Within the border that WithGutter() put round it.
    const Bitmap& framed = found->second.pixels;
    Bitmap bitmap(framed.width - 2, framed.height - 2);
    for (int y = 0; y < bitmap.height; ++y) {
        std::copy_n(&framed.At(1, y + 1), bitmap.width, &bitmap.At(0, y));
    }
    return AtlasPicture{std::move(bitmap), found->second.region.bounds};
}

std::vector<Atlas::Upload> Atlas::TakeUploads() {
    return std::exchange(uploads_, {});
}

void Atlas::Clear() {
    ForgetRecent();
    entries_.clear();
    pages_.clear();
    shelves_.clear();
    uploads_.clear();
    sharedPages_ = 0;
    clearedAt_ = frame_;
}

Atlas::Entry& Atlas::Insert(const Key& key, const AtlasPicture& picture) {
    Entry& entry = entries_[key];
    entry.region.bounds = picture.bounds;
    if (picture.bitmap.pixels.empty()) {
        return entry;
    }
    if (key.kind != Kind::Shape) {
        FindShown(picture.bitmap, entry.region);
    } else {
        // A shape is drawn in patches, which are cut from it wherever they lie, so it keeps all of itself
        // to show; its core tells the patches that lie in it that they are opaque.
        FindOpaqueCore(picture.bitmap, entry.region);
    }
    Bitmap pixels = WithGutter(picture.bitmap);
    const int width = pixels.width;
    const int height = pixels.height;
    entry.area = width * height;
    entry.hasOwnPage = std::max(width, height) > pageSize_ / 2 || entry.area > pageSize_ * pageSize_ / 16;
    if (!entry.hasOwnPage) {
        Shelf& shelf = FindShelf(width, height);
        PutOnShelf(entry, std::move(pixels), shelf);
        return entry;
    }
    const int page = AddPage(width, height);
    entry.region.page = page;
    entry.region.uv = UvOf(0, 0, width, height, width, height);
    uploads_.push_back({.page = page, .bitmap = std::move(pixels)});
    return entry;
}

void Atlas::PutOnShelf(Entry& entry, Bitmap pixels, Shelf& shelf) {
    const int width = pixels.width;
    Upload upload{.page = shelf.page, .x = std::exchange(shelf.used, shelf.used + width), .y = shelf.y};
    entry.region.page = upload.page;
    entry.region.uv = UvOf(upload.x, upload.y, width, pixels.height, pageSize_, pageSize_);
    entry.pixels = pixels;
    upload.bitmap = std::move(pixels);
    uploads_.push_back(std::move(upload));
}

Atlas::Shelf& Atlas::FindShelf(int width, int height) {
    const int tallest = height + height / 4 + 4;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= height && shelf.height <= tallest && shelf.used + width <= pageSize_) {
            return shelf;
        }
    }
    Shelf shelf{.height = height + height / 8};
    if (!shelves_.empty()) {
        shelf.page = shelves_.back().page;
        shelf.y = shelves_.back().y + shelves_.back().height;
    }
    if (!shelves_.empty() && shelf.y + shelf.height > pageSize_) {
        // Before a new page, which costs a draw call wherever pictures of both pages alternate, a picture
        // takes the rest of any taller shelf: the lowest that has room.
        Shelf* roomy = nullptr;
        for (Shelf& taller : shelves_) {
            if (taller.height >= height && taller.used + width <= pageSize_ &&
                (!roomy || taller.height < roomy->height)) {
                roomy = &taller;
            }
        }
        if (roomy) {
            return *roomy;
        }
    }
    if (shelves_.empty() || shelf.y + shelf.height > pageSize_) {
        shelf.page = AddPage(pageSize_, pageSize_);
        shelf.y = 0;
        ++sharedPages_;
    }
    return shelves_.emplace_back(shelf);
}

Atlas::Shelf& Atlas::NextShelf(int width, int height) {
    if (!shelves_.empty() && shelves_.back().used + width <= pageSize_) {
        return shelves_.back();
    }
    Shelf shelf{.height = height};
    if (!shelves_.empty()) {
        shelf.page = shelves_.back().page;
        shelf.y = shelves_.back().y + shelves_.back().height;
    }
    if (shelves_.empty() || shelf.y + shelf.height > pageSize_) {
        shelf.page = AddPage(pageSize_, pageSize_);
        shelf.y = 0;
        ++sharedPages_;
    }
    return shelves_.emplace_back(shelf);
}

int Atlas::AddPage(int width, int height) {
    pages_[++lastPage_] = {width, height};
    return lastPage_;
}

}  // namespace engine
