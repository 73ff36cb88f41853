#pragma once

#include <map>
#include <utility>

#include "engine/scene/component.h"
#include "game/coop/netplay_previews.h"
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
    void OnBegin() override;
    void OnRemove() override;
    void OnPause(bool paused) override;
    void Tick() override;

private:
    void OnTowerPreview(Tower& tower, bool shown);
    void InstantiateMon(Monster& monster);
    void DestroyMon(Monster& monster);
    void SendPlaces();

    void GameStateChanged(GameState state, GameStateDetail detail);
    void PlayerBuildTower(Tower& tower);
    void LvUpTower(Tower& tower);
    void Break(float x, float y);

    Handle<NetplayHeroPreview> heroPreview;
    Handle<NetplayTowerPreview> towerPreview;
    Handle<Tower> dragged;
    Vec2 towerTarget;
    std::map<const Monster*, std::pair<Handle<Monster>, Handle<NetplayMonPreview>>> _dictMonPreview;
    float untilPlaces = 0;
};

}  // namespace game
