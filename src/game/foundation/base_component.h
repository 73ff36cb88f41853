#pragma once

#include "engine/scene/node.h"
#include "game/foundation/prelude.h"

namespace game {

// A component that stands for its whole node: it is shown, hidden and placed through operations that a
// subclass may extend.
class BaseComponent : public Component {
public:
    void OnCreate() override { Init(); }
    virtual void Init() {}

    virtual void SetActivate(bool active) { node()->SetActive(active); }
    // The node's own switch, whatever its parents'.
    virtual bool IsActive() const { return node()->IsActiveSelf(); }
    virtual void SetPos(Vec2 position) { node()->SetPosition(position); }
    virtual Vec2 GetPos() const { return node()->position(); }
    void SetY(float y) { node()->SetPosition({node()->position().x, y}); }

    Node* GetParent() const { return node()->parent(); }
    void SetParent(Node* parent, bool keepWorldPosition = true) {
        node()->SetParent(parent, keepWorldPosition);
    }
    void SetAsFirstSibling() { node()->SetAsFirstSibling(); }
    void SetAsLastSibling() { node()->SetAsLastSibling(); }
};

}  // namespace game
