#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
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
    // The rectangle round what of the picture can show, even filtered, as shares of it (y up). A picture
    // drawn whole is drawn as that, so that the device does not fill the transparent margins round it.
    Rect shown{{0, 0}, {1, 1}};
    // The tallest band of whole rows that shows opaque all across, even filtered, as shares of the picture;
    // empty when there is none. Drawn upright and opaque, the picture hides the large plain boxes under it
    // there, as an opaque box would.
    Rect opaque;
    // The largest rectangle that shows opaque all over, even filtered, as shares of the picture; empty when
    // there is none. Drawn upright and opaque, the picture hides there whatever was drawn before it.
    Rect core;
    // A convex polygon round what of the picture can show, even filtered, as shares of it (y up), its corners
    // anticlockwise; no corners when the picture is drawn whole as `shown`. It is kept only where the
    // transparent texels that it leaves out beside `shown` are worth the device's triangles that it adds.
    static constexpr int kMostCorners = 8;
    std::array<Vec2, kMostCorners> hull{};
    std::uint8_t hullCorners = 0;
};

// Finds the rectangle round what of a picture's pixels can show, the band of it that is opaque across, its
// largest opaque rectangle, and the polygon round what can show when it is worth drawing.
void FindShown(const Bitmap& bitmap, AtlasRegion& region);

// What one triangle more costs the device, in texels that it fills: the polygon round a picture is drawn
// only where it fills fewer than `shown` by more than this for each triangle that it adds.
inline constexpr float kTexelsPerTriangle = 64;

// Packs pictures into texture pages when they are first drawn. Nearly everything fits one page; when that
// has overflowed with pictures no longer shown, the pictures shown of late are packed afresh on a new page
// and the rest are forgotten. It holds no textures: the device follows pages() and TakeUploads(), so
// drawing can be recorded without one.
class Atlas {
    struct Entry;

public:
    // Text: a whole text drawn as one picture.
    enum class Kind : std::uint8_t { Shape, Sprite, Glyph, Text };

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
        return Keep(key, make).region();
    }

    // A packed picture, for those who remember what they draw over many frames: it stays packed while
    // generation() stays the same, as long as Use() says in each frame that draws it that it is drawn.
    class Kept {
    public:
        Kept() = default;
        explicit operator bool() const { return entry_ != nullptr; }
        // No pixels for nothing kept.
        const AtlasRegion& region() const;

    private:
        friend class Atlas;
        explicit Kept(Entry* entry) : entry_(entry) {}
        Entry* entry_ = nullptr;
    };
    // As Get(); keeps nothing where Get() would answer with no pixels for a picture not packed yet.
    template <class Make>
    Kept Keep(const Key& key, Make make) {
        if (shared_) [[unlikely]] {
            return KeepShared(key);
        }
        Recent& recent = recent_[RecentSlot(key)];
        if (!recent.entry || !(recent.key == key)) {
            const auto found = entries_.find(key);
            recent = {key, found != entries_.end() ? &found->second : &Insert(key, make())};
        }
        recent.entry->lastFrame = frame_;
        return Kept(recent.entry);
    }
    // Says that a kept picture is drawn in this frame, as Get() would, and answers with its region.
    const AtlasRegion& Use(Kept kept);
    // Changes whenever pictures may have been forgotten or packed afresh, which ends what was kept. No two
    // atlases of the process share one, so what was kept from one atlas is never taken for another's.
    std::uint32_t generation() const { return generation_; }
    // Counts the frames begun.
    int frame() const { return frame_; }

    // While drawing runs on several threads at once, Get packs nothing: it answers with what is packed
    // already, and for a picture that is not it notes a miss on the calling thread and answers with no
    // pixels. The thread's drawing is then to be done again once the atlas is its own again, in its turn,
    // so that pictures are packed in the order that one thread would have packed them.
    void SetShared(bool shared) { shared_ = shared; }
    bool shared() const { return shared_; }
    // Whether the calling thread has missed a picture since it last asked.
    static bool TakeMissed();
    // For those who find out themselves that a picture they need is not packed yet.
    static void NoteMissed();

    // The pixels and bounds of a packed picture, as they were given, for one that shares a page; nothing for
    // one not packed or with a page of its own. Asking changes nothing: it does not count as drawing it.
    std::optional<AtlasPicture> PackedPicture(const Key& key) const;

    // By page number. Numbers are never reused.
    const std::map<int, Page>& pages() const { return pages_; }
    std::vector<Upload> TakeUploads();
    void Clear();

    // Calls `visit(key, region, pixels)` for every picture packed; `pixels`, border included, is empty for a
    // picture with a page of its own. For tools that look into a frame.
    template <class Visit>
    void ForEachPicture(Visit visit) const {
        for (const auto& [key, entry] : entries_) {
            if (entry.region.page != 0) {
                visit(key, entry.region, entry.pixels);
            }
        }
    }

private:
    struct Entry {
        AtlasRegion region;
        int area = 0;
        bool hasOwnPage = false;
        int lastFrame = 0;
        // A copy of a shared page's picture with its border, to pack it afresh without drawing it again.
        Bitmap pixels;
    };

    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    // A frame asks for the same few hundred pictures thousands of times; this answers most without the map.
    struct Recent {
        Key key;
        Entry* entry = nullptr;
    };
    static constexpr int kRecentBits = 10;
    static std::size_t RecentSlot(const Key& key) {
        return KeyHash{}(key)*0x9E3779B97F4A7C15u >> (64 - kRecentBits);
    }
    // Forgets the answers, before entries are erased.
    void ForgetRecent() {
        recent_.fill({});
        generation_ = NewGeneration();
    }

    // A row of pictures of about the same height.
    struct Shelf {
        int page = 0;
        int y = 0;
        int height = 0;
        int used = 0;
    };

    Entry& Insert(const Key& key, const AtlasPicture& picture);
    Kept KeepShared(const Key& key);
    static const AtlasRegion& Nothing();
    // Puts a picture, border included, at the end of a shelf of a shared page.
    void PutOnShelf(Entry& entry, Bitmap pixels, Shelf& shelf);
    Shelf& FindShelf(int width, int height);
    // For pictures that come tallest first: the newest shelf, or a new one below it or on a new page.
    Shelf& NextShelf(int width, int height);
    int AddPage(int width, int height);
    bool IsRecent(const Entry& entry) const;
    bool IsCluttered() const;
    // Whether these pictures, packed tallest first, would take at most half of a fresh page.
    bool FitHalfAPage(std::vector<const Entry*> pictures) const;
    // Packs the shared pages' recent pictures afresh, and forgets the others.
    void Repack();
    void DropUnusedLargePictures();

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::array<Recent, std::size_t{1} << kRecentBits> recent_{};
    std::map<int, Page> pages_;
    std::vector<Shelf> shelves_;
    std::vector<Upload> uploads_;
    int pageSize_ = 2048;
    int sharedPages_ = 0;
    int lastPage_ = 0;
    int frame_ = 0;
    int clearedAt_ = 0;
    bool shared_ = false;
    static std::uint32_t NewGeneration();
    std::uint32_t generation_ = NewGeneration();
};

inline const AtlasRegion& Atlas::Kept::region() const {
    return entry_ ? entry_->region : Nothing();
}

}  // namespace engine
