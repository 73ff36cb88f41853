/*
 * Carries out what worn items and stats add to a hero's battle. GetItemStat starts the specials
 * that run by themselves, mostly as repeating timers, and WaveChanged deals cards by period and
 * chance. The timers' periods and shares are read once, when the special starts, while the hero's
 * attack is read again for the strikes, so that later buffs count. The ghost crown and the soul
 * lamp go through UseItem, which keeps their cooldowns in the battle manager.
 */
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero.h"

namespace game {
namespace {

constexpr float kMeteorRadius = 2;
constexpr float kDefaultCooldown = 100;
constexpr float kSoulLampDelay = 0.5f;
constexpr float kBrewPeriod = 3;

// `strike` is given each monster near the impact.
void DropMeteor(const Tracked* owner, Ef_Type type, const Monster* target,
                std::function<void(Monster&)> strike) {
    // Without a target this round is skipped, and the caller's timer tries again after its next
    // period.
    if (!target) {
        return;
    }
    auto* meteor = EffectManager::ShowAt<Ef_CallBack>(type, target->GetTargetPos());
    // The place is fixed when the meteor appears, but the monsters are looked up when the callback
    // runs. The target may have walked away by then, and others may have walked in.
    meteor->SetSpecialCallBack(owner, [strike = std::move(strike)](const EffectBase* effect) {
        for (Monster* monster : MonsterManager::GetRangeMonster(effect->GetPos(), kMeteorRadius)) {
            strike(*monster);
        }
    });
}

// The worn item that gives the wisps says what they look like.
Ef_Type WornWisp() {
    for (const ItemData::Item& item : GameManager::_outGameData().l_items) {
        for (const auto& [stat, values] : ItemHelper::GetItemExtraStats(item.t)) {
            if (stat == StatType::Item_7210) {
                return ParseEnum<Ef_Type>(ChartManager::GetData(Chart::Chart_Item, item.t, "Ef"));
            }
        }
    }
    // Reached when the stat is not among the extra stats of an item in the loadout.
    return Ef_Type::Ef_Wisp;
}

// Starts the cooldown of a worn item. False when the item is not worn, or is still cooling down.
bool UseItem(StatType item, InTimer timer) {
    if (!StatManager::IsStat(item) || BattleManager::IsTimerExist(timer)) {
        return false;
    }
    // The cooldown is the stat's first value, and it starts before the caller acts. The icon is
    // given the same number, so that both run for the same time.
    const float cooldown = StatManager::GetStat(item, 0, kDefaultCooldown);
    BattleManager::AddTimer(timer, cooldown);
    EventManager::Invoke_Event<UEventType::UiBuffIcon>(timer, cooldown);
    return true;
}

// For an item whose values are a period in waves and a chance.
bool WinsCard(StatType item, int wave) {
    // With the values 3 and 20, every third wave makes a roll on the 20. The period is tested
    // first, so other waves roll nothing.
    return IsEveryNth(wave, StatManager::GetStat(item)) && RollStat(item, 1);
}

void DealItemCards(int wave) {
    using enum StatType;
    // This item has its period in its second value and makes no roll.
    if (IsEveryNth(wave, StatManager::GetStat(Item_7407, 1))) {
        InGameShop::AddShopCard(ShopGoodsType::Bomb);
    }
    if (IsEveryNth(wave, kBrewPeriod) && StatManager::IsStat(Item_7408)) {
        InGameShop::AddShopCard(ShopGoodsType::MadnessPortion);
    }
    if (IsEveryNth(wave, kBrewPeriod) && StatManager::IsStat(Item_7410)) {
        InGameShop::AddShopCard(ShopGoodsType::EightTonTruck);
    }
    // The three items deal the same card but are rolled separately, so one wave can bring up to
    // three of them.
    for (const StatType pick : {Item_7404, Item_7056, Item_7622}) {
        if (WinsCard(pick, wave)) {
            InGameShop::AddShopCard(ShopGoodsType::Break);
        }
    }
    // The first wave deals the tower outright, without a roll.
    if (StatManager::IsStat(Item_7420) && (wave == 1 || WinsCard(Item_7420, wave))) {
        InGameShop::AddTowerCard(UnitType::Tower_Obstruction);
    }
}

void DealStatCards(int wave) {
    using enum StatType;
    if (RollStat(AddTowerWaveChanged)) {
        AddRandomTowerCard();
    }
    if (RollStat(AddNecroTowerWaveChanged)) {
        InGameShop::AddTowerCard(UnitType::Tower_Hero_11);
    }
    if (IsEveryNth(wave, 2) && RollStat(GetTowerBreakerEvery2Wave)) {
        InGameShop::AddShopCard(ShopGoodsType::Break);
    }
    if (RollStat(GetTowerBreakerEvery1Wave)) {
        InGameShop::AddShopCard(ShopGoodsType::Break);
    }
    if (RollStat(GetTowerHero11EveryWave)) {
        InGameShop::AddTowerCard(UnitType::Tower_Hero_11);
    }
    if (RollStat(GetHero3SkillEveryWave)) {
        InGameShop::AddShopCard(ShopGoodsType::Hero_3_Skill);
    }
    if (RollStat(RemoveNerfWhenWaveChanged)) {
        InGameShop::RemoveCurseCard();
    }
    if (RollStat(GetBuffEveryWave)) {
        OpenBuffChoice();
    }
    if (RollStat(AddIceObstructionWaveChanged)) {
        InGameShop::AddTowerCard(UnitType::Tower_Obstruction_Ice);
    }
}

}  // namespace

void Hero::WaveChanged(int wave) {
    DealItemCards(wave);
    DealStatCards(wave);
}

// Call it once for each stat in a battle: another call would add a second timer or handler beside
// the first.
void Hero::GetItemStat(StatType t) {
    switch (t) {
    case StatType::Item_7208:
        return Item_Meteor();
    case StatType::Item_7210:
        return Ef_Wisp();
    case StatType::Item_7223:
        return Ef_Wisp_Ice();
    case StatType::Item_7409:
        return Outlet();
    case StatType::Item_7411:
        // A death takes the zone away with the hero's other effects.
        _heroRevived.Add(this, [this] { Ef_Flag(); });
        // The handler above serves the later lives; the first one needs its zone now.
        return Ef_Flag();
    default:
        return;
    }
}

void Hero::Item_Meteor() {
    // A stat of 150 becomes a share of 1.5. With an attack of 200 at the moment of impact, each
    // monster in reach takes 300.
    const float share = StatManager::GetStat(StatType::Item_7208, 1, 100) / 100;
    Timer::Every(this, StatManager::GetStat(StatType::Item_7208), [this, share] {
        DropMeteor(this, Ef_Type::Ef_Meteor, MonsterManager::GetTheMostBottomMonster(),
                   [this, share](Monster& monster) {
                       monster.GetDamage({this, GetAtt() * share});
                   });
    });
}

void Hero::ShowWisp(Ef_Type type, float duration, float share) {
    // Inside Hero the bare name Ef_Wisp means the method, so the class must be named with its
    // namespace.
    auto* wisp = ShowEf<game::Ef_Wisp>(type);
    wisp->duration = duration;
    wisp->SetTrigger(this, [this, share](const Collider* other) {
        if (auto* monster = UnitOf<Monster>(other, "Monster")) {
            monster->GetDamage(GetAttInfo().Scaled(share));
        }
    });
}

void Hero::Ef_Wisp() {
    const float period = StatManager::GetStat(StatType::Item_7210, 0, 100);
    const float duration = StatManager::GetStat(StatType::Item_7210, 1);
    const float share = StatManager::GetStat(StatType::Item_7210, 2) / 100;
    // WornWisp is evaluated once, as the lambda is made, so the look stays the same each time the
    // wisps return.
    Timer::Every(this, period,
                 [this, type = WornWisp(), duration, share] { ShowWisp(type, duration, share); });
}

void Hero::Ef_Wisp_Ice() {
    constexpr StatType kGlobe = StatType::Item_7223;
    // Unlike the wisps above, these are shown by a single call; the timer below repeats only the
    // meteors.
    ShowWisp(Ef_Type::Ef_Wisp_23, 0, StatManager::GetStat(kGlobe, 0, 100) / 100);

    const float share = StatManager::GetStat(kGlobe, 2, 100) / 100;
    const CC_Slow chill(CrowdControl::Slow_By_IceMeteor, StatManager::GetStat(kGlobe, 3, 1),
                        StatManager::GetStat(kGlobe, 4, 10));
    const auto strike = [this, share, chill](Monster& monster) {
        monster.GetDamage({this, GetAtt() * share});
        monster.AddCC(chill);
    };
    // The wisps take two seconds to circle the hero, and the stat counts their rounds.
    Timer::Every(this, static_cast<float>(WholeStat(kGlobe, 1, 5) * 2), [this, strike] {
        // With the default of 5 rounds this runs every 5 * 2 = 10 seconds, and aims at the monster
        // that is nearest to the hero at that time.
        DropMeteor(this, Ef_Type::Ef_Meteor_Ice, NearestMonster(GetPos()), strike);
    });
}

void Hero::Outlet() {
    const float share = StatManager::GetStat(StatType::Item_7409, 0, 100) / 100;
    const float jumpChance = StatManager::GetStat(StatType::Item_7409, 1);
    Timer::Every(this, StatManager::GetStat(StatType::Item_7409, 2), [this, share, jumpChance] {
        // The damage is passed as a function, so that the attack is read when the lightning asks
        // for it and not when the timer was set.
        ShootChainLightning(GetPos(), jumpChance,
                            [this, share] { return SetDamageInfo(this, GetAtt() * share); });
    });
}

void Hero::Ef_Flag() {
    // The start of the battle and each revival lead here, so a zone that is still up must not get
    // a second one on top.
    if (IsEf(Ef_Type::Ef_RangeTowerUp)) {
        return;
    }
    auto* zone = ShowEf<Ef_Trigger2D>(Ef_Type::Ef_RangeTowerUp);
    zone->node()->SetLocalScale(StatManager::GetStat(StatType::Item_7411));
    const CC_Att bonus(CrowdControl::Flag_AttUp, StatManager::GetStat(StatType::Item_7411, 1));
    // Every tower that enters gets its own copy of the bonus.
    // NOLINTNEXTLINE(performance-no-automatic-move)
    GrantInside(*zone->node()->FindInChildren<Trigger2D>(), this, {"Tower"}, [bonus] { return bonus; });
}

void Hero::Item_GhostCrown() {
    if (UseItem(StatType::Item_7608, InTimer::GhostCrown)) {
        // The second value is the length of the stun; UseItem has taken the first as the cooldown.
        StunAll(MonsterManager::GetMonsters(), StatManager::GetStat(StatType::Item_7608, 1));
    }
}

void Hero::Item_LordHelmet() {
    if (!StatManager::IsStat(StatType::Item_7606)) {
        return;
    }
    // A stat of 5 gives 0.05, so a monster with 2000 full HP takes 100, however much it has left.
    const float share = StatManager::GetStat(StatType::Item_7606) / 100;
    // The loop runs over a copy, so that a monster that dies from the damage can leave the
    // manager's list without upsetting it.
    for (Monster* monster : Monsters(MonsterManager::GetMonsters())) {
        monster->GetDamage({this, monster->GetFullHp() * share, DamageType::Percent});
    }
}

void Hero::Item_SoulLamp() {
    if (UseItem(StatType::Item_7209, InTimer::SoulLamp)) {
        // Reviving through the event, not by a direct call, lets HeroManager stop its own
        // countdown as well.
        Timer::After(this, kSoulLampDelay, [] { EventManager::Invoke_Event<UEventType::ReviveHero>(); });
    }
}

}  // namespace game
