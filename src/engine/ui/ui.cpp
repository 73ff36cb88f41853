/*
 * Runs all canvases for a frame: lays them out, routes input, draws them and finds what lies under
 * a point. Layers gives the one order that drawing follows and hit testing walks backwards, so
 * what is seen in front is hit first. Drawing walks the trees twice: FindCover picks the last
 * widget that hides the whole screen, then DrawTree leaves out the pictures before it. Both walks
 * must visit widgets in the same order with the same transforms, or DrawTree would miss the cover
 * and go on skipping.
 */
#include "engine/ui/ui.h"

#include "engine/core/log.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

// How far badges and glows may stick out of a cell that is scrolled out of sight.
constexpr Vec2 kOverhang{160, 160};

std::function<std::string(std::string_view)> translator;

}  // namespace

// What a widget inherits from those above it.
struct Ui::DrawState {
    // Applied on the screen, for the dip of pressed buttons.
    Affine squeeze;
    float opacity = 1;
    bool grey = false;
    bool clipped = false;
    // Widgets are drawn from this one on, as those before it lie under it; null once it has been reached.
    const Widget** cover = nullptr;
};

void Ui::ProcessInput() {
    static PointerRouter router;
    // Touches are tested against the places of this frame, so the layout comes first.
    UpdateLayout();
    router.Route(Input::touches());
    if (Input::wheel() != Vec2{}) {
        PointerRouter::RouteWheel(Input::pointerPosition(), Input::wheel());
    }
}

void Ui::UpdateLayout() {
    for (Canvas* canvas : Canvas::All()) {
        // Canvases inside another canvas are left to the layout of their root.
        if (canvas->node()->IsActive() && canvas->IsRoot()) {
            Guarded("layout", [canvas] { canvas->FitScreen(); });
        }
    }
}

std::vector<Canvas*> Ui::Layers() {
    UpdateLayout();
    std::vector<Canvas*> layers = Canvas::All();
    // A lifted canvas gets its own turn even inside another, and starts it with a fresh state:
    // opacity, grey and clipping from above do not reach it. The tree walks skip lifted children
    // so that none is drawn or hit twice.
    std::erase_if(layers, [](const Canvas* canvas) {
        return !canvas->IsRunning() || canvas->node()->IsDestroyed() ||
               !(canvas->lifted_ || canvas->IsRoot());
    });
    // The sort is stable, so of two canvases with equal order the one created later is in front.
    std::ranges::stable_sort(layers, {}, &Canvas::order);
    return layers;
}

void Ui::Draw(DrawList& list) {
    list.SetRestScale(Canvas::Scale());
    const std::vector<Canvas*> layers = Layers();
    const Widget* cover = nullptr;
    for (const Canvas* canvas : layers) {
        FindCover(*canvas, {}, cover);
    }
    for (Canvas* canvas : layers) {
        DrawTree(list, *canvas, {.cover = &cover});
    }
    list.SetOpacity(1);
}

void Ui::FindCover(const Widget& widget, DrawState state, const Widget*& cover) {
    state.opacity *= widget.opacity_;
    // A widget that shows nothing covers nothing, and a clip smaller than the screen leaves room beside it.
    if (state.opacity <= 0 || state.clipped) {
        return;
    }
    const Affine& world = widget.node()->WorldTransform();
    if (const float scale = widget.DrawScale(); scale != 1) {
        const Vec2 centre = world * widget.rect_.Centre();
        // Scales about the centre, which stays put: at scale 0.9 a centre at 500 goes to 500 * 0.9
        // + 50 = 500.
        state.squeeze = state.squeeze * Affine::From(centre * (1 - scale), 0, {scale, scale});
    }
    const Affine toScreen = state.squeeze * world;
    // Two corners bound the rectangle only while it is not turned, so anything rotated counts as
    // not covering. The min and max allow for mirrored axes.
    const auto coversScreen = [&toScreen](const Rect& rect) {
        const Vec2 a = toScreen * rect.min;
        const Vec2 b = toScreen * rect.max;
        return toScreen.xAxis.y == 0 && toScreen.yAxis.x == 0 && std::min(a.x, b.x) <= 0 &&
               std::min(a.y, b.y) <= 0 && std::max(a.x, b.x) >= Screen::size().x &&
               std::max(a.y, b.y) >= Screen::size().y;
    };
    const Surface& surface = widget.surface_;
    const Vec2 border{surface.border, surface.border};
    // Only the face inside the border is tested, and it must be drawn as a plain opaque box.
    // Rounded corners would show what is beneath, though a radius of 10 with a border of 12 still
    // leaves the face square. A later match replaces an earlier one.
    if (widget.IsEnabled() && widget.DrawsSurfaceOnly() && state.opacity >= 1 && surface.face.a >= 1 &&
        surface.radius - surface.border <= 0 && surface.lip <= 0 &&
        coversScreen({widget.rect_.min + border, widget.rect_.max - border})) {
        cover = &widget;
    }
    // A clip as large as the screen cuts nothing off, so widgets below it may still be the cover.
    state.clipped = widget.clips_ && !coversScreen(widget.rect_);
    for (const Widget* child : widget.children_) {
        if (!child->lifted_) {
            FindCover(*child, state, cover);
        }
    }
}

