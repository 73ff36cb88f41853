/*
 * Draws the buff cards of a battle, records the picks and feeds their values into the StatManager.
 * Init fills the file-wide catalogue from Chart_Buff; GetRandBuff filters the chart with
 * CanBeOffered, weighs what is left with WeightOf and draws. An OnClickBuff event then adds to
 * `_dictBuffs`, which the static queries read through `current`. Picks share their value lists
 * with the catalogue, so it matters whether a list is changed in place or replaced. An offer
 * depends on earlier picks, the loadout and the towers in play, so it is worked out anew on each
 * call.
 */
#include "game/battle/stats/buff_manager.h"

#include <algorithm>
#include <array>
#include <map>
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/hero_manager.h"
#include "game/heroes/hero_units.h"
#include "game/heroes/types/hero_20.h"
#include "game/heroes/types/hero_6.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// A "Tower" cell up to this names a slot of the loadout, and above it a tower type.
constexpr int kLastTowerSlot = 15;
// What a new-tower card weighs extra at the first picks, so that a battle opens with towers.
constexpr std::array<float, 3> kOpeningWeight{1e11f, 2000, 20};

Handle<BuffManager> current;
std::map<BuffType, BuffManager::Data> catalogue;

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::ranges::find(list, value) != list.end();
}

const ChartRow& RowOf(BuffType buffType) {
    return ChartManager::GetRow(Chart::Chart_Buff, buffType);
}

// Cell 3 gives the third equipped tower, or Tower_Max when fewer are equipped; cell 20 gives tower
// type 20 and ignores `equips`. Zero and negative cells give type 0.
UnitType TowerOf(const ChartRow& row, const std::vector<UnitType>& equips) {
    const int cell = row.Int("Tower");
    if (cell < 1 || cell > kLastTowerSlot) {
        return UnitType{std::max(cell, 0)};
    }
    const auto slot = static_cast<size_t>(cell - 1);
    return slot < equips.size() ? equips[slot] : UnitType::Tower_Max;
}

bool HasLevelFor(const ChartRow& row, UnitType tower) {
    return GameManager::_outGameData().GetTowerLv(tower) >= row.Int("TowerLv");
}

// Whether a card that improves a tower would be of any use now.
bool SuitsTower(const ChartRow& row, UnitType tower, const std::vector<UnitType>& equips) {
    // An equipped tower with a count of zero still qualifies once one of its cards was picked.
    const bool inPlay = TowerManager::GetTowerCnt(tower) > 0 ||
                        (Contains(equips, tower) && !BuffManager::GetTowerBuffs(tower).empty());
    if (!inPlay || !HasLevelFor(row, tower)) {
        return false;
    }
    // An attack or attack speed card is held back when the tower's Buff_Att or Buff_Aspd is 0;
    // other stats pass.
    switch (BuffManager::GetData(BuffType{row.id()}).statType) {
    case StatType::Tower_AspdUp:
        return TowerManager::GetData(tower).Buff_Aspd != 0;
    case StatType::Tower_AttPerUp:
        return TowerManager::GetData(tower).Buff_Att != 0;
    default:
        return true;
    }
}

bool CanBeOffered(const ChartRow& row, const std::vector<UnitType>& equips) {
    const BuffType type{row.id()};
    const UnitType tower = TowerOf(row, equips);
    // Tower_Max is refused first, so the tower lookups below are not made for an empty slot. The
    // count check also guarantees WeightOf a `max` above zero.
    if (tower == UnitType::Tower_Max || BuffManager::IsExcepted(type) ||
        BuffManager::GetBuffCnt(type) >= BuffManager::GetData(type).max ||
        (row.Int("NeedCondition") == 1 && !BuffManager::IsCondition(type))) {
        return false;
    }
    if (BuffManager::IsNewTowerBuff(type)) {
        return TowerManager::GetTowerCnt(tower) < TowerManager::GetData(tower).MaxCount;
    }
    return tower == UnitType::None || SuitsTower(row, tower, equips);
}

// A card grows rarer with every pick of it.
float WeightOf(const ChartRow& row, const std::vector<UnitType>& equips) {
    const BuffType type{row.id()};
    const int max = BuffManager::GetData(type).max;
    // With a "Per" of 100 and a `max` of 5, a card picked twice weighs 100 / 5 * 3 = 60. The row
    // must have passed CanBeOffered, since a `max` of 0 would divide by zero.
    float weight =
        row.Float("Per") / static_cast<float>(max) * static_cast<float>(max - BuffManager::GetBuffCnt(type));
    if (BuffManager::IsNewTowerBuff(type)) {
        // This counts cards taken, not offers drawn, so a second offer before the first pick still
        // uses the first entry.
        const auto picks = static_cast<size_t>(BuffManager::GetSequence());
        weight += picks < kOpeningWeight.size() ? kOpeningWeight[picks] : 0;
        weight += BuffManager::GetTowerStatValue(TowerOf(row, equips), StatType::Tower_NewPer);
    }
    return weight;
}

