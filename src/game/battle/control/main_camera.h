#pragma once

#include "engine/scene/component.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"

namespace engine {
class Camera;
}

namespace game {

// Fits the designed picture to the screen, whatever its shape, so that all of it shows.
class CameraSetting : public Component {
public:
    void Load(const Element& element) override;
    void OnCreate() override { Init(); }
    // The window may be resized at any time.
    void Tick() override { Init(); }

    void Init() { InitCamera(gameWidth, gameHeight, unitSize); }
    // The picture in designed pixels, and how many of them make one unit of the world.
    void InitCamera(float width, float height, float unit);
    float GetSize() const { return unitSize; }
    void SetSize(float unit) { InitCamera(gameWidth, gameHeight, unit); }

private:
    float gameWidth = 0;
    float gameHeight = 0;
    float unitSize = 100;
    Handle<Camera> mainCamera;
};

// The battle's view. It follows the hero on fields that are larger than the screen.
class MainCamera : public Component {
public:
    static MainCamera* instance();

    // Jumps to the target at once, and follows it from then on if following is on.
    static void SetTarget(Node* target);
    static void SetEnable(bool on);
    // Zooms to that many pixels a unit; returns what it was.
    static float SetSize(float unitSize);

    static Vec2 ScreenToWorld(Vec2 screenPoint);
    static Vec2 WorldToScreen(Vec2 worldPoint);
    // These two go by the view's size at the start of the battle, whatever the zoom.
    // The middle of one edge of the view.
    static Vec2 GetPosition(Dir dir);
    static bool IsInCam(Vec2 point, float edge = 0);

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void LateTick() override;

private:
    Handle<Camera> cam;
    Handle<Node> trTarget;
    Vec2 vOffset;
    bool following = false;
    // Half the view, in units.
    float height = 0;
    float width = 0;
};

}  // namespace game
