/*
 * Supplies the steps that tower attacks are built from. An attack picks monsters in range, engages
 * the first and leaves a step in _animCallBack, which the event of the attack clip runs. That step
 * can hit directly or send a shot, whose Impact runs on arrival with the point and the target, or
 * null if the target has died.
 */
#include "game/towers/armed_tower.h"

#include "engine/animation/animator.h"
#include "game/battle/effects/gauges.h"

namespace game {

void ArmedTower::Load(const Element& element) {
    Tower::Load(element);
    // These nodes are optional, so a handle may be empty. A tower type that calls Watched or
    // Muzzle needs "reach" or "muzzle" in its template.
    trLook = node()->TryFind("head");
    trFire = node()->TryFind("muzzle");
    _findMon = node()->TryFind<Trigger2D>("reach");
    _link = node()->TryFind<TowerLink>("link");
    // The radius follows the range just for a circle collider, and not where the template sets
    // fixedReach.
    fitsReach_ = _findMon && _findMon->node()->TryGet<CircleCollider>() && !element.Bool("fixedReach");
    Expose("AnimationCallBack", &ArmedTower::AnimationCallBack);
}

void ArmedTower::MyDestroyed() {
    // Drops a waiting step, so a clip event that still arrives finds nothing to run.
    _animCallBack = nullptr;
    Tower::MyDestroyed();
}

void ArmedTower::AnimationCallBack() {
    // The member is emptied before the step runs, because the step may store the next one.
    // Clearing it afterwards would wipe that out.
    if (const std::function<void()> step = std::exchange(_animCallBack, nullptr)) {
        step();
    }
}

// Index 0 of the buff is the chance and index 1 the damage. Both add to the present values, so a
// second call adds them again.
void ArmedTower::AddCritical(BuffType buff) {
    SetCri(GetBattleData().cri + Value(buff, 0));
    SetCriDmg(GetBattleData().criDmg + Value(buff, 1));
}

bool ArmedTower::Hasten(float seconds, float percent) {
    // A running haste is neither extended nor stacked: the new one is refused, and the caller
    // learns of it from the result.
    if (IsCC(CrowdControl::Tower_Self_AspdUp)) {
        return false;
    }
    AddCC(CC_ASPD(CrowdControl::Tower_Self_AspdUp, seconds, percent, true));
    ShowEf<Ef_Gauge>(Ef_Type::Ef_Gauge)->SetSkill(seconds);
    return true;
}

void ArmedTower::TryHasten(BuffType buff, bool atOnce) {
    // The order matters: the chance is rolled first, then the haste is tried, and the running
    // cooldown shrinks just when both succeed. The buff holds chance, seconds and percent at
    // indexes 0, 1 and 2.
    if (Chance(buff) && Hasten(Value(buff, 1), Value(buff, 2)) && atOnce) {
        ReduceCoolTime(Value(buff, 2));
    }
}

void ArmedTower::OnAndOffCollider() {
    Tower::OnAndOffCollider();
    if (fitsReach_) {
        _findMon->SetRadius(GetRange(0));
    }
}

ArmedTower::Monsters ArmedTower::Watched() const {
    Monsters monsters;
    for (const Collider* contact : _findMon->GetContacts()) {
        // Other colliders can touch the trigger too, so the tag is checked before the monster is
        // looked up.
        if (contact->HasTag("Monster")) {
            monsters.push_back(MonsterManager::GetMonster(contact));
        }
    }
    return monsters;
}

ArmedTower::Monsters ArmedTower::Nearest(int count) const {
    return MonsterManager::GetNearestMonster(InRange(), GetPos(), count);
}

ArmedTower::Monsters ArmedTower::Engage(Monsters targets) {
    // With no targets the tower keeps its state and direction, and the empty list goes back for
    // the caller to test.
    if (!targets.empty()) {
        SetState(UnitState::Attack);
        Look(targets.front()->GetPos(), trLook);
    }
    return targets;
}

ArmedTower::Monsters ArmedTower::BeginAttack(int count) {
    ResetCoolTime();
    return Engage(Nearest(count));
}

GetDamageInfo ArmedTower::Hit(Monster* monster, float factor) {
    return monster->GetDamage(GetAttInfo().Scaled(factor));
}

ArmedTower::Monsters ArmedTower::Around(Vec2 point, float radius, const Monster* except) {
    Monsters monsters = MonsterManager::GetRangeMonster(point, radius);
    // Takes out the monster that was already dealt with, so that a splash around it doesn't hit it
    // twice.
    std::erase(monsters, except);
    return monsters;
}

void ArmedTower::Splash(Vec2 point, float radius, float factor, const Monster* except) {
    if (factor > 0) {
        for (Monster* monster : Around(point, radius, except)) {
            Hit(monster, factor);
        }
    }
}

void ArmedTower::HitAndShare(Monster* target, float ratio) {
    // One attack roll is shared, so a critical hit on the target is critical for its neighbours
    // too. At ratio 0.5 they get half of it.
    const SetDamageInfo hit = GetAttInfo();
    // The point is taken before the hit, which may kill the target, so the splash stays centred
    // where it stood.
    const Vec2 point = target->GetPos();
    target->GetDamage(hit);
    if (ratio > 0) {
        for (Monster* monster : Around(point, kSplashRadius, target)) {
            monster->GetDamage(hit.Scaled(ratio));
        }
    }
}

void ArmedTower::ShowStrike(const Monster& target) const {
    const Vec2 way = target.GetTargetPos() - Muzzle();
    Node* strike = node()->Find("strike");
    strike->SetPosition(Muzzle());
    strike->SetRotation(way.Angle());
    // The streak is stretched by the distance itself: with the muzzle at (0, 0) and the target at
    // (3, 4), its length scale is 5.
    strike->Find("streak")->SetLocalScale({way.Length(), 1});
    // Placed after the strike has been moved and turned, since both carry its children along.
    strike->Find("mark")->SetPosition(target.GetTargetPos());
    strike->Get<Animator>()->Play("Strike");
}

void ArmedTower::HitOnContact(Trigger2D* area) {
    area->SetCallBack(this, [this](const Collider* other) {
        if (other->HasTag("Monster")) {
            Hit(MonsterManager::GetMonster(other));
        }
    });
}

// The indexes differ from those in TryHasten: percent is 0, seconds 1 and chance 2.
void ArmedTower::TrySlow(Monster* monster, BuffType buff, CrowdControl slow) {
    if (Chance(buff, 2)) {
        monster->AddCC(CC_Slow(slow, Value(buff, 1), Value(buff, 0)));
    }
}

void ArmedTower::KnockBack(Monster* monster, float seconds) const {
    // The direction is normalised, so how far away the monster stands does not change the strength
    // of the push.
    monster->AddCC(
        CC_KnockBack(CrowdControl::KnockBack, (monster->GetPos() - GetPos()).Normalized(), seconds));
}

void ArmedTower::Throw(ProjectTile_Target* shot, Vec2 from, Monster* target, Impact impact, float seconds) {
    // The monster is held through a UnitRef, not a bare pointer, because it may die during the
    // flight; Get is called on arrival. The landing point is read before the shot is hidden.
    shot->SetTarget(target, from, seconds, [shot, aimed = UnitRef(target), impact = std::move(impact)] {
        const Vec2 point = shot->GetPos();
        shot->Hide();
        impact(point, aimed.Get());
    });
}

void ArmedTower::Lob(ProjectTile_Target_Boom* shell, Vec2 from, Monster* target, Impact impact) {
    shell->SetTarget(target, from, kFlightTime, [shell, aimed = UnitRef(target), impact = std::move(impact)] {
        // Undoes the turn of the flight before the explosion plays. The impact waits for Boom's
        // callback and looks the target up there, so a monster that dies in between arrives as
        // null.
        shell->node()->SetRotation(0);
        shell->Boom([shell, aimed, impact] { impact(shell->GetPos(), aimed.Get()); });
    });
}

void ArmedTower::Throw(ProjectTileType type, Monster* target, Impact impact) const {
    Throw(NewShot(type), Muzzle(), target, std::move(impact));
}

void ArmedTower::Lob(ProjectTileType type, Monster* target, Impact impact) const {
    Lob(NewShot<ProjectTile_Target_Boom>(type), Muzzle(), target, std::move(impact));
}

ArmedTower::Impact ArmedTower::HitTarget() {
    // A shot whose target died on the way lands without damage, as there is no search for another
    // monster.
    return [this](Vec2, Monster* target) {
        if (target) {
            Hit(target);
        }
    };
}

}  // namespace game
