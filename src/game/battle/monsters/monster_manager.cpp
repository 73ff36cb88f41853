/*
 * Runs the monsters' life in a battle on three records: chart rows by type, living monsters in
 * order of arrival, and a table from collider to monster. SummonMonster takes a monster from the
 * pool, and the InstantiateMon event enters it in the list and the table. The DestroyMon event
 * takes it off the list, pays out experience and drops, checks for victory and gives the monster
 * back to the pool. A full field and a victory both end the battle through GameStateChanged.
 * Static lookups go through `current`, so OnCreate must run before them.
 */
#include "game/battle/monsters/monster_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/boss_ability.h"
#include "game/battle/objects/map_obj_params.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/player/local_saving.h"
#include "game/player/relics_rules.h"
#include "game/player/user_option.h"

namespace game {
namespace {

// In percent, like the drop chances of the chart, and rolled for bosses only.
constexpr int kEventTokenChance = 35;

// A boss's death brings no choice of cards here.
constexpr std::array kModesWithoutBonus{MapType::Tuto, MapType::Multi_1, MapType::AutoChess,
                                        MapType::TopToBottom};
// These end by rules of their own.
constexpr std::array kModesWithoutLastBoss{MapType::Rank_4Way, MapType::AutoChess, MapType::TopToBottom,
                                           MapType::Medusa,    MapType::Ice,       MapType::Multi_1,
                                           MapType::Guild_1,   MapType::Guild_2,   MapType::DailyDungeon};

Handle<MonsterManager> current;

template <size_t Count>
bool IsPlaying(const std::array<MapType, Count>& modes) {
    return std::ranges::count(modes, GameManager::MapType()) > 0;
}

// Rolls each kind of drop on its own, so one death may leave several things or nothing. The whole
// list is gathered before the first is summoned, because the layout depends on how many there are.
void LeaveDrops(const MonsterData& data, Vec2 position) {
    std::vector<MapObjType> drops;
    const auto roll = [&drops](MapObjType type, float chance) {
        if (MainUiHelper::Is_Lotto(chance)) {
            drops.push_back(type);
        }
    };
    // Bonuses add percentage points and do not multiply: a chart chance of 30 with a buff of 10
    // and a stat of 5 rolls at 45.
    roll(MapObjType::Exp, data.ExpDrop + BuffManager::GetBuffValue(BuffType::ExpDrop) +
                              StatManager::GetStat(StatType::ExpDropUp));
    roll(MapObjType::HpPortion, StatManager::GetStat(StatType::DropPortion));
    roll(MapObjType::DropItem, data.ItemDrop + StatManager::GetStat(StatType::ItemDropUp));
    roll(MapObjType::DropPet, data.PetDrop + StatManager::GetStat(StatType::PetDropUp));

    // All the drops get a pointer to this one local, so a receiver must copy what it wants to keep
    // beyond the call.
    MapObjParams params{position, std::nullopt};
    if (MainUiHelper::Is_Lotto(data.RelicsDrop)) {
        params.relics = RelicsRules::GetDrop(GameManager::MapID(), GameManager::Stage());
    }
    // Winning the roll is not enough, since the draw itself may come back empty.
    // DropRelics::SetParams fails without a relic, so it is listed only when there is one.
    if (params.relics) {
        drops.push_back(MapObjType::DropRelics);
    }
    if (data.IsBoss && GameManager::_outGameData()._ev200 && MainUiHelper::Is_Lotto(kEventTokenChance)) {
        drops.push_back(MapObjType::Event200);
    }

    // Must hold at least one offset for each drop, as the loop indexes both lists together.
    const std::vector<Vec2>& offsets = Constant::dropPos(static_cast<int>(drops.size()));
    for (size_t i = 0; i < drops.size(); ++i) {
        EventManager::Invoke_Event<UEventType::SummonMapObj>(drops[i], position + offsets[i], &params);
    }
}

// Any one of the three is enough to withhold the choice: the mode, the stat or the player's auto
// option for this mode.
bool OffersBossBonus() {
    return !IsPlaying(kModesWithoutBonus) && !StatManager::IsStat(StatType::SkipBuff) &&
           !LocalSaving::GetOption().GetAuto(GameManager::MapType());
}

}  // namespace

MonsterData::MonsterData(const ChartRow& row)
    : UnitType{row.id()},
      Prefab(row.Text("Prefab")),
      Speed(row.Float("Speed")),
      IsBoss(row.Text("IsBoss") == "1"),
      CoinDrop(row.Float("CoinDrop")),
      ExpDrop(row.Float("ExpDrop")),
      ItemDrop(row.Float("ItemDrop")),
      PetDrop(row.Float("PetDrop")),
      RelicsDrop(row.Float("RelicsDrop")),
      FindHero(row.Float("FindHero")),
      Aspd(row.Float("Aspd")),
      Exp(row.Int("Exp")),
      Kind{row.Int("Kind")},
      AbilityID(row.Int("AbilityID")),
      AbilityValue(row.Float("AbilityValue")) {
    // Checked on the plain number, before the cast below turns it into an ability.
    if (!EnumTableOf(BossAbility{}).Has(AbilityID)) {
        row.Reject("AbilityID", "is no ability");
    }
    const auto ability = static_cast<BossAbility>(AbilityID);
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // values.
    if (ability != BossAbility::None && !(AbilityValue > 0)) {
        row.Reject("AbilityValue", "must be above 0");
    }
    // The spores' share of a tower's pace, and the thorns of a volley.
    if (ability == BossAbility::Spores && AbilityValue >= 100) {
        row.Reject("AbilityValue", "must be below 100, or the towers would stop");
    }
    // Compares the value with itself rounded down: 4 passes, while 3.5 differs from 3 and is
    // rejected.
    if (ability == BossAbility::ThornVolley && AbilityValue != std::floor(AbilityValue)) {
        row.Reject("AbilityValue", "must be a whole number of thorns");
    }
}

REGISTER_COMPONENT(MonsterManager);

MonsterManager* MonsterManager::instance() {
    return current;
}

void MonsterManager::OnCreate() {
    current = this;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Mon)) {
        // Builds the data in place, and keeps the first row if an id comes twice.
        _dictData.try_emplace(UnitType{row.id()}, row);
    }

    EventManager::Add_Event<UEventType::SummonMonster>(
        this, [](UnitType type, float hp, float atk, float speed) {
            SummonMonster(type, hp, atk, speed, MapManager::GetMap()->GetRandSummonPos());
        });
    EventManager::Add_Event<UEventType::InstantiateMon>(this, &MonsterManager::InstantiateMon);
    EventManager::Add_Event<UEventType::DestroyMon>(this, &MonsterManager::DestroyMon);
    EventManager::Add_Event<UEventType::OptionChanged>(this, &MonsterManager::OptionChanged);
}

