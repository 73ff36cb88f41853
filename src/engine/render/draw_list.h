#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/enum.h"
#include "engine/core/math.h"
#include "engine/render/atlas.h"
#include "engine/render/hidden_parts.h"
#include "engine/render/paint.h"
#include "engine/render/sprite.h"

namespace engine {

struct Artwork;
enum class SpriteLook : std::uint16_t;

// Room for plain values that are written whole as soon as it is made: growing it leaves the new room as
// it was, instead of filling it with zeros only to write it again. A frame's list grows by thousands of
// vertices at once where the parts of a frame drawn on several threads are added to it.
template <class T>
struct Unfilled : std::allocator<T> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    template <class U>
    struct rebind {
        using other = Unfilled<U>;
    };
    Unfilled() = default;
    template <class U>
    explicit Unfilled(const Unfilled<U>& /*other*/) noexcept {}
    template <class U>
    void construct(U* /*at*/) noexcept {}
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        std::construct_at(at, std::forward<Args>(args)...);
    }
};

// Which part of a partly filled picture shows. The radial fills start at twelve o'clock.
ENGINE_ENUM(FillMode, FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise);

// One frame's triangles in painter's order, for the world and the UI alike. Sprites, glyphs and shapes
// share atlas pages, so only a change of clip (or a picture too large for a page) starts a new draw call.
// An opaque box over the whole screen drops all that was drawn before it, which could not show. A large
// upright box of one colour (a plain or gradient box, or the inside of a rounded one: ground and panels) is
// drawn as what is left of it once the later opaque ones have taken what they cover. When the frame ends,
// the pictures and boxes that later opaque ones hide entirely are left out, and boxes of one colour that
// nothing drawn before them lies under (a floor's squares of one colour, or the largest plain box) are left
// to the device's clear of the screen, in the colour that background() gives.
//
// Shapes are given in local coordinates, y up, and go through the current transform to screen pixels
// (origin at the bottom left).
class DrawList {
public:
    struct Vertex {
        Vec2 position;  // Pixels from the top left, as the device wants them.
        std::array<std::uint8_t, 4> color;
        Vec2 uv;
    };

    using Vertices = std::vector<Vertex, Unfilled<Vertex>>;
    using Indices = std::vector<int, Unfilled<int>>;

    // One draw call.
    struct Batch {
        int page = 0;
        Rect clip;
        int firstVertex = 0;
        int firstIndex = 0;  // Indices count from the batch's first vertex.
        int indexCount = 0;
        int vertexCount = 0;
    };

    explicit DrawList(Atlas& atlas) : atlas_(atlas) {}

    // Forgets the last frame.
    void Begin(Vec2 screenSize);
    // Leaves out the pictures and boxes that what was drawn after them hides, which could not show.
    void End();

    // A frame may be drawn in runs, each into a part of its own on a thread of its own, and the parts added
    // to it in order. A part begins where this list stands now (its transform, clip, scales and opacity)
    // and shares its atlas; added, it gives the same list as drawing its run here would have.
    void BeginPart(const DrawList& whole);
    void Append(const DrawList& part);
    // Append() in two steps, for parts drawn side by side: Place() does in turn all that Append() does but
    // copy the part's vertices, indices and the notes on its pictures, for which it makes room, and says
    // where they go; Fill() copies them there. Once the last part is placed, the parts may be filled at once
    // on several threads, until the list changes again. A part that hides all before it drops the parts
    // placed before it, which are not to be filled.
    struct Placement {
        int firstVertex = 0;
        int firstIndex = 0;
        std::size_t firstPart = 0;
        std::size_t firstSolid = 0;
        // How much to add to the part's first indices, which go on with a draw call here, and how many.
        int shift = 0;
        int shifted = 0;
    };
    Placement Place(const DrawList& part);
    void Fill(const DrawList& part, const Placement& at);
    bool hidesAll() const { return hidAll_; }

