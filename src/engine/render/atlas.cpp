#include "engine/render/atlas.h"

#include <limits>
#include <utility>

namespace engine {
namespace {

constexpr int kTallScreen = 1200;
constexpr int kMostSharedPages = 3;
constexpr int kFramesBetweenClears = 60;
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

}  // namespace

std::size_t Atlas::KeyHash::operator()(const Key& key) const {
    return std::size_t{key.id} << 32 ^ static_cast<std::size_t>(key.size) << 18 ^
           std::size_t{key.variant} << 2 ^ static_cast<std::size_t>(key.kind);
}

void Atlas::BeginFrame(int screenHeight) {
    const int pageSize = screenHeight > kTallScreen ? 4096 : 2048;
    if (pageSize != pageSize_) {
        Clear();
        pageSize_ = pageSize;
        shownAtClear_ = std::numeric_limits<std::int64_t>::max();
    } else if (IsCluttered()) {
        shownAtClear_ = ShownArea();
        Clear();
    }
    if (frame_ % kFramesToKeepLargePictures == 0) {
        DropUnusedLargePictures();
    }
    ++frame_;
}

bool Atlas::IsCluttered() const {
    if (sharedPages_ <= 1 || frame_ - clearedAt_ < kFramesBetweenClears) {
        return false;
    }
    const std::int64_t shown = ShownArea();
    // Starting afresh costs a hitch, so it must free a page even with poor packing.
    const std::int64_t surelyFits = pageSize_ * pageSize_ / 3;
    // Packing can be poorer still. When about the same pictures filled the pages again after the last fresh
    // start, another would only repeat the hitch every second.
    const bool refilled = shown * 2 > shownAtClear_;
    return (shown < surelyFits && !refilled) ||
           (sharedPages_ > kMostSharedPages && shown < surelyFits * (sharedPages_ - 1));
}

std::int64_t Atlas::ShownArea() const {
    std::int64_t shown = 0;
    for (const auto& [key, entry] : entries_) {
        shown += entry.lastFrame == frame_ && !entry.hasOwnPage ? entry.area : 0;
    }
    return shown;
}

void Atlas::DropUnusedLargePictures() {
    std::erase_if(entries_, [this](const auto& item) {
        const Entry& entry = item.second;
        const bool drop = entry.hasOwnPage && frame_ - entry.lastFrame > kFramesToKeepLargePictures;
        if (drop) {
            pages_.erase(entry.region.page);
        }
        return drop;
    });
    std::erase_if(uploads_, [this](const Upload& upload) { return !pages_.contains(upload.page); });
}

std::vector<Atlas::Upload> Atlas::TakeUploads() {
    return std::exchange(uploads_, {});
}

void Atlas::Clear() {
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
    Upload upload{.bitmap = WithGutter(picture.bitmap)};
    const int width = upload.bitmap.width;
    const int height = upload.bitmap.height;
    entry.area = width * height;
    entry.hasOwnPage = std::max(width, height) > pageSize_ / 2 || entry.area > pageSize_ * pageSize_ / 16;
    if (entry.hasOwnPage) {
        upload.page = AddPage(width, height);
    } else {
        Shelf& shelf = FindShelf(width, height);
        upload.page = shelf.page;
        upload.x = std::exchange(shelf.used, shelf.used + width);
        upload.y = shelf.y;
    }
    const Page& page = pages_.at(upload.page);
    const auto toUv = [&page](int x, int y) {
        return Vec2{static_cast<float>(x) / static_cast<float>(page.width),
                    static_cast<float>(y) / static_cast<float>(page.height)};
    };
    entry.region.page = upload.page;
    entry.region.uv = {toUv(upload.x + 1, upload.y + height - 1), toUv(upload.x + width - 1, upload.y + 1)};
    uploads_.push_back(std::move(upload));
    return entry;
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

int Atlas::AddPage(int width, int height) {
    pages_[++lastPage_] = {width, height};
    return lastPage_;
}

}  // namespace engine
