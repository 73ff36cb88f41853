/*
 * Gives the field's objects their common life: Show activates and announces them, Hide stops their
 * motion and withdraws them, and the tweens between scatter them, pop them up or fly them to a
 * collector. Tombstone also publishes its node in `_trTomb` while shown, which is where loot then
 * flies.
 */
#include "game/battle/objects/map_obj.h"

#include "engine/animation/tween.h"
#include "engine/core/random.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(Tombstone);

void MapObj::Show(MapObjType type) {
    _mapObjType = type;
    SetActivate(true);
    EventManager::Invoke_Event<UEventType::InstantiateMapObj>(*this);
}

void MapObj::Hide() {
    ++life;
    // An orb may expire in flight, and must not arrive after that.
    Tween::KillAll(this);
    Tween::KillAll(node());
    SetActivate(false);
    EventManager::Invoke_Event<UEventType::DestroyMapObj>(*this);
}

void MapObj::Scatter() {
    // A direction in space, seen from above: most land far out, a few close by.
    Random& random = Random::Shared();
    const float up = random.Range(-1.0f, 1.0f);
    // The distance is 3 * sqrt(1 - up * up): 3 for an `up` of 0, 1.8 for 0.8, and 0 at either end.
    const Vec2 offset = Vec2::FromAngle(random.Range(0.0f, 360.0f)) * (3 * std::sqrt(1 - up * up));
    Tween::Jump(node(), GetPos() + offset, 2, 1, 0.6f).SetEase(Ease::OutQuad);
}

void MapObj::BroadCast() {
    EventManager::Invoke_Event<UEventType::EatMapObj>(*this);
}

// Overshoots to 1.2 and settles at 1, calling `finished` after both steps, about 0.3 seconds in
// all.
void MapObj::ShowScale(std::function<void()> finished) {
    node()->SetLocalScale(0);
    Tween::Scale(node(), 1.2f, 0.25f).OnComplete([this, finished = std::move(finished)] {
        Tween::Scale(node(), 1, 0.05f).OnComplete(finished);
    });
}

void MapObj::Fly(Node* target, bool isIndependentUpdate) {
    constexpr Vec2 kToChest{0, 0.5f};
    // Ends any jump or pop-up, which would otherwise go on moving or scaling the node during the
    // flight.
    Tween::KillAll(node());
    const Vec2 start = GetPos();
    // A tenth of a second per unit, but at least 0.25: 10 units take 1 to 1.1 seconds, and 2 units
    // 0.25 to 0.35.
    const float shortest = std::max(Distance(start, target->position() + kToChest) * 0.1f, 0.25f);
    const auto follow = [this, start, kToChest, target = Handle(target)](float progress) {
        // Reads the target anew at each step to follow its movement. If it is gone, the object
        // stays put, yet still completes.
        if (target) {
            SetPos(Lerp(start, target->position() + kToChest, progress));
        }
    };
    Tween::Value(this, 0, 1, Random::Shared().Range(shortest, shortest + 0.1f), follow)
        .SetEase(Ease::InBack)
        .SetClock(isIndependentUpdate ? Clock::Unscaled : Clock::Scaled)
        .OnComplete([this] {
            // Before Hide, so that listeners meet the object while it is still active.
            BroadCast();
            Hide();
        });
}

void Tombstone::Show(MapObjType type) {
    MapObj::Show(type);
    _trTomb = node();
    EventManager::Add_Event<UEventType::ReviveHero>(this, &Tombstone::ReviveHero);
}

void Tombstone::Hide() {
    MapObj::Hide();
    // Sends later loot to the hero again.
    _trTomb = nullptr;
    EventManager::Remove_Event<UEventType::ReviveHero>(this);
}

}  // namespace game