    const Affine& transform() const { return transform_; }
    void SetTransform(const Affine& localToScreen);
    // The pixels per local unit of things at rest (the canvas's or the camera's scale). Art drawn smaller
    // or slightly larger reuses that raster, so scale animations cost nothing.
    void SetRestScale(float pixelsPerUnit);
    float restScale() const { return restScale_; }
    // Multiplies the alpha of all that follows.
    void SetOpacity(float opacity) { opacity_ = opacity; }
    float opacity() const { return opacity_; }
    // Whether what is drawn in this alpha paints anything: the device takes alpha, with the list's opacity,
    // as a byte, and a fading text or picture whose byte is zero leaves every pixel as it was.
    bool Paints(float alpha) const {
        // Rounded as Bytes() rounds it.
        return !(std::min(std::max(alpha * opacity_, 0.0f), 1.0f) * 255 + 0.5f < 1);
    }

    // Clips to the screen bounds of a local rectangle, within the current clip.
    void PushClip(const Rect& rect);
    void PopClip();
    // Whether any of a local rectangle lies within the clip.
    bool IsVisible(const Rect& rect) const;
    const Rect& clip() const { return clips_.back(); }
    // The screen's upright box round a local rectangle under a transform, as IsVisible() works it out.
    static Rect BoundsUnder(const Affine& localToScreen, const Rect& rect);

    // Whether the lists of the process draw a picture drawn whole as the polygon round what can show of it
    // where it has one (AtlasRegion::hull), as they do unless told otherwise, or always as the rectangle
    // round that: for measuring what the polygons save. Not while lists are drawn.
    static void SetPolygons(bool polygons) { polygons_ = polygons; }
    // Whether the lists of the process leave out what later opaque parts hide and cut the large solid boxes
    // to what of them shows, as they do unless told otherwise: for checking that what they leave out could
    // not show. Not while lists are drawn.
    static void SetLeavingOut(bool leavingOut) { leavingOut_ = leavingOut; }

    // Sprites are stretched over the rectangle; a sprite that is none draws nothing.
    void Image(Sprite sprite, const Rect& rect, const Paint& paint = {});
    // As Image(), for a caller that has found some of the rectangle within the clip under the current
    // transform already, as IsVisible() would: a battle's walk does for thousands of pictures a frame.
    void ImageWithin(Sprite sprite, const Rect& rect, const Paint& paint = {});
    // Only the rim round a sprite, so that several pictures can share one outline.
    void Outline(Sprite sprite, const Rect& rect, Color color);
    // Nine-slice. One unit of the sprite's border covers `borderScale` local units.
    void Sliced(Sprite sprite, const Rect& rect, const Paint& paint = {}, float borderScale = 1);
    // Repeats the sprite from the bottom left; `offset` scrolls it, in tiles.
    void Tiled(Sprite sprite, const Rect& rect, Vec2 tileSize, const Paint& paint = {}, Vec2 offset = {});
    void Filled(Sprite sprite, const Rect& rect, FillMode mode, float amount, const Paint& paint = {});

