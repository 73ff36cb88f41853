/*
 * Draws lines that shoot from one point to another and act on monsters once they arrive. The base
 * class grows the line and reports its arrival a single time; the lightning then hits its one
 * target and ends, while the beam switches on a hit area at its end and keeps hitting whatever is
 * inside until its time runs out. SetTarget has to follow each showing, since it supplies the
 * points and the callback.
 */
#include "game/battle/effects/beams.h"

#include <algorithm>
#include <cmath>
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/time.h"
#include "game/battle/monsters/monster.h"
#include "game/foundation/trigger_2d.h"

namespace game {
namespace {

constexpr float kGrowSeconds = 0.1f;
constexpr float kBeamHitInterval = 0.22f;
constexpr float kBeamScrollSpeed = 3;

}  // namespace

REGISTER_COMPONENT(Ef_ChainLightning);
REGISTER_COMPONENT(Tower_31_TargetEf);

void GrowingLine::Load(const Element& element) {
    EffectBase::Load(element);
    lineRenderer = node()->Find<LineRenderer>("line");
}

void GrowingLine::OnHidden() {
    growing_ = false;
    lineRenderer->SetPoints({});
}

void GrowingLine::StartGrowing(Vec2 start, Vec2 end) {
    vStart = start;
    vEnd = end;
    elapsed_ = 0;
    growing_ = true;
}

// Growing stops in the frame that returns true, so each StartGrowing yields at most one arrival.
// After 0.05 seconds t is 0.5 and the line is half drawn; a long frame is clamped to the full
// length.
bool GrowingLine::Grow() {
    if (!growing_) {
        return false;
    }
    elapsed_ += Time::Delta();
    const float t = Clamp01(elapsed_ / kGrowSeconds);
    lineRenderer->SetPoints({vStart, Lerp(vStart, vEnd, t)});
    growing_ = t < 1;
    return !growing_;
}

// The monster must exist here, as its position is read at once. The end point stays there even if
// the monster moves on.
void Ef_ChainLightning::SetTarget(Monster* monster, Vec2 start, MonsterCallback onTarget) {
    target_ = UnitRef(monster);
    onTarget_ = std::move(onTarget);
    StartGrowing(start, monster->GetPos());
}

void Ef_ChainLightning::Tick() {
    Monster* monster = target_.Get();
    if (!monster && IsGrowing()) {
        Hide();
    } else if (Grow()) {
        // The callback may well take this very effect from the pool for the next hop.
        const MonsterCallback onTarget = std::exchange(onTarget_, {});
        Hide();
        if (onTarget) {
            onTarget(monster);
        }
    }
}

void Tower_31_TargetEf::Load(const Element& element) {
    GrowingLine::Load(element);
    oAttack = node()->Find("oAttack");
}

void Tower_31_TargetEf::OnCreate() {
    oAttack->Get<Trigger2D>()->SetCallBack(
        this, [this](Collider* other) { OnMonsterEnter(other); },
        [this](Collider* other) { OnMonsterExit(other); });
}

void Tower_31_TargetEf::SetTarget(Vec2 start, Vec2 end, float seconds, MonsterCallback onTarget) {
    // The area may still be on from an earlier use; it must not hit before the new line has
    // arrived.
    oAttack->SetActive(false);
    duration = seconds;
    onTarget_ = std::move(onTarget);
    StartGrowing(start, end);
}

void Tower_31_TargetEf::OnMonsterEnter(const Collider* other) {
    Monster* monster = UnitOf<Monster>(other, "Monster");
    if (monster &&
        std::ranges::none_of(contacts_, [=](const Contact& each) { return each.monster == monster; })) {
        // The contact starts with time 0, so the next Tick already hits the monster.
        contacts_.push_back({monster});
    }
}

void Tower_31_TargetEf::OnMonsterExit(const Collider* other) {
    const Monster* monster = UnitOf<Monster>(other, "Monster");
    std::erase_if(contacts_, [monster](const Contact& each) { return each.monster == monster; });
}

void Tower_31_TargetEf::Tick() {
    if (Grow()) {
        oAttack->SetPosition(vEnd);
        oAttack->SetActive(true);
    }

    // Hits are collected first and dealt afterwards, because a callback may kill a monster and so
    // change contacts_ during the loop. The handles in due_ turn null for monsters destroyed by an
    // earlier hit.
    due_.clear();
    for (Contact& contact : contacts_) {
        contact.time -= Time::Delta();
        if (contact.time <= 0) {
            contact.time = kBeamHitInterval;
            due_.push_back(contact.monster);
        }
    }
    for (Monster* monster : due_) {
        if (monster && onTarget_) {
            onTarget_(monster);
        }
    }

    // fmod keeps the offset between -1 and 0, so it never grows without bound: -1.03 becomes
    // -0.03, which looks the same on a repeating texture.
    scroll_ = std::fmod(scroll_ - kBeamScrollSpeed * Time::Delta(), 1.0f);
    lineRenderer->SetTextureOffset(scroll_);
    // The growth counts too: of 0.5 seconds, about 0.4 remain for hitting.
    duration -= Time::Delta();
    if (duration <= 0) {
        Hide();
    }
}

}  // namespace game