std::string MonsterManager::GetName(UnitType type) const {
    return GetData(type).Prefab;
}

// The base goes first, so that the sweep also finds the monsters it has just destroyed. Keys are
// bare pointers: a stale one could match a later collider that happens to get the same address.
void MonsterManager::RemoveInActive() {
    PoolGeneric::RemoveInActive();
    std::erase_if(_dictCollider,
                  [](const auto& entry) { return !entry.second || entry.second->node()->IsDestroyed(); });
}

// A type without a row is an error here, never a default, so callers need not test the result.
const MonsterData& MonsterManager::GetData(UnitType type) {
    const auto found = current->_dictData.find(type);
    if (found == current->_dictData.end()) {
        Fail("Chart_Mon has no row {}", ToInt(type));
    }
    return found->second;
}

Monster* MonsterManager::SummonMonster(UnitType type, float hp, float atk, float speed, Vec2 point) {
    Monster* monster = current->Get(type);
    // The position must come before SetUnit: Token_Stage351, for one, draws a new x there but
    // keeps the height it finds.
    monster->SetInitPosition(point);
    monster->SetUnit({.type = type, .hp = hp, .atk = atk, .speed = speed});
    return monster;
}

Monster* MonsterManager::Instantiate(UnitType type, Node* parent) {
    return engine::Instantiate<Monster>(ChartManager::GetData(Chart::Chart_Mon, type, "Prefab"), parent);
}

void MonsterManager::InstantiateMon(Monster& monster) {
    // A monster announced twice is still listed once, so the count and the limit below stay right.
    if (std::ranges::count(listActiveMon, &monster) == 0) {
        listActiveMon.push_back(&monster);
    }
    // Both colliders lead to the same monster. The entries stay when it dies, since a pooled
    // monster comes back with its colliders; RemoveInActive drops those whose node is gone.
    _dictCollider[monster.hitCollider()] = &monster;
    _dictCollider[monster.bodyCollider()] = &monster;

    const auto alive = static_cast<int>(listActiveMon.size());
    EventManager::Invoke_Event<UEventType::MonCountChanged>(alive);
    // Reaching the limit already loses the battle; it need not be passed.
    if (alive >= MapManager::MON_MAX) {
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::MonNumExceed);
    }
}

