/*
 * Moves the shots that home in on a unit, fly straight on or travel to a point. Some advance frame
 * by frame in Tick, others are driven by a tween. Since they are pooled, starting a shot replaces
 * the state of the last one, and Hide kills a running tween, which would otherwise go on moving a
 * projectile that is back in the pool.
 */
#include "game/battle/projectiles/shots.h"

#include "engine/animation/animator.h"
#include "engine/scene/element.h"
#include "game/battle/control/main_camera.h"

namespace game {
namespace {

constexpr float kViewMargin = 0.5f;

}  // namespace

REGISTER_COMPONENT(ProjectTile_Bullet);
REGISTER_COMPONENT(ProjectTile_Target);
REGISTER_COMPONENT(ProjectTile_Target_Boom);
REGISTER_COMPONENT(ProjectTile_Fly);
REGISTER_COMPONENT(ProjectTile_Shoot);

void ProjectTile_Bullet::SetTarget(BattleUnit* target, Vec2 vStart, Vec2 vOffset, float speed,
                                   Callback success, std::function<void(Vec2)> fail) {
    target_ = UnitRef(target);
    vOffset_ = vOffset;
    speed_ = speed;
    success_ = std::move(success);
    fail_ = std::move(fail);
    SetPos(vStart);
    Look(target->GetTargetTransform()->position() + vOffset - vStart);
}

void ProjectTile_Bullet::Tick() {
    if (!target_ || !target_->IsActive()) {
        // The callback is taken out before it runs, so it runs at most once. It comes before Hide,
        // after which the projectile may belong to another shooter.
        Call(std::exchange(fail_, {}), GetPos());
        return Hide();
    }
    const Vec2 way = target_->GetTargetTransform()->position() + vOffset_ - GetPos();
    const float step = speed_ * Time::Delta();
    // Arrives when the rest of the way is shorter than this frame's step, or it would overshoot
    // and turn back. At speed 10 and a frame of 0.02 the step is 0.2, so 0.15 away counts as a
    // hit: 0.0225 < 0.04.
    if (way.SqrLength() < step * step) {
        return BulletEnd();
    }
    Advance(way.Normalized() * speed_);
    Look(way);
}

void ProjectTile_Bullet::BulletEnd() {
    Call(std::exchange(success_, {}));
    Hide();
}

void ProjectTile_Bullet::Hide() {
    ProjectTile::Hide();
    target_ = {};
}

void ProjectTile_Target::Load(const Element& element) {
    ProjectTile::Load(element);
    _ease = element.Enum("ease", _ease);
    // Only a template with "arc" gets lob_, and Fly tells the two kinds of flight apart by that
    // handle.
    if (element.Has("arc")) {
        arc_ = element.Float("arc");
        lob_ = node()->Find("lob");
    }
}

void ProjectTile_Target::Show(ProjectTileType newType) {
    ProjectTile::Show(newType);
    node()->SetLocalRotation(0);
    _isRotate = true;
}

void ProjectTile_Target::Hide() {
    ProjectTile::Hide();
    flight_.Kill();
}

ProjectTile_Target* ProjectTile_Target::SetEase(Ease ease) {
    _ease = ease;
    return this;
}

ProjectTile_Target* ProjectTile_Target::SetRotate(bool rotate) {
    _isRotate = rotate;
    return this;
}

void ProjectTile_Target::SetTarget(BattleUnit* target, Vec2 vStart, float duration, Callback onFinished) {
    target_ = UnitRef(target);
    vStart_ = vStart;
    // Puts it at the start at once, and notes where the target is in case it dies before the
    // tween's first step.
    Fly(0);
    flight_.Kill();
    // The ease is read here, so SetEase has to come before SetTarget.
    flight_ = Tween::Value(this, 0, 1, duration, [this](float t) { Fly(t); }).SetEase(_ease);
    flight_.OnComplete(std::move(onFinished));
}

void ProjectTile_Target::Fly(float t) {
    // The end point follows the target while it lives, and then stays where it was last seen.
    if (target_) {
        vPrevious = target_->GetTargetTransform()->position();
    }
    SetPos(Lerp(vStart_, vPrevious, t));
    // The height is a parabola that is 0 at both ends and arc_ in the middle: with an arc of 2 it
    // is 1.5 at t = 0.25 and 2 at t = 0.5.
    if (lob_) {
        // A lobbed shot stays upright, or its arc and its blast would tilt.
        lob_->SetLocalPosition({0, 4 * arc_ * t * (1 - t)});
    } else if (_isRotate) {
        Look(vPrevious - vStart_);
    }
}

void ProjectTile_Target_Boom::Load(const Element& element) {
    ProjectTile_Target::Load(element);
    _animator = node()->Get<Animator>();
    Expose("AnimationCallBack_Boom", &ProjectTile_Target_Boom::AnimationCallBack_Boom);
}

void ProjectTile_Target_Boom::PlayAnimation(std::string_view anim) {
    _animator->Play(anim);
}

void ProjectTile_Target_Boom::Boom(Callback bombard) {
    // Stored before the clip starts, because the clip is what calls it.
    bombard_ = std::move(bombard);
    PlayAnimation("Attack");
}

void ProjectTile_Fly::SetTarget(Vec2 dir, float speed) {
    vDir = dir;
    speed_ = speed;
    second = 1;
    Look(dir);
}

void ProjectTile_Fly::Tick() {
    // The length of vDir scales the speed, so the direction should have length 1.
    Advance(vDir * speed_);
    // The view is checked once a second, not every frame, so a shot at speed 8 can get about 8
    // units past the edge before it is hidden.
    if (!RunsOut(second)) {
        return;
    }
    second = 1;
    if (!MainCamera::IsInCam(GetPos(), kViewMargin)) {
        Hide();
    }
}

void ProjectTile_Shoot::Shoot(Vec2 point, float time, MonsterCallback onTriggered) {
    Shoot(point, time, Ease::OutQuad, std::move(onTriggered));
}

void ProjectTile_Shoot::Shoot(Vec2 point, float time, Ease ease, MonsterCallback onTriggered) {
    onTriggered_ = std::move(onTriggered);
    // An old move that was still running would pull it elsewhere, and hide it on completion.
    move_.Kill();
    move_ = Tween::Move(node(), point, time).SetEase(ease).OnComplete([this] { Hide(); });
}

void ProjectTile_Shoot::Hide() {
    ProjectTile::Hide();
    move_.Kill();
}

}  // namespace game
