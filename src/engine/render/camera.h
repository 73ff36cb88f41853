#pragma once

#include "engine/scene/component.h"

namespace engine {

// The orthographic view of the world, centred on its node. Screen points are pixels from the bottom left.
// To follow a physics body without jitter, follow its node's DrawTransform().origin.
class Camera : public Component {
public:
    // The running camera that was shown last; null when there is none, and then no world is drawn.
    static Camera* Main();

    // Half the height of the view, in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    Color background() const { return background_; }
    void SetBackground(Color color) { background_ = color; }

    Affine WorldToScreen() const;
    Vec2 WorldToScreen(Vec2 point) const { return WorldToScreen() * point; }
    Vec2 ScreenToWorld(Vec2 point) const { return WorldToScreen().Inverse() * point; }

    void Load(const Element& element) override;
    void OnShown() override;

private:
    float orthographicSize_ = 9.6f;
    Color background_ = Color::Black();
};

}  // namespace engine
