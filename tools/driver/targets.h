#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
}

// How scripts name things on screen:
//   ok, Popup_Info/ok   a visible node by name; each name of a path is searched below the one before
//   cell#3              the third visible node of that name
//   text:Battle         a visible widget that shows just this text
//   120,800             a point in a screenshot, in pixels from its top left
//   world:2,-3.5        a point in the world
namespace driver {

// In tree order; empty for a point.
std::vector<engine::Node*> FindVisible(std::string_view target);
// In screen pixels; nothing when the target names nodes.
std::optional<engine::Vec2> ParsePoint(std::string_view target);

// In screen pixels. A node of the world is a point.
engine::Rect ScreenRectOf(const engine::Node& node);
// A point where a finger would reach the node; nothing when it is covered or off screen.
std::optional<engine::Vec2> ReachablePoint(const engine::Node& node);
bool TakesFingers(const engine::Node& node);

// What a player reads on and below a node, without markup, joined by blanks.
std::string TextOf(const engine::Node& node);
// The visible labels whose texts do not fit their places even at their smallest size.
std::vector<engine::Node*> FindOverflowing(const engine::Node& root);
// The visible nodes, one to a line, with their texts and their rectangles in a screenshot.
std::string DescribeTree(const engine::Node& root);

}  // namespace driver
