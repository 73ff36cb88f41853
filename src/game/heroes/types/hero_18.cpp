/*
 * Deals the hero's skill cards as the waves change, and runs the double as a unit of its own. Load
 * binds the double's parts; SetUnit then copies the hero's numbers, equips the hero's items and
 * starts the gauge that measures its life. From there Tick drives the attacks through the figure's
 * weapon. When the gauge runs out, the state turns to Death, which stops Tick, and EndAnimation
 * destroys the unit. The hero must exist throughout, since hits still ask it for their damage.
 */
#include "engine/animation/animator.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/units/unit.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/hp_bar_hero.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {
namespace {

// Vesper: her cards summon a double of her.
class Hero_18 : public Hero {
    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        // The two cards are independent: with Hero118_3 one is certain and a second may follow
        // from the roll.
        if (StatManager::IsStat(StatType::Hero118_3)) {
            InGameShop::AddShopCard(ShopGoodsType::Hero_18_Skill);
        }
        if (MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::Hero118_3, 0, Value(1)))) {
            InGameShop::AddShopCard(ShopGoodsType::Hero_18_Skill);
        }
    }
};

// The double: stands where it was summoned and fights with the hero's items, more slowly, until it fades.
class Hero_18_Token : public Unit {
public:
    void Load(const Element& element) override {
        figure_.Load(*node());
        animator = node()->Get<Animator>();
        _hpBar = node()->Find<HpBarHero>("hpBar");
        _find_tower = node()->Find<Trigger2D>("find_tower");
        Expose("EndAnimation", &Hero_18_Token::EndAnimation);
    }

    void SetUnit(const UnitParams& parameters) override {
        Unit::SetUnit(parameters);
        // Has to come before the weapon's animation speed is set below, which reads GetAspd.
        SetStat();
        unitState = UnitState::Idle;
        _hpBar->SetSkill(duration(), [this] {
            unitState = UnitState::Death;
            animator->Play("Death");
        });
        figure_.EquipItem(GameManager::_outGameData().l_items, this);
        // Capped at 1: an interval of 1.6 is passed as 1, while 0.4 goes through unchanged.
        figure_.weapon().SetAnimAttackSpeed(std::min(GetAspd(0), 1.0f));
        _find_tower->node()->SetActive(StatManager::IsStat(StatType::Hero118_2));
        GrantInside(*_find_tower, this, {"Tower"}, [] {
            return CC_Att(CrowdControl::AttUp_By_Hero18, StatManager::GetStat(StatType::Hero118_2));
        });
    }

    void SetStat() override {
        Unit::SetStat();
        const Hero& hero = *HeroManager::GetHero();
        _hpBar->SetHp(1);
        SetAtt(hero.GetAtt());
        // Dividing by the share lengthens the interval: 0.8 seconds at a share of 0.5 becomes 1.6.
        SetAspd(hero.GetAspd() / aspdDown());
        SetRange(hero.GetRange());
        SetCri(hero.GetCri());
        SetCriDmg(hero.GetCriDmg());
    }

    void Tick() override {
        // Stays ahead of the return below, or effects would stand still during a stun.
        UpdateCC();
        // It has no numbers before it is summoned.
        if (!battleData || IsCC(CrowdControl::Stun) || unitState == UnitState::Death) {
            return;
        }
        battleData->TimeFlow();
        if (battleData->coolTime <= 0) {
            // Restarted even if Attack then finds nobody in range, so a missed turn costs a full
            // interval.
            ResetCoolTime();
            Attack();
        }
    }

    // Deals no damage; it only turns the figure towards the first monster, and leaves it alone
    // once the double is fading.
    void AttackMonster(const Monsters& monsters) override {
        if (!monsters.empty() && unitState == UnitState::Idle) {
            figure_.Look(HeroFigure::DirTowards(monsters.front()->GetPos() - GetPos()));
        }
    }

    // Its hits count as the hero's.
    SetDamageInfo GetAttInfo(DamageType damageType, int idx) override {
        // Both arguments are ignored and the hero is asked anew, so a change of the hero's attack
        // after the summoning counts too.
        return HeroManager::GetHero()->GetAttInfo();
    }

    void AddCC(const CC& cc) override {
        Unit::AddCC(cc);
        // Follows the state after the change, not the effect passed in, so adding or removing a
        // slow leaves the sign of a running stun in place.
        SetEf(Ef_Type::Ef_Stun, IsCC(CrowdControl::Stun));
    }

    bool RemoveCC(const CC& cc) override {
        const bool removed = Unit::RemoveCC(cc);
        SetEf(Ef_Type::Ef_Stun, IsCC(CrowdControl::Stun));
        return removed;
    }

private:
    static float duration() {
        return HeroManager::GetValue(UnitType::Hero_18, 2) + StatManager::GetStat(StatType::Hero118_1);
    }

    // The share of the hero's attack speed that it has.
    static float aspdDown() {
        return StatManager::GetStat(StatType::Hero118_4, 0, HeroManager::GetValue(UnitType::Hero_18, 3)) /
               100;
    }

    void Attack() const {
        if (const Monsters inRange = MonsterManager::GetRangeMonster(GetPos(), GetRange());
            !inRange.empty()) {
            figure_.weapon().Attack(inRange);
        }
    }

    void EndAnimation() { MyDestroyed(); }

    HeroFigure figure_;
    Handle<Animator> animator;
    Handle<HpBarHero> _hpBar;
    Handle<Trigger2D> _find_tower;
};

}  // namespace

REGISTER_COMPONENT(Hero_18);
REGISTER_COMPONENT(Hero_18_Token);

}  // namespace game