// The weapon and its grade are rolled when the offer is made and travel with the card, so
// OnClickBuff stores what the card carried.
Buff_Select MakeCard(BuffType type) {
    Buff_Select card{.buffType = type};
    if (type == BuffType::Hero_20_Weapon_Add) {
        card.etc = ToInt(HeroUnits::GetRandWeaponType());
        card.etc2 = Hero_20::GetRandGrade();
    }
    return card;
}

}  // namespace

// With a value of 10 and three picks this gives 30, or 10 with `ignoreCnt`. An index past the list
// throws.
float Buff::GetValue(int idx, bool ignoreCnt) const {
    return values->at(static_cast<size_t>(idx)) * static_cast<float>(ignoreCnt ? 1 : count);
}

BuffManager::Data::Data(int max, std::vector<float> values, StatType statType)
    : max(max), statType(statType) {
    SetValues(std::move(values));
}

// A fresh list is made, so picks that hold the old pointer are untouched. AddValues writes into
// the shared list instead and changes them too.
void BuffManager::Data::SetValues(std::vector<float> values) {
    values_ = std::make_shared<std::vector<float>>(std::move(values));
}

void BuffManager::Data::AddValues(const std::vector<float>& added) {
    for (size_t i = 0; i < std::min(values_->size(), added.size()); ++i) {
        (*values_)[i] += added[i];
    }
}

REGISTER_COMPONENT(BuffManager);

BuffManager* BuffManager::instance() {
    return current;
}

void BuffManager::OnCreate() {
    current = this;
    Init();
    EventManager::Add_Event<UEventType::OnClickBuff>(this, &BuffManager::OnClickBuff);
}

void BuffManager::OnBegin() {
    // The stat registry must be filled before this, otherwise the bonus reads as 0. Only the first
    // value of each attack card rises, because the added list has one entry.
    const float bonus = StatManager::GetStat(StatType::Buff_TowerAtt_Up);
    for (auto& [type, data] : catalogue) {
        if (data.statType == StatType::Tower_AttPerUp) {
            data.AddValues({bonus});
        }
    }
}

// What this battle did to the catalogue must not show in the lobby.
void BuffManager::OnRemove() {
    catalogue.clear();
}

void BuffManager::Init() {
    catalogue.clear();
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Buff)) {
        const std::vector<float> values{row.Float("Value_1"), row.Float("Value_2"), row.Float("Value_3")};
        // If an id appears twice, try_emplace keeps the first row. Each list starts with three
        // values, on which BuffDisplay::GetBuffExplain relies.
        catalogue.try_emplace(BuffType{row.id()}, row.Int("Count"), values, StatType{row.Int("StatType")});
    }
}

BuffManager::Data& BuffManager::GetData(BuffType buffType) {
    // OnRemove leaves the catalogue empty, so the first lookup after it builds the chart's values
    // again. The returned reference lasts until the next Init or OnRemove.
    if (catalogue.empty()) {
        Init();
    }
    const auto found = catalogue.find(buffType);
    if (found == catalogue.end()) {
        Fail("Chart_Buff has no row {}", ToInt(buffType));
    }
    return found->second;
}

std::vector<Buff_Select> BuffManager::GetRandBuff(int count) {
    const std::vector<UnitType> equips = TowerManager::GetEquips();
    std::vector<BuffType> candidates;
    std::vector<float> weights;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Buff)) {
        if (CanBeOffered(row, equips)) {
            candidates.push_back(BuffType{row.id()});
            weights.push_back(WeightOf(row, equips));
        }
    }

    std::vector<Buff_Select> offer;
    // Draws without putting back: both lists lose the same index, which keeps each weight beside
    // its card. If five cards are wanted and three qualify, three come back.
    while (std::ssize(offer) < count && !candidates.empty()) {
        const int drawn = MainUiHelper::Pick_Among_Possibility(weights);
        offer.push_back(MakeCard(candidates[static_cast<size_t>(drawn)]));
        candidates.erase(candidates.begin() + drawn);
        weights.erase(weights.begin() + drawn);
    }
    return offer;
}

int BuffManager::GetFourthBuffCnt() {
    // The draw gives an index from 0, so index 0 means one buff and index 2 means three.
    return 1 + MainUiHelper::Pick_Among_Possibility(Hero_6::GetFourthBuffCntPer());
}

void BuffManager::OnClickBuff(const Buff_Select& card, int buffsOnCard) {
    const BuffType type = card.buffType;
    const Data& data = GetData(type);
    ++_sequence;

    // A repeated pick only raises `count` and keeps the list taken at the first pick, even if
    // SetValues has replaced the catalogue's since.
    auto picked = std::ranges::find(_dictBuffs, type, &Buff::buffType);
    if (picked == _dictBuffs.end()) {
        _dictBuffs.push_back({type, BuffHelper::GetTowerType(type), data.statType, data.values_});
        // push_back invalidates a deque's iterators but not references to its elements, so the
        // position is fetched again, while pointers handed out by GetBuff stay valid.
        picked = _dictBuffs.end() - 1;
    } else {
        ++picked->count;
    }
    Buff& buff = *picked;
    buff.etc = card.etc;
    buff.etc2 = card.etc2;

    if (RowOf(type).Int("AddStat") == 1) {
        // Extra projectiles are for the weapon that the card's third value names.
        const int source = buff.statType == StatType::ProjectTileCnt
                               ? static_cast<int>(buff.GetValue(2, true))
                               : StatManager::ID_Static;
        // One pick's values go in each time, and AddStat sums them under the same source: two
        // picks of 10 make 20, in step with GetValue.
        StatManager::AddStat(buff.statType, {source, *buff.values});
    }
    if (type == BuffType::Tower_17_PossessDmgUp) {
        BattleManager::Tower17BuffOrCountChanged();
    }
    // The event goes out before `_previousSelected` moves on, so handlers find this pick in
    // `_dictBuffs` but the one before it in previousSelected().
    EventManager::Invoke_Event<UEventType::BuffChanged>(buff, buffsOnCard);
    _previousSelected = type;
}

