#pragma once

#include "game/battle/maps/map.h"

#include <initializer_list>
#include <optional>

namespace engine {
class Label;
}

namespace game {

// A mode that cannot be won: its monsters grow stronger by the minute, a clock on the screen shows how long
// the player has held out, and that time is the record.
class SurvivalMap : public Map {
public:
    void Load(const Element& element) override;
    void OnCreate() override;
    int64_t GetRecord(EndResult endResult) const override;

protected:
    // A value that holds once the minutes are above a threshold. Lists of them run from the highest down.
    struct Step {
        int above;
        float value;
    };
    using Steps = std::initializer_list<Step>;

    // Subscribes OnSecond to the clock that the mode follows.
    virtual void ListenToClock();
    void OnSecond(int seconds);
    // The mode's rules for each whole minute of the match, and after that for each second.
    virtual void OnMinute(int minutes) = 0;
    virtual void InGameTimer(int seconds) {}

    static std::optional<float> StepAt(Steps steps, int minutes);
    // Sets HpUp to the step's value to the power of the minutes, if they have reached a step.
    void GrowHp(Steps bases, int minutes);
    static float Grown(float base, int minutes);
    // The two curves that several modes share; the second is the steeper.
    void GrowAsRanked(int minutes);
    void GrowAsStampede(int minutes);
    // Summons an extra monster whenever the step's interval of seconds is up.
    void SummonTokens(UnitType type, float hpRatio, Steps intervals, int seconds);
    // Armoured tokens, which cannot be executed.
    void SummonIronhides(int count);
    // The last boss row once more, as one random kind of boss.
    static void SummonRandomBosses();

    Handle<Label> tTimer;
};

}  // namespace game
