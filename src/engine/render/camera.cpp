/*
 * Remembers cameras in the order they were shown, so that Main() can pick the latest, and derives
 * the world-to-screen mapping from the node's position.
 */
#include "engine/render/camera.h"

#include "engine/platform/screen.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

std::vector<Handle<Camera>> shownCameras;

}  // namespace

REGISTER_COMPONENT(Camera);

Camera* Camera::Main() {
    // Cameras leave the list only here, at lookup; one dropped after it stopped running returns
    // only through OnShown().
    std::erase_if(shownCameras, [](const Handle<Camera>& camera) { return !camera || !camera->IsRunning(); });
    return shownCameras.empty() ? nullptr : shownCameras.back().Get();
}

Affine Camera::WorldToScreen() const {
    // Pixels per world unit: a screen 1920 high with size 9.6 gives 1920 / 19.2 = 100.
    const float scale = Screen::size().y / (2 * orthographicSize_);
    return {{scale, 0}, {0, scale}, Screen::size() / 2 - node()->position() * scale};
}

void Camera::Load(const Element& element) {
    orthographicSize_ = element.Float("size", orthographicSize_);
    background_ = element.Colour("background", background_);
}

void Camera::OnShown() {
    shownCameras.emplace_back(this);
}

}  // namespace engine
