/*
 * Puts the same preparation, Init, before both ways of loading a scene, and remembers the present
 * and the previous scene type.
 */
#include "game/foundation/scene_manager.h"

#include "engine/scene/world.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/overlay.h"

namespace game {

void SceneManager::Init(const std::string& name) {
    // This has to come first: once Initialize has emptied the bus, no listener would hear of the
    // change.
    EventManager::Invoke_Event<UEventType::SceneChanged>(name);
    EventManager::Initialize();
    Overlay::Get().HideAll();
}

void SceneManager::Change_Scene_Sync(const std::string& name) {
    Init(name);
    World::LoadScene(name);
}

void SceneManager::Change_Scene_Async(const std::string& name) {
    Init(name);
    World::LoadSceneHeld(name);
}

void SceneManager::loadScene() {
    World::ReleaseHeldScene();
}

void SceneManager::SetSceneType(SceneType type) {
    previous_ = std::exchange(current_, type);
}

}  // namespace game
