#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Canvas;
class DrawList;
class Node;
class Widget;

// All canvases together: what the frame loop calls, and questions about the screen. Points are in screen
// pixels from the bottom left.
class Ui {
public:
    // Hands this frame's touches and wheel to the widgets. Called before the world's step.
    static void ProcessInput();
    // Called after the world is drawn.
    static void Draw(DrawList& list);
    // Brings every widget's place up to date; cheap when nothing has changed.
    static void UpdateLayout();

    // The front widget that would take or block a finger there; null when it would reach the world.
    static Widget* HitTest(Vec2 point);
    // All such widgets, front first: for finding a drop zone by its node's tag.
    static std::vector<Widget*> HitTestAll(Vec2 point);
    // Whether the first finger, or else the mouse, is over a widget that takes or blocks it.
    static bool IsPointerOverUi();

    // How labels turn language keys into text. Without one they show the keys.
    static void SetTranslator(std::function<std::string(std::string_view key)> translate);
    static std::string Translate(std::string_view key);
    // A template's text: translated when it starts with "Str_", and otherwise as it stands.
    static std::string ResolveText(std::string_view text);

private:
    struct DrawState;

    // The canvases that are drawn in a turn of their own, back to front.
    static std::vector<Canvas*> Layers();
    static void DrawTree(DrawList& list, Widget& widget, DrawState state);
    // The last widget in the order of drawing whose opaque surface covers the whole screen; what comes
    // before it would be painted over, on a software renderer at the cost of a screen of pixels each. The
    // draw list would drop it too, but only once drawn: skipped here, its pictures are not even packed.
    static void FindCover(const Widget& widget, DrawState state, const Widget*& cover);
    static void CollectHits(Widget& widget, Vec2 point, std::vector<Widget*>& hits);
};

}  // namespace engine
