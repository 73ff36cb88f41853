/*
 * Puts together the small steps that abilities share: chance rolls, capped stacking, buff and card
 * grants, the choice of targets, chain lightning and the hit clocks of damaging areas. The free
 * functions keep nothing themselves and work through the managers of stats, monsters and effects.
 * Chain lightning runs through callbacks, where a bolt that lands may launch the next one.
 * MonsterTimers does hold data: Enter and Leave keep its list in step with an area, and Advance
 * turns elapsed time into due hits.
 */
#include "game/heroes/abilities.h"

#include "engine/scene/time.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/beams.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/stats/buff_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

constexpr float kLightningReach = 5;

// False when the target is out of reach.
bool ShootBolt(Vec2 from, Monster* target, float jumpChance, const std::function<SetDamageInfo()>& hit) {
    if (Distance(from, target->GetPos()) > kLightningReach) {
        return false;
    }
    auto* bolt = EffectManager::ShowAt<Ef_ChainLightning>(Ef_Type::Ef_ChainLightning, from);
    bolt->SetTarget(target, from, [jumpChance, hit](Monster* struck) {
        if (MainUiHelper::Is_Lotto(jumpChance)) {
            // It skips the nearest, which is likely to be the one that it came from.
            const Vec2 here = struck->GetPos();
            // With fewer than two results the chain ends here. The next bolt starts before this
            // hit is dealt, so the search is made before the damage can change the field.
            const auto next =
                MonsterManager::GetNearestMonster(MonsterManager::GetMonsters(), here, 2, struck);
            if (next.size() == 2) {
                ShootBolt(here, next.back(), jumpChance, hit);
            }
        }
        struck->GetDamage(hit());
    });
    return true;
}

}  // namespace

bool RollStat(StatType type, int idx) {
    return MainUiHelper::Is_Lotto(StatManager::GetStat(type, idx));
}

int WholeStat(StatType type, int idx, float defaultValue) {
    return static_cast<int>(StatManager::GetStat(type, idx, defaultValue));
}

bool IsEveryNth(int count, float period) {
    // A period of 3.7 counts as 3, so 3, 6 and 9 pass, and so does a count of 0. Testing n first
    // also keeps the remainder from dividing by zero.
    const int n = static_cast<int>(period);
    return n > 0 && count % n == 0;
}

void StackPercent(StatType type, UnitType source, float step, float cap, InTimer icon) {
    const float total = StatManager::GetStatWithID(type, ToInt(source)) + step;
    // A step that would pass the cap is dropped whole, not cut to fit: steps of 6 under a cap of
    // 20 stop at 18.
    if (total <= cap) {
        StatManager::AddStat(type, {ToInt(source), step});
        EventManager::Invoke_Event<UEventType::UiBuffIconText>(icon, Format("{0}%", total));
    }
}

void AddRandomTowerCard(int lv) {
    if (const std::vector<UnitType> equips = TowerManager::GetEquips(); !equips.empty()) {
        InGameShop::AddTowerCard(MainUiHelper::PickOne(equips), lv);
    }
}

void OpenBuffChoice(int picks, std::optional<std::vector<Buff_Select>> offer) {
    EventManager::Invoke_Event<UEventType::OfferBuffs>(BuffChoice{.picks = picks, .offer = std::move(offer)});
}

void GrantBuff() {
    if (StatManager::IsStat(StatType::SkipBuff)) {
        HeroManager::GetRandBuff(HeroManager::kOffers);
    } else {
        OpenBuffChoice();
    }
}

bool SkipsBuffChoice() {
    return GameManager::MapType() == MapType::Multi_1 || StatManager::IsStat(StatType::SkipBuff);
}

Monster* NearestMonster(Vec2 point) {
    const auto nearest = MonsterManager::GetNearestMonster(MonsterManager::GetMonsters(), point);
    return nearest.empty() ? nullptr : nearest.front();
}

std::vector<Monster*> NearestMonsters(Vec2 point, float range, int count) {
    return MonsterManager::GetNearestMonster(MonsterManager::GetRangeMonster(point, range), point, count);
}

void StunAll(const std::vector<Monster*>& monsters, float seconds) {
    for (Monster* monster : monsters) {
        monster->AddCC(CC_Stun(seconds));
    }
}

void KnockBack(Monster& monster, Vec2 from, float seconds) {
    monster.AddCC(CC_KnockBack(CrowdControl::KnockBack, (monster.GetPos() - from).Normalized(), seconds));
}

void ShootChainLightning(Vec2 from, float jumpChance, const std::function<SetDamageInfo()>& hit) {
    if (Monster* target = NearestMonster(from); target && ShootBolt(from, target, jumpChance, hit)) {
        Sound_Manager::Play_Sound("ChainLightning");
    }
}

void MonsterTimers::Enter(Monster* monster) {
    // A second Enter without a Leave keeps the running clock. A new entry starts at 0, so its
    // first hit is due at the next Advance.
    if (std::ranges::none_of(_dictMon, [monster](const Timer& timer) { return timer.monster == monster; })) {
        _dictMon.push_back({monster});
    }
}

void MonsterTimers::Leave(const Monster* monster) {
    std::erase_if(_dictMon, [monster](const Timer& timer) { return timer.monster == monster; });
}

std::vector<Monster*> MonsterTimers::Advance() {
    std::vector<Monster*> l_monToBeAttacked;
    for (Timer& timer : _dictMon) {
        timer.time -= Time::Delta();
        if (timer.time <= 0 && timer.monster) {
            // The clock restarts at 1 and drops the overshoot, so frames of 0.3 seconds give a hit
            // every 1.2 seconds.
            timer.time = 1;
            l_monToBeAttacked.push_back(timer.monster);
        }
    }
    // Hits are left to the caller, so a Leave set off by one cannot erase from the list while the
    // loop walks it.
    return l_monToBeAttacked;
}

}  // namespace game
