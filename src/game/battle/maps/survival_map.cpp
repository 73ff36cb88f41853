/*
 * Drives the survival modes from a clock event. Load finds the label that OnCreate and OnSecond
 * write to, so it must come first. Each clock call updates the label, then runs the minute rules
 * on whole minutes, then the second rules, which therefore see the growth just set.
 */
#include "game/battle/maps/survival_map.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

void SurvivalMap::Load(const Element& element) {
    Map::Load(element);
    tTimer = node()->Find<Label>("tTimer");
}

void SurvivalMap::OnCreate() {
    Map::OnCreate();
    tTimer->SetText(UiTexts::GetTimeString(0));
    ListenToClock();
}

void SurvivalMap::ListenToClock() {
    EventManager::Add_Event<UEventType::InGameTimer>(this, &SurvivalMap::OnSecond);
}

void SurvivalMap::OnSecond(int seconds) {
    tTimer->SetText(UiTexts::GetTimeString(seconds));
    if (seconds % 60 == 0) {
        OnMinute(seconds / 60);
    }
    InGameTimer(seconds);
}

int64_t SurvivalMap::GetRecord(EndResult endResult) const {
    return MapManager::GetTimer();
}

// The first match wins, hence the order from the highest down. The threshold itself does not
// count: with steps at 10 and 0, minute 10 still takes the step at 0, and minute 0 takes none.
std::optional<float> SurvivalMap::StepAt(Steps steps, int minutes) {
    for (const Step& step : steps) {
        if (step.above < minutes) {
            return step.value;
        }
    }
    return std::nullopt;
}

float SurvivalMap::Grown(float base, int minutes) {
    return std::pow(base, static_cast<float>(minutes));
}

void SurvivalMap::GrowHp(Steps bases, int minutes) {
    if (const std::optional<float> base = StepAt(bases, minutes)) {
        HpUp = Grown(*base, minutes);
    }
}

// A new base applies to all the minutes so far, so HP jumps at a step: 1.29^10 is about 12.8 at
// minute 10, and 1.5^11 about 86.5 at minute 11.
void SurvivalMap::GrowAsRanked(int minutes) {
    GrowHp({{32, 2.4f}, {28, 2.2f}, {25, 2.0f}, {20, 1.8f}, {10, 1.5f}, {0, 1.29f}}, minutes);
    SpeedUp = Grown(1.09f, minutes);
    AttUp = Grown(1.29f, minutes);
}

void SurvivalMap::GrowAsStampede(int minutes) {
    GrowHp({{25, 2.2f}, {20, 2.0f}, {15, 1.8f}, {10, 1.6f}, {5, 1.5f}, {0, 1.4f}}, minutes);
    // Speed stops growing after 30 minutes, at about 66 times, while HP and attack go on.
    SpeedUp = Grown(1.15f, std::min(minutes, 30));
    AttUp = Grown(1.29f, minutes);
}

// Intervals must be at least 1, since the cast drops the fraction and the result is a divisor. A
// step at 0 begins to count at second 60.
void SurvivalMap::SummonTokens(UnitType type, float hpRatio, Steps intervals, int seconds) {
    const std::optional<float> interval = StepAt(intervals, seconds / 60);
    if (interval && seconds % static_cast<int>(*interval) == 0) {
        SummonMonster(type, hpRatio, false);
    }
}

void SurvivalMap::SummonIronhides(int count) {
    for (int i = 0; i < count; ++i) {
        SummonMonster(UnitType::Token_NoInstantDeath, 1, false);
    }
}

void SurvivalMap::SummonRandomBosses() {
    std::vector<UnitType> bosses = MonsterHelper::GetAllBoss();
    std::erase(bosses, UnitType::Boss_SlimeKing);
    MapManager::SummonWave(MapManager::GetFinalBossWave(), MainUiHelper::PickOne(bosses));
}

}  // namespace game
