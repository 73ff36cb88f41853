/*
 * Holds the towers' own projectiles: tokens that wait for a monster and dash at it, a ghost and a
 * ball that bounce about, and variants of the common shots. What a shot needs afresh is reset in
 * Show or in its setter, because the pool hands the same objects out again. Several setters also
 * start a clip, whose name depends on a level or state, so that value has to be set first.
 */
#include "game/battle/projectiles/tower_projectiles.h"

#include <array>
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/element.h"
#include "engine/text/format.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/monsters/monster_manager.h"

namespace game {
namespace {

constexpr float kDashSecondsPerUnit = 0.25f;
// The share of the dash after which a token starts to explode.
constexpr float kDashAttackAt = 0.8f;

constexpr int kGhostBounces = 10;

constexpr float kBallSpeed = 5;
// So that the ball gets clear of its own tower.
constexpr float kBallGhostSeconds = 0.2f;

constexpr float kPiercingShotSeconds = 3;

// Pictures are drawn facing right.
void LookLR(Node& picture, Vec2 dir) {
    // A direction straight up or down counts as right.
    picture.SetLocalScale({dir.x >= 0 ? 1.0f : -1.0f, 1});
}

}  // namespace

REGISTER_COMPONENT(Tower_11_Token);
REGISTER_COMPONENT(Tower_37_Token);
REGISTER_COMPONENT(Tower_13_Projectile);
REGISTER_COMPONENT(Tower_16_Projectile);
REGISTER_COMPONENT(Tower_20_Projectile);
REGISTER_COMPONENT(Tower_23_Projectile);
REGISTER_COMPONENT(Tower_27_Projectile);
REGISTER_COMPONENT(Tower_36_Projectile);

void DashingToken::Load(const Element& element) {
    ProjectTile::Load(element);
    _animator = node()->Get<Animator>();
    _circleCollider = node()->Get<CircleCollider>();
    trLook = node()->Find("trLook");
    Expose("AnimationBoom", &DashingToken::AnimationBoom);
}

void DashingToken::Show(ProjectTileType newType) {
    ProjectTile::Show(newType);
    // The last dash switched the circle off and left the flag set, so without this a reused token
    // would never react again.
    _circleCollider->SetEnabled(true);
    _isExploding = false;
}

void DashingToken::Hide() {
    ProjectTile::Hide();
    _tweener.Kill();
}

void DashingToken::PlayAnimation(std::string_view anim) {
    // Levels count from 0 and clip names from 1: "Attack" at lv 0 plays "1_Attack".
    _animator->Play(Format("{0}_{1}", lv + 1, anim));
}

void DashingToken::OnContactEnter(Collider* other) {
    // One dash for each Show: the flag also turns away other monsters whose contacts arrive
    // together with the first.
    if (_isExploding || !other->HasTag("Monster")) {
        return;
    }
    _circleCollider->SetEnabled(false);
    _isExploding = true;
    attacking_ = false;
    target_ = UnitRef(MonsterManager::GetMonster(other));
    start_ = GetPos();
    // Kept as the goal if the monster is gone before the dash moves.
    goal_ = target_->GetPos();
    OnDash();

    // The time is fixed by the distance at contact. A monster 2 units away is reached in 0.5
    // seconds, even if it walks on meanwhile, and the attack clip starts after 0.4.
    const float seconds = Distance(start_, goal_) * kDashSecondsPerUnit;
    _tweener = Tween::Value(this, 0, 1, seconds, [this](float t) { Dash(t); }).SetEase(Ease::Linear);
}

void DashingToken::Dash(float t) {
    if (target_) {
        goal_ = target_->GetPos();
        LookLR(*trLook, goal_ - start_);
    }
    SetPos(Lerp(start_, goal_, t));
    // A step of the tween may jump past the threshold, so this tests for reaching it, and the
    // exchange lets only the first such step start the clip. It also starts when the monster is
    // already gone.
    if (t >= kDashAttackAt && !std::exchange(attacking_, true)) {
        PlayAnimation("Attack");
    }
}

void Tower_11_Token::SetUnit(int level, float range) {
    lv = level;
    _circleCollider->SetRadius(range);
    PlayAnimation("Move");
}

void Tower_37_Token::SetLv(int level) {
    lv = level;
    // During a dash only the level changes, since "Idle" would cut off the attack clip.
    if (!_isExploding) {
        PlayAnimation("Idle");
    }
}

void Tower_13_Projectile::Load(const Element& element) {
    ProjectTile_Collider2D::Load(element);
    trLook = node()->Find("trLook");
    speed = element.Float("speed", speed);
}

void Tower_13_Projectile::Show(ProjectTileType newType) {
    ProjectTile_Collider2D::Show(newType);
    _collideCount = kGhostBounces;
    Random& random = Random::Shared();
    // Normalized, so that the ghost is equally fast in every direction.
    movementDirection = Vec2{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)}.Normalized();
    LookLR(*trLook, movementDirection);
}

