#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

class Monster;
class Tower;
struct GameStateDetail;
enum class GameState : int;

// The co-op battle's side of the session: what happens on this field that the partner must hear of.
class PvPManager : public Component {
public:
    // Whether the running battle is the co-op map, whose rules differ.
    static bool IsMultiMode();

    void OnCreate() override;
    void OnRemove() override;
    void OnPause(bool paused) override;

private:
    void GameStateChanged(GameState state, GameStateDetail detail);
    void PlayerBuildTower(Tower& tower);
    void LvUpTower(Tower& tower);
    void Break(float x, float y);
};

}  // namespace game
