/*
 * Counts down while the hero stands on a lit stone, then pays out in coins. The trigger starts and
 * stops the count, Tick drains it, and at zero SetState moves the stone to Success and plays "On".
 * The coins themselves come from AnimationBoom, which is exposed by name and not called here
 * directly.
 */
#include "game/battle/objects/ob_gold_stone.h"

#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/shapes.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/foundation/trigger_2d.h"

namespace game {

REGISTER_COMPONENT(Ob_GoldStone);

namespace {

// The smallest normal positive float. It keeps MAX above zero, so that a count can start and the
// fill can be divided by it.
constexpr float kMoment = std::numeric_limits<float>::min();

}  // namespace

void Ob_GoldStone::Load(const Element& element) {
    animator = node()->Get<Animator>();
    _find_hero = node()->Find<Trigger2D>("find_hero");
    oLoading = node()->Find("oLoading");
    trLoading = node()->Find<ShapeRenderer>("trLoading");
    Expose("AnimationBoom", &Ob_GoldStone::AnimationBoom);
}

void Ob_GoldStone::OnCreate() {
    _find_hero->SetCallBack(
        this,
        [this](Collider* other) {
            if (other->HasTag("Hero") && state == State::Active) {
                SetCounting(true);
            }
        },
        [this](Collider* other) {
            if (other->HasTag("Hero")) {
                SetCounting(false);
            }
        });
}

void Ob_GoldStone::SetState(State newState) {
    state = newState;
    SetCounting(false);
    animator->Play(state == State::InActive ? "Off" : state == State::Active ? "Back" : "On");
    if (state == State::Active) {
        // A hero who is already waiting on it starts at once.
        _find_hero->OnAndOff();
    }
}

void Ob_GoldStone::SetStone(int amount, float timer) {
    gold = amount;
    MAX = std::max(timer, kMoment);
}

void Ob_GoldStone::UpdateTimer(float timer) {
    if (leftTime > 0) {
        // With a full time of 10 cut to 8, a count at 4 drops to 2, and one at 1 stops at kMoment,
        // leaving the end to Tick. This must precede SetStone, which overwrites the old MAX.
        leftTime = std::max(leftTime - (MAX - timer), kMoment);
    }
    SetStone(gold, timer);
}

void Ob_GoldStone::SetCounting(bool counting) {
    leftTime = counting ? MAX : 0;
    oLoading->SetActive(counting);
    trLoading->SetFill(1);
}

void Ob_GoldStone::Tick() {
    if (leftTime <= 0 || MapManager::IsFinalWave()) {
        return;
    }
    leftTime -= Time::Delta();
    trLoading->SetFill(leftTime / MAX);
    if (leftTime <= 0) {
        // SetState also zeroes leftTime, so the success comes once per count.
        SetState(State::Success);
    }
}

void Ob_GoldStone::AnimationBoom() {
    MapObjManager::BurstGold(gold, Random::Shared().Range(10, 20), GetPos());
}

}  // namespace game