void Tower_13_Projectile::Hide() {
    // Taken out first, so that it runs once for each use, and called while the ghost is still
    // active and out of the pool.
    Call(std::exchange(onHide, {}));
    ProjectTile_Collider2D::Hide();
}

void Tower_13_Projectile::SetPivot(Vec2 pivot, float halfWidth) {
    vPivot = pivot;
    range = halfWidth;
}

void Tower_13_Projectile::Tick() {
    Advance(movementDirection * speed);
    // The ghost stays in a square around vPivot. Each axis bounces by itself, so hitting a corner
    // uses up two bounces.
    BounceAlong(&Vec2::x);
    BounceAlong(&Vec2::y);
    if (_collideCount <= 0) {
        Hide();
    }
}

void Tower_13_Projectile::BounceAlong(float Vec2::*axis) {
    const float offset = (GetPos() - vPivot).*axis;
    // Turns only while still heading outward. With a range of 3, a ghost at 3.1 moving right is
    // turned left; if the next frame finds it at 3.05, the product is negative and it flies on.
    // Without that test it would flip each frame at the edge and use up its bounces.
    if (std::abs(offset) >= range && offset * movementDirection.*axis > 0) {
        movementDirection.*axis *= -1;
        --_collideCount;
        LookLR(*trLook, movementDirection);
    }
}

void Tower_16_Projectile::Load(const Element& element) {
    ProjectTile::Load(element);
    _rg = node()->Get<Body>();
    _collider2D = node()->Find<Collider>("solid");
    _collider2DWithMon = node()->Find<Collider>("hit");
}

void Tower_16_Projectile::SetProjectTile(Vec2 dir, float seconds, MonsterCallback onTriggered) {
    onTriggered_ = std::move(onTriggered);
    duration = seconds;
    untilSolid_ = kBallGhostSeconds;
    // While this is off the ball passes through solid things. At 5 units a second for 0.2 seconds,
    // a dir of length 1 takes it 1 unit away.
    _collider2D->SetEnabled(false);
    _rg->SetVelocity(dir * kBallSpeed);
}

void Tower_16_Projectile::Tick() {
    if (RunsOut(untilSolid_)) {
        _collider2D->SetEnabled(true);
    }
    // Counted without RunsOut, so a duration of 0 ends the ball at its first Tick instead of
    // never.
    duration -= Time::Delta();
    if (duration <= 0) {
        Hide();
    }
}

void Tower_16_Projectile::OnCollisionEnter(const Collision& collision) {
    _collider2DWithMon->Rearm();
}

void Tower_20_Projectile::SetTarget(BattleUnit* target, Vec2 vStart, float duration, Callback onFinished) {
    ProjectTile_Target_Boom::SetTarget(target, vStart, duration, std::move(onFinished));
    // The clip depends on state, which therefore has to be set before the target.
    PlayAnimation("Idle");
}

void Tower_20_Projectile::PlayAnimation(std::string_view anim) {
    // The "Attack" that Boom plays comes through here too, and becomes "Attack_A" for Fire and
    // "Attack_B" otherwise.
    ProjectTile_Target_Boom::PlayAnimation(std::string(anim) + (state == State::Fire ? "_A" : "_B"));
}

void Tower_23_Projectile::Load(const Element& element) {
    ProjectTile_Target::Load(element);
    _trailRenderer = node()->Find<TrailRenderer>("trail");
}

void Tower_23_Projectile::SetTarget(BattleUnit* target, Vec2 vStart, float duration, Callback onFinished) {
    ProjectTile_Target::SetTarget(target, vStart, duration, std::move(onFinished));
    // Cleared after the base has moved the shot to its start, or the trail would streak there from
    // where the last shot ended.
    _trailRenderer->Clear();
}

void Tower_27_Projectile::Show(ProjectTileType newType) {
    ProjectTile::Show(newType);
    // The time runs from Show, whatever the shot hits, and is refilled for each use.
    duration = kPiercingShotSeconds;
}

void Tower_27_Projectile::SetTarget(Vec2 dir, float speed) {
    velocity_ = dir * speed;
    Look(dir);
}

void Tower_27_Projectile::Tick() {
    Advance(velocity_);
    if (RunsOut(duration)) {
        Hide();
    }
}

void Tower_36_Projectile::Load(const Element& element) {
    ProjectTile::Load(element);
    animator = node()->Get<Animator>();
    Expose("AnimationBoom", &Tower_36_Projectile::AnimationBoom);
}

void Tower_36_Projectile::SetState(State state, Callback onBoom) {
    // Here the effect happens at once and without a clip. The projectile is back in the pool when
    // this returns, so the caller must not go on using it.
    if (GameManager::_low_performance) {
        Call(std::move(onBoom));
        return Hide();
    }
    // By State. The last two names are crossed, and the template's clips are drawn to match.
    constexpr std::array kClips{"1_Deal", "3_Poison", "2_Stun"};
    onBoom_ = std::move(onBoom);
    // A state beyond the three clips throws instead of reading past the array.
    animator->Play(kClips.at(static_cast<size_t>(state)));
}

}  // namespace game
