/*
 * Two weapons that do all their work when the clip calls back: they launch, then report to the
 * wearer. The boomerang is steered from here by two tweens, one outwards and one back, with a
 * pause between them, and is hidden at the end. The log gets its start, reach and the wearer's
 * attack interval once, and is not steered from here afterwards.
 */
#include "game/battle/projectiles/hero_projectiles.h"
#include "game/foundation/constant.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

// Boomerang: flies to the end of its range, whirls there, and returns to wherever its thrower is by then.
class MainWeapon_061 : public HeroWeapon {
    static constexpr float kFlightSeconds = 0.5f;
    static constexpr float kHoverSeconds = 1.5f;

    void AnimationCallBack(const std::string& anim) override {
        const Monsters inRange = FindInRange();
        for (const Monster* target : Nearest(inRange, GetProjectTileCnt() + 1)) {
            // The target gives only the direction. With a range of 5, a monster 2 away still sends
            // the boomerang 5 out.
            Throw(GetPos() + (target->GetTargetPos() - GetPos()).Normalized() * GetHeroRange());
        }
        if (!inRange.empty()) {
            Sound_Manager::Play_Sound("Boomerang");
        }
        _hero->AttackMonster(inRange);
    }

    void Throw(Vec2 farPoint) const {
        // Held by a Handle because the tween callbacks use it long after this method has returned.
        const Handle boomerang = Launch<ProjectTile_Collider2D>(_projectTileType, FirePos());
        boomerang->EnableTrigger(true);
        boomerang->SetTrigger2D(Hitter());
        Tween::Move(boomerang->node(), farPoint, kFlightSeconds)
            .SetEase(Ease::Linear)
            .OnComplete(Owned(this, [this, boomerang] { CallBack(boomerang); }));
    }

    void CallBack(const Handle<ProjectTile_Collider2D>& boomerang) const {
        // Whatever it is touching at the turn is hit once more.
        boomerang->EnableTrigger(false);
        boomerang->EnableTrigger(true);
        // `from` is fixed at the turn, but GetPos is read at each step, so the path bends after a
        // moving weapon and ends on it at t = 1.
        const auto fly = [this, boomerang, from = boomerang->GetPos()](float t) {
            boomerang->SetPos(Lerp(from, GetPos(), t));
        };
        // The delay is the hover: 0.5 seconds out, 1.5 in place and 0.5 back make 2.5 in all.
        Tween::Value(this, 0, 1, kFlightSeconds, fly)
            .SetEase(Ease::Linear)
            .SetDelay(kHoverSeconds)
            .OnComplete([boomerang] { boomerang->Hide(); });
    }
};

// Log: a row of them rolls straight up the field, whatever is there.
class MainWeapon_071 : public HeroWeapon {
    static constexpr float kSpacing = 2;

    void AnimationCallBack(const std::string& anim) override {
        constexpr StatType kGrowth = StatType::ProjectTileSizeUpWhenAttackByPer;
        for (const Vec2 offset : Constant::horizontalPos(GetProjectTileCnt() + 1)) {
            // Offsets are scaled by the spacing, so an offset of 1 puts a log 2 units from
            // FirePos.
            const Vec2 start = FirePos() + offset * kSpacing;
            // Rolled for each log, so one row can mix sizes; a failed roll leaves the factor at 1.
            const float size = RollStat(kGrowth) ? StatManager::GetStat(kGrowth, 1, 1) : 1;
            auto* log = Launch<Ef_Weapon_071>(_projectTileType, start, size);
            log->SetLog(start, GetHeroRange(), _hero->GetAspd(0));
            log->SetTrigger2D(Hitter());
        }
        // No targets are chosen, so the wearer is told of the attack with an empty list.
        _hero->AttackMonster({});
        Sound_Manager::Play_Sound("Log");
    }
};

}  // namespace

REGISTER_COMPONENT(MainWeapon_061);
REGISTER_COMPONENT(MainWeapon_071);

}  // namespace game
