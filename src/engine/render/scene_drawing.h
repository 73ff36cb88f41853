#pragma once

#include <functional>

#include "engine/core/math.h"

namespace engine {

class DrawList;
class Node;

// Draws every running renderer outside the UI, as the main camera sees it.
void DrawWorld(DrawList& list);
// The same, and then what `over` draws (the UI) where the list stands afterwards (no transform, a rest scale
// of 1), when the world is drawn in runs on the workers: `over` is then drawn on the calling thread while
// the workers draw the runs, into a part of its own. Returns whether it drew `over`; the caller is to draw
// it otherwise.
bool DrawWorld(DrawList& list, const std::function<void(DrawList&)>& over);

// Draws the renderers on and below one node, sorted as in the world: live figures inside the UI. The list's
// current transform stands for that node's own space; its clip and opacity apply.
void DrawRenderers(DrawList& list, const Node& root);

}  // namespace engine