    void Box(const Rect& rect, Color color);
    void Gradient(const Rect& rect, Color top, Color bottom);
    // These have smooth edges.
    void RoundedRect(const Rect& rect, float radius, Color color);
    // A rounded box without its middle, which it returns: for those who fill the middle in pieces of their
    // own, which must meet the rim there. Without corners the middle is the whole box, and nothing is drawn.
    Rect RoundedRim(const Rect& rect, float radius, Color color);
    // Says that what has been drawn since the large solid boxes before it paints this local rectangle with
    // opaque pixels all over, so that those boxes need not show there.
    void Covered(const Rect& rect);
    // Opaque boxes of one colour in a local rectangle, such as a floor's squares of one colour, that the
    // frame's clear may paint instead: drawn with ClearableBox between these calls, as Box draws them. That
    // is decided once the frame is recorded: when a box has covered the whole screen opaque before them (so
    // that the clear shows nowhere else) and the clear has no other colour, the clear paints what of them
    // lies in the largest part of the rectangle beside all that was drawn before them (the large solid boxes
    // giving up what Covered names), and they are drawn only beyond it.
    void BeginClearable(const Rect& rect, Color color);
    void ClearableBox(const Rect& rect);
    void EndClearable();
    // The colour to clear the screen to before drawing, when a part of it was left to the clear.
    const std::optional<Color>& background() const { return background_; }
    void Circle(Vec2 centre, float radius, Color color);
    void Ring(Vec2 centre, float radius, float width, Color color);
    // Width and colour blend from the first point to the last.
    void Line(std::span<const Vec2> points, float startWidth, float endWidth, Color start, Color end);
    // Where a line of one width and colour puts its vertices before the transform, for a line drawn the same
    // way frame after frame under a moving transform, such as a health bar's frame: kept by its owner, and
    // worked out again only when the points or the size of a pixel change.
    struct LineCorners {
        // Of the points they were worked out for; the owner empties them when its points change.
        std::vector<Vec2> corners;
        float pixel = 0;
        float width = 0;
    };
    // As Line() with one width and colour, to the bit, with the corners kept in `kept`.
    void Line(std::span<const Vec2> points, float width, Color color, LineCorners& kept);
    // A rounded box with the line along `points` round it, in one colour: a health bar's frame. `points`
    // go once round the box (a convex path) and close on themselves, and the box's edge strays at most
    // `bulge` outside them (where their corners cut its arcs). Where the colour is opaque, the box upright
    // and the line wide enough to hide the box's smooth edge under its core, the box and the line's core and
    // inner edge paint that colour alone, so they are drawn as one polygon inside the line's outer edge,
    // which is drawn as Line() draws it: what RoundedRect() and then Line() paint, to a level, in under half
    // their triangles. Otherwise it draws those two.
    void FramedBox(const Rect& rect, float radius, std::span<const Vec2> points, float bulge, float width,
                   Color color, LineCorners& kept);

    // For those who put their own pictures in the atlas, such as glyphs.
    Atlas& atlas() { return atlas_; }
    const Atlas& atlas() const { return atlas_; }
    void Region(const AtlasRegion& region, const Rect& rect, Color color);
    // The pixels per local unit at which to rasterise under the current transform.
    float RasterScale() const;

