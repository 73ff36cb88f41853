#pragma once

#include <functional>

#include "engine/animation/tween.h"
#include "game/battle/units/hp_bar.h"

namespace game {

// The hero's HP bar, with a gauge under it that drains while a skill lasts or cools down.
class HpBarHero : public HpBar {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

    // Restarts the gauge; the `end` of the run that it replaces is never called. `end` must not outlive the
    // bar's unit.
    void SetSkill(float coolTime, std::function<void()> end = {});
    // True while no gauge is running.
    bool IsSkill() const;

private:
    Handle<Node> oSkill;
    Handle<Node> trSkill;
    Tween _tween;
};

}  // namespace game
