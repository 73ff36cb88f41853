#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"

namespace engine {

// Pixels to put in the atlas, and where they lie in their maker's own coordinates (y up).
struct AtlasPicture {
    Bitmap bitmap;
    Rect bounds{{0, 0}, {1, 1}};
};

struct AtlasRegion {
    // Zero for a picture without pixels.
    int page = 0;
    // `min` is the picture's bottom left corner.
    Rect uv;
    Rect bounds;
};

// Packs pictures into texture pages when they are first drawn. Nearly everything fits one page; when that
// has overflowed with pictures no longer shown, it starts afresh. It holds no textures: the device follows
// pages() and TakeUploads(), so drawing can be recorded without one.
class Atlas {
public:
    enum class Kind : std::uint8_t { Shape, Sprite, Glyph };

    struct Key {
        Kind kind = Kind::Shape;
        std::uint32_t id = 0;
        std::int16_t size = 0;
        std::uint16_t variant = 0;

        bool operator==(const Key&) const = default;
    };

    struct Page {
        int width = 0;
        int height = 0;
    };

    struct Upload {
        int page = 0;
        int x = 0;
        int y = 0;
        Bitmap bitmap;
    };

    // Regions stay valid until the next frame begins.
    void BeginFrame(int screenHeight);

    // Calls `make` for an AtlasPicture unless the key is already packed.
    template <class Make>
    const AtlasRegion& Get(const Key& key, Make make) {
        const auto found = entries_.find(key);
        Entry& entry = found != entries_.end() ? found->second : Insert(key, make());
        entry.lastFrame = frame_;
        return entry.region;
    }

    // By page number. Numbers are never reused.
    const std::map<int, Page>& pages() const { return pages_; }
    std::vector<Upload> TakeUploads();
    void Clear();

private:
    struct Entry {
        AtlasRegion region;
        int area = 0;
        bool hasOwnPage = false;
        int lastFrame = 0;
    };

    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    // A row of pictures of about the same height.
    struct Shelf {
        int page = 0;
        int y = 0;
        int height = 0;
        int used = 0;
    };

    Entry& Insert(const Key& key, const AtlasPicture& picture);
    Shelf& FindShelf(int width, int height);
    int AddPage(int width, int height);
    bool IsCluttered() const;
    // The area of the shared pages' pictures drawn in this frame.
    std::int64_t ShownArea() const;
    void DropUnusedLargePictures();

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::map<int, Page> pages_;
    std::vector<Shelf> shelves_;
    std::vector<Upload> uploads_;
    int pageSize_ = 2048;
    int sharedPages_ = 0;
    int lastPage_ = 0;
    int frame_ = 0;
    int clearedAt_ = 0;
    std::int64_t shownAtClear_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace engine
