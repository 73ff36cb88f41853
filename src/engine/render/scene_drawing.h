#pragma once

#include "engine/core/math.h"

namespace engine {

class DrawList;
class Node;

// Draws every running renderer outside the UI, as the main camera sees it.
void DrawWorld(DrawList& list);

// Draws the renderers on and below one node, sorted as in the world: live figures inside the UI. The list's
// current transform stands for that node's own space; its clip and opacity apply.
void DrawRenderers(DrawList& list, const Node& root);

}  // namespace engine
