/*
 * Keeps the battle's view the right size and in the right place. CameraSetting sets the camera's
 * orthographic size anew on each tick from the designed picture and the current screen shape,
 * while MainCamera moves the node after its target. The static functions work through the one
 * current camera, so they need MainCamera::OnCreate to have run.
 */
#include "game/battle/control/main_camera.h"

#include "engine/animation/tween.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/field_pieces.h"
#include "game/catalogue/map_helper.h"

namespace game {

REGISTER_COMPONENT(CameraSetting);
REGISTER_COMPONENT(MainCamera);

namespace {

constexpr float kZoomSeconds = 0.2f;

Handle<MainCamera> current;

float Aspect() {
    return Screen::size().x / Screen::size().y;
}

}  // namespace

void CameraSetting::Load(const Element& element) {
    gameWidth = element.Float("gameWidth");
    gameHeight = element.Float("gameHeight");
    unitSize = element.Float("unitSize", unitSize);
    mainCamera = node()->Get<Camera>();
}

// The unit is stored because Tick calls this again with the stored values; a zoom that only
// touched the camera would be undone on the next tick.
void CameraSetting::InitCamera(float width, float height, float unit) {
    gameWidth = width;
    gameHeight = height;
    unitSize = unit;
    // The orthographic size is half the view's height in units. For a 720 by 1280 picture at 100
    // pixels a unit, a screen of aspect 0.5 needs 720 / 0.5 = 1440 pixels of height, which gives
    // 7.2; at aspect 1 the height of 1280 decides, which gives 6.4.
    mainCamera->SetOrthographicSize(std::max(height, width / Aspect()) / unit / 2);
}

MainCamera* MainCamera::instance() {
    return current;
}

void MainCamera::Load(const Element& element) {
    vOffset = element.Vector("offset", {});
    cam = node()->Get<Camera>();
}

void MainCamera::OnCreate() {
    current = this;
    node()->SetPosition(vOffset);
}

void MainCamera::OnBegin() {
    following = !MapHelper::FitsTheScreen(GameManager::MapType());
    height = cam->orthographicSize();
    width = height * Aspect();
}

void MainCamera::LateTick() {
    if (following && trTarget) {
        // What is followed off the ground, on its way back, does not take the view onto the scenery.
        node()->SetPosition(OntoWalkableGround(trTarget->DrawTransform().origin) + vOffset);
    }
}

// Uses the target's plain position, without the limit to walkable ground that LateTick applies.
// The target must not be null.
void MainCamera::SetTarget(Node* target) {
    current->trTarget = target;
    current->node()->SetPosition(target->position() + current->vOffset);
}

void MainCamera::SetEnable(bool on) {
    current->following = on;
}

// CameraSetting has to sit on the same node. A larger number brings the view closer. Called during
// a running zoom, it returns the value in between, not the one before that zoom.
float MainCamera::SetSize(float unitSize) {
    CameraSetting* setting = current->node()->Get<CameraSetting>();
    const float before = setting->GetSize();
    Tween::Value(setting, before, unitSize, kZoomSeconds, [setting](float unit) { setting->SetSize(unit); });
    return before;
}

Vec2 MainCamera::ScreenToWorld(Vec2 screenPoint) {
    return current->cam->ScreenToWorld(screenPoint);
}

Vec2 MainCamera::WorldToScreen(Vec2 worldPoint) {
    return current->cam->WorldToScreen(worldPoint);
}

Vec2 MainCamera::GetPosition(Dir dir) {
    const Vec2 centre = current->node()->position();
    switch (dir) {
    case Dir::Up:
        return centre + Vec2{0, current->height};
    case Dir::Right:
        return centre + Vec2{current->width, 0};
    case Dir::Down:
        return centre - Vec2{0, current->height};
    // Left, and whatever other value is passed.
    default:
        return centre - Vec2{current->width, 0};
    }
}

bool MainCamera::IsInCam(Vec2 point, float edge) {
    const Vec2 offset = point - current->node()->position();
    // The border counts as inside, and a negative edge shrinks the area: with width 4 and edge -1,
    // an x offset of 3 is in and 3.5 is out.
    return std::abs(offset.x) <= current->width + edge && std::abs(offset.y) <= current->height + edge;
}

}  // namespace game
