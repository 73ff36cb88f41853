/*
 * Carries out the curses that the player's cards bring. A DoNerf event is counted and then applied
 * at once through Apply, while other curses act later, when a wave changes, a monster appears or a
 * buff is chosen, by asking the shop how many such cards are held. The numbers come from the
 * shop's data for each kind, and their meaning differs from kind to kind. The class also remembers
 * the last boss that died, which one curse brings back.
 */
#include "game/battle/curses/curse_manager.h"

#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/towers/tower_manager.h"

namespace game {

REGISTER_COMPONENT(CurseManager);

namespace {

// The most that buff penalties take off the hero, in percent.
constexpr float kMaxPenalty = 90;
// Thorns fall no nearer than this to the sides of the view.
constexpr float kThornMargin = 2;

Handle<CurseManager> current;

// Picks indices, not towers, so the result is gathered into a list of its own and callers can
// change the towers without disturbing the choice.
std::vector<Tower*> RandomTowers(int count) {
    const std::vector<Tower*> towers = TowerManager::GetExistTowers();
    std::vector<Tower*> picked;
    for (const int index : MainUiHelper::PickRand(static_cast<int>(towers.size()), count)) {
        picked.push_back(towers[index]);
    }
    return picked;
}

// Of towers and boxes; a tower goes first at equal distance.
void DestroyNearestToHero(int count) {
    // Towers and boxes share no type here, so each victim is a position with the action that
    // removes it. All are gathered and sorted before the first is removed.
    std::vector<std::pair<Vec2, std::function<void()>>> victims;
    for (Tower* tower : TowerManager::GetExistTowers()) {
        victims.emplace_back(tower->GetPos(), [tower] { tower->MyDestroyed(); });
    }
    for (Obstruction* box : MapManager::GetMap()->GetAllObstructions()) {
        // Obstructions of the Normal type are left standing.
        if (box->GetObstructionType() != ObstructionType::Normal) {
            victims.emplace_back(box->GetPos(), [box] { box->Hide(); });
        }
    }
    const Vec2 hero = HeroManager::GetHero()->GetPos();
    // Stable, so equal distances keep the order of insertion, in which the towers come first.
    std::ranges::stable_sort(victims, {},
                             [hero](const auto& victim) { return SqrDistance(victim.first, hero); });
    // With fewer victims than the count, all of them go.
    for (int i = 0; i < std::min(count, static_cast<int>(victims.size())); ++i) {
        victims[i].second();
    }
}

void AddPenalty(StatType stat, int percent, InTimer icon) {
    const auto added = static_cast<float>(percent);
    // A penalty that would pass the limit is dropped whole, not cut to fit: at 85, adding 5
    // reaches 90 and is accepted, while adding 10 leaves the stat at 85.
    if (percent > 0 && StatManager::GetStat(stat) + added <= kMaxPenalty) {
        StatManager::AddStat(stat, {StatManager::ID_Static, added});
        // The icon shows the total so far, not what was just added.
        EventManager::Invoke_Event<UEventType::UiBuffIconText>(
            icon, Format("-{0:F0}%", StatManager::GetStat(stat)));
    }
}

// What a buff costs while certain curses are held.
void OnClickBuff(const Buff_Select&, int, int goblin, int attack, int attackSpeed) {
    // Both costs go into one stat and are added in one step, so the limit judges their sum. The
    // icon is the goblin's whenever it has a share.
    AddPenalty(StatType::HeroAttDown, goblin + attack, goblin > 0 ? InTimer::Goblin : InTimer::Bomb);
    AddPenalty(StatType::HeroAspdDown, attackSpeed, InTimer::AspdDown);
    if (goblin > 0 || attack > 0 || attackSpeed > 0) {
        EventManager::Invoke_Event<UEventType::HeroStatChanged>();
    }
}

}  // namespace

CurseManager* CurseManager::instance() {
    return current;
}

// Counts the cards applied through DoNerf. Looked up with find, so that asking about a kind never
// used adds no entry.
int CurseManager::GetNerfCnt(ShopGoodsType kind) {
    const auto found = current->_nerfUsed.find(kind);
    return found == current->_nerfUsed.end() ? 0 : found->second.c;
}

// Only hands the card to the shop; its effect starts when a DoNerf event arrives here.
void CurseManager::AddNerf(ShopGoodsType kind) {
    InGameShop::AddShopCard(kind);
}

void CurseManager::OnCreate() {
    current = this;
    EventManager::Add_Event<UEventType::DoNerf>(this, [this](const ShopCardPtr& card) { DoNerf(*card); });
    EventManager::Add_Event<UEventType::InstantiateMon>(this, &CurseManager::InstantiateMon);
    EventManager::Add_Event<UEventType::DestroyMon>(this, &CurseManager::DestroyMon);
    EventManager::Add_Event<UEventType::OnClickBuff>(this, std::function(&OnClickBuff));
    EventManager::Add_Event<UEventType::WaveChanged>(this, &CurseManager::WaveChanged);
    EventManager::Add_Event<UEventType::TowerBuiltCntChanged>(this, &CurseManager::TowerBuiltCntChanged);
}

void CurseManager::DoNerf(const StructShopCard& card) {
    // Counted before it is applied, so whatever Apply sets off already sees the new number.
    ++_nerfUsed[card.type].c;
    Apply(card.type);
    EventManager::Invoke_Event<UEventType::NerfChanged>();
}

// Kinds without a case, such as Nerf_27 and Nerf_29, do nothing at this moment; WaveChanged and
// InstantiateMon look for them instead.
void CurseManager::Apply(ShopGoodsType kind) {
    const InGameShop::Data& data = InGameShop::GetData(kind);
    const auto count = static_cast<int>(data.Value_1);
    switch (kind) {
    case ShopGoodsType::Nerf_11:
        for (Tower* tower : RandomTowers(count)) {
            tower->LvDown(1);
        }
        break;
    case ShopGoodsType::Nerf_13:
        for (Tower* tower : RandomTowers(count)) {
            tower->AddCC(CC_Lock(data.Value_2));
        }
        break;
    case ShopGoodsType::Nerf_14:
        // Adds one more entry for each card, so several cards build up.
        StatManager::AddStat(StatType::MonSpeedUp, {StatManager::ID_Static, data.Value_1});
        break;
    case ShopGoodsType::Nerf_15:
        StartThorns();
        break;
    case ShopGoodsType::Nerf_20:
        // Without a boss killed so far, the card has no effect.
        if (_last_boss) {
            EventManager::Invoke_Event<UEventType::SummonMonster>(_last_boss->t, _last_boss->hp,
                                                                  _last_boss->atk, _last_boss->moveSpeed);
        }
        break;
    case ShopGoodsType::Nerf_21:
        // Draws from the curse cards already held, so it can do nothing when there are none.
        if (const auto held = InGameShop::GetShopCards(ShopGoodsSort::Nerf); !held.empty()) {
            AddNerf(MainUiHelper::PickOne(held)->type);
        }
        break;
    case ShopGoodsType::Nerf_23:
        DestroyNearestToHero(count);
        break;
    default:
        break;
    }
}

void CurseManager::StartThorns() {
    // One timer serves all cards of this kind. A further card does not start another; it raises
    // the number of thorns, because the count is read anew at each round.
    if (_nerf_15.IsActive()) {
        return;
    }
    const InGameShop::Data& data = InGameShop::GetData(ShopGoodsType::Nerf_15);
    _nerf_15 = Timer::Every(this, data.Value_1, [this, limit = data.Value_2, percent = data.Value_3] {
        // With a limit of 5, three cards drop 3 thorns and seven drop 5. The percentage becomes a
        // ratio here, 20 turning into 0.2.
        DropThorns(std::min(GetNerfCnt(ShopGoodsType::Nerf_15), static_cast<int>(limit)), percent / 100);
    });
}

void CurseManager::DropThorns(int count, float hpRatio) {
    // Clears away the thorns of the round before. The life number stored with each one must still
    // match; if it differs, the effect has moved on to another use and must not be hidden.
    for (const auto& [thorn, life] : std::exchange(thorns, {})) {
        if (thorn && thorn->life == life) {
            thorn->Hide();
        }
    }
    const float left = MainCamera::GetPosition(Dir::Left).x + kThornMargin;
    const float right = MainCamera::GetPosition(Dir::Right).x - kThornMargin;
    for (int i = 0; i < count; ++i) {
        auto* thorn = EffectManager::ShowEf<Ef_Trigger2D>(Ef_Type::Ef_DDongThorn, node());
        // Starts at the top edge of the view, at a random place between the margins.
        thorn->SetPos({Random::Shared().Range(left, right), MainCamera::GetPosition(Dir::Up).y});
        thorn->SetTrigger(this, [thorn, hpRatio](Collider* other) {
            // Any battle unit is hit, not just the hero, and the thorn is gone after the first;
            // other colliders let it pass. The damage goes by full health: a ratio of 0.2 takes
            // 100 from a unit with 500.
            if (BattleUnit* unit = UnitOf(other)) {
                unit->GetDamage({nullptr, hpRatio * unit->GetFullHp()});
                thorn->Hide();
            }
        });
        thorns.emplace_back(thorn, thorn->life);
    }
}

void CurseManager::WaveChanged(int wave) {
    // The first wave is spared.
    if (wave < 2) {
        return;
    }
    // Here the number of cards held is the number of towers struck, drawn afresh on each wave.
    if (const int held = InGameShop::GetCardCount(ShopGoodsType::Nerf_27); held > 0) {
        for (Tower* tower : RandomTowers(held)) {
            tower->AddCC(CC_Lock());
        }
    }
    if (const int held = InGameShop::GetCardCount(ShopGoodsType::Nerf_29); held > 0) {
        const float slowdown = InGameShop::GetData(ShopGoodsType::Nerf_29).Value_2;
        for (Tower* tower : RandomTowers(held)) {
            // Value_2 is a positive amount, so it is negated to slow the attack.
            tower->AddCC(CC_ASPD(CrowdControl::AspdDown_ByNerf29, 0, -slowdown, true));
        }
    }
}

void CurseManager::InstantiateMon(Monster& monster) {
    // One roll for each monster; holding more cards does not raise the chance.
    if (InGameShop::GetCardCount(ShopGoodsType::Nerf_29) > 0 &&
        MainUiHelper::Is_Lotto(InGameShop::GetData(ShopGoodsType::Nerf_29).Value_1)) {
        monster.AddImmune(CrowdControl::Slow_Start);
    }
}

void CurseManager::DestroyMon(Monster& monster) {
    if (monster.data().IsBoss) {
        // Stored as plain values, so the boss can be summoned again after its object is gone. It
        // returns with full health, and a later boss replaces it.
        _last_boss = {monster.unitType, monster.GetFullHp(), monster.GetAtt(), monster.speedFactor()};
    }
}

// This one needs no card: building draws a token in every mode.
void CurseManager::TowerBuiltCntChanged(int count) {
    // Zero divides evenly by any interval, so without this an empty field would summon a token.
    if (count == 0) {
        return;
    }
    const InGameShop::Data& data = InGameShop::GetData(ShopGoodsType::Nerf_28);
    const auto interval = static_cast<int>(data.Value_1);
    // With an interval of 5, tokens come at 5, 10 and 15 towers. The interval is checked against
    // zero first, because the remainder by zero is undefined; a Value_1 below 1 is cut to 0 and so
    // turns the tokens off.
    if (interval != 0 && count % interval == 0) {
        const UnitType token = UnitType::Token_Guild_1;
        MapManager::GetMap()->SummonMonster(token, data.Value_2, MonsterManager::GetData(token).IsBoss);
    }
}

}  // namespace game