const std::deque<Buff>& BuffManager::GetBuff() {
    static const std::deque<Buff> outsideBattle;
    return current ? current->_dictBuffs : outsideBattle;
}

const Buff* BuffManager::GetBuff(BuffType buffType) {
    const std::deque<Buff>& picks = GetBuff();
    const auto picked = std::ranges::find(picks, buffType, &Buff::buffType);
    return picked == picks.end() ? nullptr : &*picked;
}

int BuffManager::GetBuffCnt(BuffType buffType) {
    const Buff* buff = GetBuff(buffType);
    return buff ? buff->count : 0;
}

float BuffManager::GetBuffValue(BuffType buffType, int idx, float defaultValue, bool ignoreCnt) {
    const Buff* buff = GetBuff(buffType);
    return buff ? buff->GetValue(idx, ignoreCnt) : defaultValue;
}

float BuffManager::GetTowerStatValue(UnitType towerType, StatType statType, int idx, float defaultValue,
                                     bool ignoreCnt) {
    // The optional tells having no matching card, which gives `defaultValue`, from cards that sum
    // to 0. A 10 picked twice and a 5 picked once give 25, or 15 with `ignoreCnt`.
    std::optional<float> sum;
    for (const Buff& buff : GetBuff()) {
        if (buff.towerType == towerType && buff.statType == statType) {
            sum = sum.value_or(0) + buff.GetValue(idx, ignoreCnt);
        }
    }
    return sum.value_or(defaultValue);
}

std::vector<const Buff*> BuffManager::GetTowerBuffs(UnitType towerType) {
    std::vector<const Buff*> buffs;
    for (const Buff& buff : GetBuff()) {
        if (buff.towerType == towerType) {
            buffs.push_back(&buff);
        }
    }
    return buffs;
}

bool BuffManager::IsTowerBuffAbleToPicked(BuffType buffType) {
    const UnitType tower = BuffHelper::GetTowerType(buffType);
    return tower != UnitType::None && Contains(TowerManager::GetEquips(), tower) &&
           HasLevelFor(RowOf(buffType), tower);
}

bool BuffManager::IsNewTowerBuff(BuffType buffType) {
    // Relies on the order of the enum: a value placed between Tower_1 and Tower_5 counts as a
    // new-tower card.
    return (buffType >= BuffType::Tower_1 && buffType <= BuffType::Tower_5) ||
           buffType == BuffType::Hero_11_Tower_Add || buffType == BuffType::Hero_14_Tower_Add ||
           buffType == BuffType::Hero_19_Tower_Add || buffType == BuffType::Exp_Stone;
}

// Call it only during a battle, since it has no fallback for a null `current` as GetBuff has. The
// same holds for the condition and exception lists.
int BuffManager::GetSequence() {
    return current->_sequence;
}

void BuffManager::AddCondition(const std::vector<BuffType>& buffs) {
    std::ranges::copy(buffs, std::back_inserter(current->_buffConditions));
}

bool BuffManager::IsCondition(BuffType buffType) {
    return Contains(current->_buffConditions, buffType);
}

void BuffManager::AddException(const std::vector<BuffType>& buffs) {
    std::ranges::copy(buffs, std::back_inserter(current->_buffExcepted));
}

bool BuffManager::IsExcepted(BuffType buffType) {
    return Contains(current->_buffExcepted, buffType);
}

void BuffManager::SetValues(BuffType buffType, std::vector<float> values) {
    GetData(buffType).SetValues(std::move(values));
}

UnitType BuffHelper::GetTowerType(BuffType buffType) {
    // The lobby shows the cards of a tower type too, and has no tower manager to ask.
    const ChartRow& row = RowOf(buffType);
    const bool bySlot = row.Int("Tower") >= 1 && row.Int("Tower") <= kLastTowerSlot;
    // TowerOf reads the list only for cells 1 to 15, so an empty one does for the rest.
    return TowerOf(row, bySlot ? TowerManager::GetEquips() : std::vector<UnitType>());
}

bool BuffHelper::IsWeapon(const Buff_Select& card) {
    return card.buffType == BuffType::WeaponProjectTileUp || card.buffType == BuffType::ClawProjectTileUp ||
           card.buffType == BuffType::Hero_20_Weapon_Add;
}

}  // namespace game
