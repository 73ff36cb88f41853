#pragma once

#include <string>

#include "game/foundation/prelude.h"

namespace game {

ENGINE_ENUM(SceneType, None, Title, Lobby, Loading, InGame, Loading_PvP, PvE);

// Every change of scene goes through here: it is announced, the event bus is emptied and all popups are
// hidden before the next scene loads.
class SceneManager {
public:
    static constexpr const char* kTeamLogo = "02.TeamLogo";
    static constexpr const char* kTitle = "01.Title";
    static constexpr const char* kLobby = "00.Lobby";
    static constexpr const char* kLoading = "05.Loading";
    static constexpr const char* kMainGame = "10.MainGame";

    // The new scene replaces the current one at the end of this frame.
    static void Change_Scene_Sync(const std::string& name);
    // Prepares the new scene, but keeps the current one until `loadScene`.
    static void Change_Scene_Async(const std::string& name);
    static void loadScene();

    // Each scene says what it is when it starts.
    static void SetSceneType(SceneType type);
    static SceneType sceneType() { return current_; }
    static SceneType scenePrevious() { return previous_; }

private:
    static void Init(const std::string& name);

    static inline SceneType current_ = SceneType::None;
    static inline SceneType previous_ = SceneType::None;
};

}  // namespace game
