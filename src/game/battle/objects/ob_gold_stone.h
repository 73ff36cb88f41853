#pragma once

#include "game/battle/objects/map_obj.h"

namespace engine {
class Animator;
class ShapeRenderer;
}  // namespace engine

namespace game {

class Trigger2D;

// A stone of the gold mine. While it is lit, a hero who stands on it long enough makes it burst into coins.
class Ob_GoldStone : public MapObj {
public:
    enum class State { InActive, Active, Success };

    void Load(const Element& element) override;
    void OnCreate() override;
    void Tick() override;

    State GetState() const { return state; }
    void SetState(State newState);
    // What it will pay, and how long the hero must stay.
    void SetStone(int amount, float timer);
    // A countdown that runs loses as many seconds as the full time does, but never ends by that alone.
    void UpdateTimer(float timer);

private:
    void SetCounting(bool counting);
    void AnimationBoom();

    Handle<Animator> animator;
    Handle<Trigger2D> _find_hero;
    Handle<Node> oLoading;
    Handle<ShapeRenderer> trLoading;
    State state = State::InActive;
    float MAX = 0;       // the full countdown
    float leftTime = 0;  // 0 while it is not counting
    int gold = 0;
};

}  // namespace game