// The order matters. The monster leaves the list first, so that IsWon does not count a dying boss
// as alive, and goes back to the pool last, because its data, position and type are read up to
// then.
void MonsterManager::DestroyMon(Monster& monster) {
    const Data& data = monster.data();
    std::erase(listActiveMon, &monster);
    EventManager::Invoke_Event<UEventType::MonCountChanged>(static_cast<int>(listActiveMon.size()));
    EventManager::Invoke_Event<UEventType::AddExp>(static_cast<float>(data.Exp));
    LeaveDrops(data, monster.GetPos());
    if (data.IsBoss && OffersBossBonus()) {
        EventManager::Invoke_Event<UEventType::OfferBonus>();
    }
    Sound_Manager::Play_Sound("MonsterDead");

    ++monKillCnt;
    bossKillCnt += data.IsBoss ? 1 : 0;
    if (IsWon()) {
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Win);
    }
    Return(&monster, monster.unitType);
}

// Asked after each death, and looks at bosses only: in the final wave, killing the one boss wins
// even with a dozen ordinary monsters still alive.
bool MonsterManager::IsWon() const {
    return MapManager::IsFinalWave() && !IsPlaying(kModesWithoutLastBoss) &&
           std::ranges::none_of(listActiveMon, [](const Monster* monster) { return monster->data().IsBoss; });
}

void MonsterManager::OptionChanged(OptionType option) {
    if (option != OptionType::HideMonHp) {
        return;
    }
    const bool shown = !LocalSaving::GetOption().hideMonHp;
    // Reaches the monsters on the field; those resting in the pool are not told.
    for (Monster* monster : listActiveMon) {
        monster->ShowHpBar(shown);
    }
}

const MonsterManager::Monsters& MonsterManager::GetMonsters() {
    return current->listActiveMon;
}

// For colliders known to be a monster's: an unknown one is an error, whereas GetRangeMonster
// passes over it.
Monster* MonsterManager::GetMonster(const Collider* collider) {
    const auto found = current->_dictCollider.find(collider);
    if (found == current->_dictCollider.end()) {
        Fail("{} is no monster of this battle", collider->node()->Path());
    }
    return found->second;
}

MonsterManager::Monsters MonsterManager::GetRangeMonster(Vec2 point, float radius) {
    static const LayerMask layerMask = Layer::Named("CollideWithProjectTile");
    const auto& known = current->_dictCollider;
    Monsters monsters;
    for (const Collider* collider : Physics::OverlapCircleAll(point, radius, layerMask)) {
        // The layer may hold colliders that were never entered in the table, so a miss is skipped.
        if (const auto found = known.find(collider); found != known.end()) {
            monsters.push_back(found->second);
        }
    }
    return monsters;
}

MonsterManager::Monsters MonsterManager::GetNearestMonster(const Monsters& list, Vec2 point, int count,
                                                           const Monster* except) {
    // Of two that are equally far, the earlier in the list comes first.
    std::vector<std::pair<float, size_t>> distances;
    distances.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] != except) {
            // Squared distances sort in the same order as true ones and save the root. The index
            // beside them settles ties.
            distances.emplace_back(SqrDistance(list[i]->GetPos(), point), i);
        }
    }
    // A count of 5 with 3 candidates takes 3, and a negative count takes none.
    const auto last = distances.begin() + std::clamp(count, 0, static_cast<int>(distances.size()));
    // Sorts only as far as needed. With squared distances 4, 1, 4 and a count of 2, it yields the
    // second monster and then the first.
    std::ranges::partial_sort(distances, last);

    Monsters nearest;
    std::transform(distances.begin(), last, std::back_inserter(nearest),
                   [&list](const auto& entry) { return list[entry.second]; });
    return nearest;
}

Monster* MonsterManager::GetTheMostBottomMonster() {
    const Monsters& monsters = GetMonsters();
    // Of several at the same height, the first in the list wins, which is the one that has been on
    // the field longest.
    const auto lowest =
        std::ranges::min_element(monsters, {}, [](const Monster* each) { return each->GetPos().y; });
    return lowest == monsters.end() ? nullptr : *lowest;
}

std::vector<UnitType> MonsterHelper::GetAllBoss() {
    std::vector<UnitType> bosses;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Mon)) {
        // Goes by the Kind column, while drops and victory go by IsBoss, so a new boss needs both.
        // It reads the chart directly and works without a MonsterManager.
        if (MonKind{row.Int("Kind")} == MonKind::Boss) {
            bosses.push_back(UnitType{row.id()});
        }
    }
    return bosses;
}

}  // namespace game
