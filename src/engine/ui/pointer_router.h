#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/pointer.h"

namespace engine {

class Component;
class Node;
struct Touch;

// Follows each finger from the widget it landed on, and tells presses, clicks and drags apart.
class PointerRouter {
public:
    // Once a frame.
    void Route(const std::vector<Touch>& touches);
    static void RouteWheel(Vec2 point, Vec2 notches);

    // The components of one node that were told of a beginning, and so must be told of its end.
    struct Audience {
        Handle<Node> node;
        std::vector<Handle<Component>> components;
    };

private:
    struct Finger {
        PointerEvent event;
        Handle<Node> landedOn;
        Audience pressed;
        Audience dragged;
        bool dragging = false;
        bool overPressed = true;
    };

    void Land(const Touch& touch);
    void Move(Finger& finger, Vec2 position);
    void TryToDrag(Finger& finger);
    static void Lift(const Finger& finger, bool mayClick);
    // Whether some finger already presses or drags that node.
    bool IsHeld(const Node* node, Audience Finger::*role) const;

    std::vector<Finger> fingers_;
};

}  // namespace engine
