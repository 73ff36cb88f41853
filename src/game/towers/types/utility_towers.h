#pragma once

#include "engine/core/signal.h"
#include "game/towers/tower.h"

namespace game {

class Trigger2D;

// Stands on the grid like a tower but never fights. Its clips have plain names, and crowd control on it does
// not run out.
class UtilityTower : public Tower {
protected:
    void PlayAnimation(std::string_view anim) override;
    void Update_Battle() override {}
};

// Ward Stone: a switch that the map turns on, and the hero turns off by standing on it.
class Ob_G1 : public UtilityTower {
public:
    enum class State { Disabled, Activated };

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void Tick() override;

    State GetObState() const { return state; }
    void SetObState(State newState);

    // Hears every new state.
    Signal<State> onActivated;

private:
    Handle<Trigger2D> _find_hero;
    Handle<Node> oBar;
    Handle<Node> trBar;
    float second = 0;  // Until it goes off; counts while the bar shows.
    State state = State::Disabled;
};

}  // namespace game
