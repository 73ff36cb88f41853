#pragma once

#include "game/battle/maps/map.h"

#include <functional>

namespace engine {
class Label;
}

namespace game {

struct MapWave;

// The damage race: the last wave brings a boss that cannot die, and the record is the damage that it takes
// in three minutes.
class Map_Rank_BossDamage : public Map {
public:
    // The boss reports every hit here. Empty on other maps.
    static inline std::function<void(float)> onDamaged;

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnRemove() override;
    int64_t GetRecord(EndResult endResult) const override;

private:
    enum class Phase { _1, _2 };  // before the final wave; the race

    void OnDamaged(float amount);
    void InGameTimer(int seconds, const MapWave& wave, int finalWave);

    Handle<Label> tTimer;
    Handle<Label> tDamage;
    Phase _phase = Phase::_1;
    float dmg = 0;
    int start = 0;  // the second at which the race began
};

}  // namespace game
