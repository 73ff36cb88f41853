/*
 * Finds nodes of the running scene by the names, texts and points that scripts use, and describes
 * what is on screen. A target is split into steps, each searched below the nodes that the step
 * before found, and the same walk over shown nodes also serves the reading of texts and the search
 * for overflowing labels. Screen coordinates here grow upwards from the bottom, whereas scripts
 * and descriptions count from the top of a screenshot, so y is turned over on the way in and out.
 * FindVisible, FindOverflowing and DescribeTree bring the layout up to date themselves; the other
 * functions work with the layout as it stands.
 */
#include "driver/targets.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/figure.h"
#include "engine/render/world_text.h"
#include "engine/scene/world.h"
#include "engine/text/text_layout.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui.h"

namespace driver {

using namespace engine;

namespace {

constexpr std::string_view kTextPrefix = "text:";
constexpr std::string_view kWorldPrefix = "world:";

// A widget of zero opacity still counts as shown when it takes fingers, so that a script can find
// an invisible area to press.
bool IsShown(const Node& node) {
    const Widget* widget = node.TryGet<Widget>();
    return node.IsActive() && !node.IsDestroyed() && (!widget || widget->opacity() > 0 || TakesFingers(node));
}

// Visits parents before their children, in the order of children(). A node that is not shown hides
// everything below it, since the walk does not enter it.
template <class Visit>
void ForEachShownBelow(const Node& parent, const Visit& visit) {
    for (Node* child : parent.children()) {
        if (IsShown(*child)) {
            visit(child);
            ForEachShownBelow(*child, visit);
        }
    }
}

std::string OwnText(const Node& node) {
    if (const WorldText* text = node.TryGet<WorldText>()) {
        return StripMarkup(text->text());
    }
    const Widget* widget = node.TryGet<Widget>();
    return widget && widget->IsEnabled() ? StripMarkup(widget->VisibleText()) : "";
}

// One step of a path.
std::vector<Node*> FindBelow(const std::vector<Node*>& parents, std::string_view step) {
    // For "cell#3" the number is 3 and the name "cell". When no number follows the last '#', the
    // whole step stays the name, so a '#' may be part of one. The same holds for texts:
    // "text:Battle#2" is the second node showing Battle.
    const std::size_t hash = step.rfind('#');
    const std::optional<int> number =
        hash == std::string_view::npos ? std::nullopt : ParseInt(step.substr(hash + 1));
    const std::string_view name = number ? step.substr(0, hash) : step;
    std::vector<Node*> found;
    for (const Node* parent : parents) {
        ForEachShownBelow(*parent, [&](Node* node) {
            const bool matches = name.starts_with(kTextPrefix)
                                     ? OwnText(*node) == name.substr(kTextPrefix.size())
                                     : node->name() == name;
            // Parents can lie inside one another, as when a path's first name occurs at two
            // depths, and a node below both is reached twice. It is kept once, or the numbers
            // after '#' would count it double.
            if (matches && std::ranges::count(found, node) == 0) {
                found.push_back(node);
            }
        });
    }
    if (!number) {
        return found;
    }
    // Numbers start at 1. For #0 the -1 becomes a huge unsigned index, which fails the check below
    // like any number beyond the end and gives an empty result.
    const auto index = static_cast<std::size_t>(*number - 1);
    return index < found.size() ? std::vector{found[index]} : std::vector<Node*>();
}

Vec2 WorldToScreen(Vec2 point) {
    if (!Camera::Main()) {
        Fail("there is no camera to see the world through");
    }
    return Camera::Main()->WorldToScreen(point);
}

void Describe(const Node& node, std::size_t depth, std::string& out) {
    out += std::string(2 * depth, ' ') + node.name();
    if (node.TryGet<Widget>()) {
        const Rect rect = ScreenRectOf(node);
        // rect.max.y is the upper edge. On a screen 960 high, a rectangle from y 800 to 900 is
        // printed with y 60, its distance from the top of the screenshot.
        out += fmt::format(" [{:.0f},{:.0f} {:.0f}x{:.0f}]", rect.min.x, Screen::size().y - rect.max.y,
                           rect.Size().x, rect.Size().y);
    } else if (node.position() != Vec2{}) {
        out += fmt::format(" ({:.2f},{:.2f})", node.position().x, node.position().y);
    }
    if (std::string text = OwnText(node); !text.empty()) {
        // Line breaks in a text would break the rule of one line for each node.
        std::ranges::replace(text, '\n', ' ');
        out += fmt::format(" \"{}\"", text);
    }
    Label* label = node.TryGet<Label>();
    out += label && label->Overflows() ? " OVERFLOWS\n" : "\n";
    // A figure's parts would only be noise.
    for (const Node* child : node.children()) {
        if (IsShown(*child) && !node.TryGet<Figure>()) {
            Describe(*child, depth + 1, out);
        }
    }
}

}  // namespace

std::vector<Node*> FindVisible(std::string_view target) {
    Ui::UpdateLayout();
    // The search starts from the root alone, so an empty target returns the root itself.
    std::vector<Node*> found{World::Root()};
    while (!target.empty()) {
        // A text may hold slashes, so it ends the path.
        const std::string_view step =
            target.starts_with(kTextPrefix) ? target : target.substr(0, target.find('/'));
        found = FindBelow(found, step);
        // Drops the step and the slash after it. The last step has no slash, so the length is
        // capped at what is left.
        target.remove_prefix(std::min(step.size() + 1, target.size()));
    }
    return found;
}

std::optional<Vec2> ParsePoint(std::string_view target) {
    const bool inWorld = target.starts_with(kWorldPrefix);
    const std::vector<std::string_view> numbers =
        Split(target.substr(inWorld ? kWorldPrefix.size() : 0), ',');
    const std::optional<float> x = ParseFloat(numbers.front());
    const std::optional<float> y = ParseFloat(numbers.back());
    // Only the first and last parts were parsed, so the count must be checked too: "1,2,3" has two
    // good ends but is no point.
    if (numbers.size() != 2 || !x || !y) {
        return std::nullopt;
    }
    // On a screen 960 high, "120,800" becomes 120,160. A world point goes through the camera
    // instead and is not turned over.
    return inWorld ? WorldToScreen({*x, *y}) : Vec2{*x, Screen::size().y - *y};
}

Rect ScreenRectOf(const Node& node) {
    if (Widget* widget = node.TryGet<Widget>()) {
        return widget->ScreenRect();
    }
    // A node without a widget gives an empty rectangle at its position. Below a widget that
    // position is taken as screen pixels already; elsewhere it goes through the camera, if there
    // is one.
    const bool inUi = node.FindInParents<Widget>() != nullptr;
    return Rect::Around(inUi || !Camera::Main() ? node.position() : WorldToScreen(node.position()), {});
}

bool TakesFingers(const Node& node) {
    return node.TryGet<PointerHandler>() || node.TryGet<DragHandler>();
}

std::optional<Vec2> ReachablePoint(const Node& node) {
    const Rect rect = ScreenRectOf(node);
    // Tries the centre, then points 0.35 of the size above, below, left and right of it, all still
    // inside the rectangle. For one of 100x40 around 200,300 these are 200,314, 200,286, 165,300
    // and 235,300. A node whose centre is covered can so still be reached at a side.
    for (const Vec2 side : {Vec2{0, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{-1, 0}, Vec2{1, 0}}) {
        const Vec2 point = rect.Centre() + Scaled(rect.Size(), side) * 0.35f;
        if (!Rect{{}, Screen::size()}.Contains(point)) {
            continue;
        }
        // The battlefield hears of a finger even under the joystick's area.
        if (!node.TryGet<Widget>()) {
            return point;
        }
        // A caption is reached through its button.
        const Widget* hit = Ui::HitTest(point);
        if (hit && (hit->node()->IsInside(&node) || (!TakesFingers(node) && node.IsInside(hit->node())))) {
            return point;
        }
    }
    return std::nullopt;
}

std::string TextOf(const Node& node) {
    std::string text = OwnText(node);
    ForEachShownBelow(node, [&text](const Node* child) {
        const std::string own = OwnText(*child);
        // The blank goes only between two texts that are not empty, so nodes without a text leave
        // no gaps.
        text += text.empty() || own.empty() ? own : " " + own;
    });
    return text;
}

std::vector<Node*> FindOverflowing(const Node& root) {
    Ui::UpdateLayout();
    std::vector<Node*> found;
    ForEachShownBelow(root, [&](Node* node) {
        Label* label = node->TryGet<Label>();
        if (label && label->IsEnabled() && label->Overflows()) {
            found.push_back(node);
        }
    });
    return found;
}

std::string DescribeTree(const Node& root) {
    Ui::UpdateLayout();
    std::string out;
    Describe(root, 0, out);
    return out;
}

}  // namespace driver
