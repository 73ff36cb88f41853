/*
 * Measures the damage dealt during the final wave's race and ends the battle when the time is up.
 * Hits arrive through a static callback that OnCreate installs and OnRemove clears, while the
 * match clock arrives as an event and moves the map from waiting to racing.
 */
#include "game/battle/maps/map_rank_boss_damage.h"

#include "engine/scene/node.h"
#include "engine/text/format.h"
#include "engine/ui/label.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map_manager.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(Map_Rank_BossDamage);

namespace {

constexpr int kRaceSeconds = 180;

}  // namespace

void Map_Rank_BossDamage::Load(const Element& element) {
    Map::Load(element);
    tTimer = node()->Find<Label>("tTimer");
    tDamage = node()->Find<Label>("tDamage");
}

void Map_Rank_BossDamage::OnCreate() {
    Map::OnCreate();
    onDamaged = Owned(this, [this](float amount) { OnDamaged(amount); });
    CreateTiles("Normal_Tiles");
    EventManager::Add_Event<UEventType::InGameTimer>(this, &Map_Rank_BossDamage::InGameTimer);
}

void Map_Rank_BossDamage::OnBegin() {
    Create_Obstruction(6, {-6, 6, 6, -2}, GetRandSeed());
}

void Map_Rank_BossDamage::OnRemove() {
    onDamaged = nullptr;
}

// The cap keeps the cast defined, since a 64-bit integer ends near 9.22e18 and a float can go far
// beyond.
int64_t Map_Rank_BossDamage::GetRecord(EndResult endResult) const {
    constexpr float kLargestRecord = 9e18f;
    return static_cast<int64_t>(std::min(dmg, kLargestRecord));
}

void Map_Rank_BossDamage::OnDamaged(float amount) {
    if (GameManager::_gameStart) {
        dmg += amount;
        tDamage->SetText(FormatValue(dmg, "N0"));
    }
}

void Map_Rank_BossDamage::InGameTimer(int seconds, const MapWave& wave, int finalWave) {
    if (wave.wave != finalWave) {
        return;
    }
    // The first second of the final wave only marks the start. With a start at 300, second 301
    // shows 179 left, and second 480 reaches 0 and ends the battle as a win.
    if (_phase == Phase::_1) {
        _phase = Phase::_2;
        start = seconds;
        return;
    }
    const int remaining = start - seconds + kRaceSeconds;
    tTimer->SetText(UiTexts::GetTimeString(std::max(remaining, 0)));
    if (remaining <= 0) {
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Win);
    }
}

}  // namespace game