    Vec2 screenSize() const { return screenSize_; }
    const Vertices& vertices() const { return vertices_; }
    const Indices& indices() const { return indices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    // The atlas's region for a raster of a sprite, remembered over frames: a battle draws the
    // same few hundred rasters thousands of times a frame.
    const AtlasRegion& SpriteRegionOf(const Artwork& artwork, float scale, SpriteLook look);
    // Calls `draw(region, color)` for the outline, the picture and the flash, as far as they show.
    template <class Draw>
    void ForEachLayer(Sprite sprite, Vec2 size, const Paint& paint, Draw draw);
    // Shows the part `source` (0 to 1, y up) of a region on a local rectangle.
    void Patch(const AtlasRegion& region, const Rect& source, const Rect& rect, Color color);
    // The same, `whole` saying whether `source` is all of the region.
    void Quad(const AtlasRegion& region, const Rect& source, bool whole, const Rect& rect, Color color);
    // A region drawn whole as the polygon round what can show of it; `first` is its first vertex's index.
    void Fan(const AtlasRegion& region, const Rect& rect, std::array<std::uint8_t, 4> bytes, int first);
    // How the middle of a nine-slice is drawn: as a patch of the region, as a solid box (the region's
    // point there being of one colour), or not at all.
    enum class Middle : std::uint8_t { Patch, Solid, None };
    // Returns the middle, in local units.
    Rect NineSlice(const AtlasRegion& region, const SliceBorder& source, const Rect& rect,
                   const SliceBorder& border, Color color, Middle middle = Middle::Patch);
    Rect Rounded(const Rect& rect, float radius, Color color, bool withMiddle);
    void Sector(const AtlasRegion& region, const Rect& rect, float turns, Color color);
    void Ribbon(std::span<const Vec2> points, bool closed, Vec2 widths, Color start, Color end);
    // The three lanes of triangles between the points of a ribbon whose first vertex has the index `first`;
    // without the middle one where the ribbon's core has no width, whose triangles would paint nothing.
    void RibbonIndices(int first, std::size_t count, bool closed, bool withCore = true);
    // Works out the corners of a line of one width in `kept`, unless they are those already.
    void KeepCorners(std::span<const Vec2> points, float width, LineCorners& kept);
    // The mitre at each point of a ribbon: across its way, as long as a unit across its middle.
    std::span<const Vec2> Mitres(std::span<const Vec2> points, bool closed);
    Rect ScreenBounds(const Rect& rect) const;
    // Whether an upright box of these colours covers the whole screen, opaque and unclipped.
    bool HidesAll(const Rect& rect, Color top, Color bottom) const;
    // A box of one colour, or of colours that blend from its top to its bottom, that shows one point of a
    // region (the white one, or the inside of a disc). `opaque` says whether its pixels hide what lies under;
    // `painting`, where it is given, is what it and a rim drawn round it at once paint opaque between them,
    // in local rectangles, which hide what lies under them in its stead.
    void Solid(const Rect& rect, std::array<std::uint8_t, 4> top, std::array<std::uint8_t, 4> bottom,
               int page, Vec2 uv, bool opaque, std::span<const Rect> painting = {});
    // What the inside of a rounded box, cut at `x` and `y` from its disc at `u` and `v`, paints opaque with
    // the sides of its rim, as far as the disc's core reaches along their middle lines: the inside grown into
    // the sides on its left and right, and into those above and below it, the one that paints more first.
    std::array<Rect, 2> PaintedWithRim(const AtlasRegion& region, const std::array<float, 4>& u,
                                       const std::array<float, 4>& v, const std::array<float, 4>& x,
                                       const std::array<float, 4>& y) const;
    // A large upright solid box, in the vertices' pixels (y down): its quads begin at `firstVertex` and
    // show `pieces`, what later opaque ones have left of `whole`.
    static constexpr int kSolidPieces = 8;
    // A solid box is large when it covers at least this share of the screen.
    static constexpr float kLargeShare = 64;
    struct SolidBox {
        int firstVertex = 0;
        Rect whole;
        std::array<std::uint8_t, 4> top{};
        std::array<std::uint8_t, 4> bottom{};
        Vec2 uv;
        std::array<Rect, kSolidPieces> pieces{};
        int pieceCount = 1;
    };
    // Takes a rectangle that an opaque box paints, in the vertices' pixels, from the solid boxes drawn so
    // far.
    void Cover(const Rect& painted, std::size_t solids = SIZE_MAX);
    // Calls `visit(pixels)` with the whole pixels round each triangle among the first vertices that may fill
    // any, in the vertices' pixels.
    template <class Visit>
    void ForEachTouched(int vertexEnd, Visit visit) const;
    // Leaves the clearable boxes to the clear, as far as they may be.
    void LeaveClearablesToClear();
    // Leaves the largest plain opaque box that shows to the clear, when nothing drawn before it touches what
    // of it shows and nothing else was left to the clear.
    void LeaveLargestBoxToClear();
    void WritePieces(const SolidBox& box);
    // The directions to the corners of a ring with this many sides, from the right anticlockwise.
    static const std::vector<Vec2>& CornersOfRing(int sides);
    // Makes the last batch suit this page; returns the index that the next vertex will have.
    int UsePage(int page);
    // A colour as the device takes it, with the list's opacity.
    std::array<std::uint8_t, 4> Bytes(Color color) const;
    void AddVertex(Vec2 local, Vec2 uv, std::array<std::uint8_t, 4> color);
    void AddVertex(Vec2 local, Vec2 uv, Color color) { AddVertex(local, uv, Bytes(color)); }
    void AddQuad(int a, int b, int c, int d);
    // The pixels whose centres lie in a local rectangle, as far as the device keeps them; empty unless
    // the transform is upright.
    Rect PixelsWithin(const Rect& rect) const;
    // Notes the quad whose four vertices were added last, and whose indices come next, for End().
    void AddPart(const Rect& opaque);

    Atlas& atlas_;
    Vec2 screenSize_;
    Affine transform_;
    float scale_ = 1;
    float restScale_ = 1;
    float opacity_ = 1;
    static inline bool polygons_ = true;
    static inline bool leavingOut_ = true;
    std::vector<Rect> clips_;
    // The page of the last batch while the clip is still the one it was made for; 0 when that is to be
    // looked at.
    int openPage_ = 0;
    Vertices vertices_;
    Indices indices_;
    std::vector<Batch> batches_;
    std::vector<SolidBox> solids_;
    std::vector<DrawnPart, Unfilled<DrawnPart>> parts_;
    HiddenParts hiddenParts_;
    std::vector<int> hidden_;
    std::vector<Vec2> ringPoints_;
    // Rings drawn of late, by the bits of all that their vertices follow from, and the atlas's frame that
    // last drew each: a range mark stays the same frame after frame.
    struct DrawnRing {
        using Key = std::array<std::uint32_t, 17>;
        Key key{};
        std::vector<Vertex> vertices;
        int frame = 0;
    };
    static constexpr std::size_t kMostDrawnRings = 32;
    std::vector<DrawnRing> drawnRings_;
    // What Mitres() works with and answers.
    std::vector<float> lanes_;
    std::vector<Vec2> across_;
    // For a part: what its opaque pictures painted, in the vertices' pixels, to take from the solid boxes
    // of the list it is added to; and whether a box over the whole screen dropped all before it.
    bool isPart_ = false;
    std::vector<Rect> covers_;
    bool hidAll_ = false;
    // Whether a box has covered the whole screen opaque since the list began, and what colour the clear
    // shows in since.
    bool coversAll_ = false;
    std::optional<Color> background_;
    // Boxes that the clear may paint, in groups: of each group, what was drawn before it, the pixels its
    // boxes lie in, their colour, and where their quads are in `clearableQuads_`.
    struct Clearable {
        int firstVertex = 0;
        Rect pixels;
        std::array<std::uint8_t, 4> color{};
        int firstQuad = 0;
        int endQuad = 0;
        // The white point that plain boxes show.
        int page = 0;
        Vec2 uv;
    };
    // A quad's first index and first vertex.
    struct ClearableQuad {
        int firstIndex = 0;
        int firstVertex = 0;
    };
    std::vector<Clearable> clearables_;
    std::vector<ClearableQuad> clearableQuads_;
    std::optional<Clearable> opened_;
    struct Remembered {
        std::uint32_t artwork = 0;
        std::uint32_t scaleBits = 0;
        std::uint16_t look = 0;
        // The atlas's frame that it was last drawn in.
        int frame = 0;
        Atlas::Kept kept;
    };
    struct Memo {
        std::array<Remembered, 512> slots{};
        // The atlas's generation that they were kept in.
        std::uint32_t generation = 0;
    };
    Memo memo_;
    // A part draws with its thread's memo instead of its own: the parts are drawn on whichever threads take
    // their runs, and a thread's memo is in its cache from the runs it drew before.
    static Memo& ThreadsMemo();
    // Bytes()'s last answer, by the bits of its colour and opacity.
    struct LastColor {
        std::array<std::uint64_t, 2> bits{};
        std::uint32_t opacity = 0;
        std::array<std::uint8_t, 4> bytes{};
    };
    mutable LastColor lastColor_;
};

// Asked for every picture, thousands of times a frame.
inline Rect DrawList::BoundsUnder(const Affine& localToScreen, const Rect& rect) {
    const Vec2 half = rect.Size() / 2;
    const Vec2 x = localToScreen.xAxis * half.x;
    const Vec2 y = localToScreen.yAxis * half.y;
    const Vec2 reach{std::abs(x.x) + std::abs(y.x), std::abs(x.y) + std::abs(y.y)};
    return Rect::Around(localToScreen * rect.Centre(), reach * 2);
}

inline Rect DrawList::ScreenBounds(const Rect& rect) const {
    return BoundsUnder(transform_, rect);
}

inline bool DrawList::IsVisible(const Rect& rect) const {
    return opacity_ > 0 && scale_ > 0 && ScreenBounds(rect).Overlaps(clips_.back());
}

}  // namespace engine