void Ui::DrawTree(DrawList& list, Widget& widget, DrawState state) {
    state.opacity *= widget.opacity_;
    state.grey = state.grey || widget.grey_;
    const Affine& world = widget.node()->WorldTransform();
    if (const float scale = widget.DrawScale(); scale != 1) {
        const Vec2 centre = world * widget.rect_.Centre();
        state.squeeze = state.squeeze * Affine::From(centre * (1 - scale), 0, {scale, scale});
    }
    const Affine toScreen = state.squeeze * world;
    list.SetTransform(toScreen);
    // This drops the whole subtree, so a child that sticks out further than kOverhang vanishes
    // with its parent. The transform is set before, as the rectangle is in the widget's own
    // coordinates.
    if (state.opacity <= 0 ||
        (state.clipped && !list.IsVisible({widget.rect_.min - kOverhang, widget.rect_.max + kOverhang}))) {
        return;
    }

    if (widget.clips_) {
        list.PushClip(widget.rect_);
        state.clipped = true;
    }
    // The pointer is shared by all layers, so clearing it here turns drawing on for everything
    // that follows. Until then the walk still goes through the children, as the cover may be among
    // them.
    if (state.cover && *state.cover == &widget) {
        *state.cover = nullptr;
    }
    if (widget.IsEnabled() && !(state.cover && *state.cover)) {
        // The product is clamped only here: a parent at 2 and a child at 0.5 give 1.
        list.SetOpacity(Clamp01(state.opacity));
        Guarded("drawing a widget", [&] { widget.Draw(list, state.grey); });
    }
    for (Widget* child : widget.children_) {
        if (!child->lifted_) {
            DrawTree(list, *child, state);
        }
    }
    if (widget.clips_) {
        list.PopClip();
    }
}

void Ui::CollectHits(Widget& widget, Vec2 point, std::vector<Widget*>& hits) {
    const Affine& world = widget.node()->WorldTransform();
    // A transform without area, such as a scale of zero, has no inverse, and nothing below it can
    // be hit.
    const bool flattened = Cross(world.xAxis, world.yAxis) == 0;
    if (widget.passThrough_ || flattened) {
        return;
    }
    const bool inside = widget.rect_.Contains(world.Inverse() * point);
    // Without a clip the children are still tried, since they may reach outside their parent.
    if (widget.clips_ && !inside) {
        return;
    }
    // Children are drawn after their parent and in list order, so the last child comes first here
    // and the parent last.
    for (auto child = widget.children_.rbegin(); child != widget.children_.rend(); ++child) {
        if (!(*child)->lifted_) {
            CollectHits(**child, point, hits);
        }
    }
    if (inside && widget.StopsFingers()) {
        hits.push_back(&widget);
    }
}

std::vector<Widget*> Ui::HitTestAll(Vec2 point) {
    std::vector<Widget*> hits;
    const std::vector<Canvas*> layers = Layers();
    for (auto canvas = layers.rbegin(); canvas != layers.rend(); ++canvas) {
        CollectHits(**canvas, point, hits);
    }
    return hits;
}

Widget* Ui::HitTest(Vec2 point) {
    const std::vector<Widget*> hits = HitTestAll(point);
    return hits.empty() ? nullptr : hits.front();
}

bool Ui::IsPointerOverUi() {
    const std::vector<Touch>& touches = Input::touches();
    return HitTest(touches.empty() ? Input::pointerPosition() : touches.front().position) != nullptr;
}

void Ui::SetTranslator(std::function<std::string(std::string_view)> translate) {
    translator = std::move(translate);
}

std::string Ui::Translate(std::string_view key) {
    return translator ? translator(key) : std::string(key);
}

std::string Ui::ResolveText(std::string_view text) {
    return text.starts_with("Str_") ? Translate(text) : std::string(text);
}

}  // namespace engine
