/*
 * Recomputes the account level and the unspent ability points on each call from stored experience
 * and learned lists, so a change to those lists or counters takes effect at once. Prices,
 * thresholds and stat values come from chart rows found by id. A hero granted for the first time
 * is also passed on to the BrandNew and Inventory savings, while further pieces only raise its
 * spare count.
 */
#include "game/player/hero_data.h"

#include "game/catalogue/ability_helper.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/reward_type.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/foundation/text_format.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

constexpr int kAbilityPointsPerLevel = 2;

}  // namespace

bool HeroData::Hero::IsAbleToLvUp() const {
    return lv < HeroHelper::HERO_MAX_LV && cd >= HeroHelper::GetNeedPiece(lv);
}

// The price is read for the current level before lv goes up, so the order of these two steps
// matters. Pieces beyond the price stay as spares: 12 held at a price of 10 leaves 2.
int HeroData::Hero::LvUp() {
    if (!IsAbleToLvUp()) {
        return 0;
    }
    cd -= HeroHelper::GetNeedPiece(lv);
    return ++lv;
}

int HeroData::Ability::GetAbType() const {
    return AbilityHelper::GetCell(Chart::Chart_AbilityType, id).value_or(-1);
}

StatType HeroData::Ability::GetStatType() const {
    return StatType{ChartManager::GetDataInt(Chart::Chart_AbilityPage, GetAbType(), "StatType")};
}

// The column name counts from 1 while GetLevel counts from 0, so level 0 reads "Value_1".
float HeroData::Ability::GetValue() const {
    return ChartManager::GetDataFloat(Chart::Chart_AbilityPage, GetAbType(),
                                      Format("Value_{0}", AbilityHelper::GetLevel(id) + 1));
}

StatType HeroData::SeasonGrowth::Ability::GetStatType() const {
    return StatType{ChartManager::GetDataInt(Chart::Chart_SeasonGrowth, i, "Stat")};
}

// Both values grow linearly with the level: a "Value_1" of 0.5 at level 3 gives 1.5.
std::vector<float> HeroData::SeasonGrowth::Ability::GetValues() const {
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_SeasonGrowth, i);
    return {row.Float("Value_1") * static_cast<float>(l), row.Float("Value_2") * static_cast<float>(l)};
}

const HeroData::SeasonGrowth::Ability* HeroData::SeasonGrowth::GetAb(int id) const {
    return FindEntry(l_i, &Ability::i, id);
}

int HeroData::SeasonGrowth::GetLvSum() const {
    int sum = 0;
    for (const Ability& ability : l_i) {
        sum += ability.l;
    }
    return sum;
}

// The extra 1 means there is a point to spend even at growth level 0. At growth level 4 with
// abilities of levels 2 and 1 learned, 4 - 3 + 1 leaves 2.
int HeroData::SeasonGrowth::GetLeftPoint() const {
    return l - GetLvSum() + 1;
}

// Raising the level is also what spends the point, since GetLeftPoint subtracts the level sum. The
// returned pointer leads into l_i, so it holds only until the list next grows or is cleared.
const HeroData::SeasonGrowth::Ability* HeroData::SeasonGrowth::LearnRandom() {
    std::vector<int> candidates;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_SeasonGrowth)) {
        const Ability* learned = GetAb(row.id());
        // An ability not learned yet is a candidate whatever its "Max" says.
        if (!learned || learned->l < row.Int("Max")) {
            candidates.push_back(row.id());
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    Ability& ability = FindOrAddEntry(l_i, &Ability::i, MainUiHelper::PickOne(candidates));
    ++ability.l;
    return &ability;
}

// The growth level l stays, so clearing the list hands back every spent point. IsResetAble is not
// consulted here.
void HeroData::SeasonGrowth::ResetGrowth(DateTime time) {
    m = MainUiHelper::DateTimeToString(time);
    l_i.clear();
}

// An empty m means no reset is on record, and one is then allowed at once.
bool HeroData::SeasonGrowth::IsResetAble(DateTime serverTime) const {
    return m.empty() || EndOfMonth(m) <= serverTime;
}

bool HeroData::SeasonGrowth::IsTicker() const {
    return CostData::info().IsCost(RewardType::GoldNugget, AbilityHelper::GetSeasonNeedNugget(l));
}

void HeroData::Check() {
    if (l_h.empty()) {
        AddHero(HeroHelper::First_Hero, 1);
    }
}

HeroData::Hero* HeroData::GetHero(UnitType t) {
    return FindEntry(l_h, &Hero::t, t);
}

const HeroData::Hero* HeroData::GetHero(UnitType t) const {
    return FindEntry(l_h, &Hero::t, t);
}

bool HeroData::IsHero(UnitType t) const {
    return GetHero(t) != nullptr;
}

// For a hero already owned all pieces become spares. For a new one the constructor uses up one, so
// 10 pieces give level 1 with 9 spare.
void HeroData::AddHero(UnitType t, int cd) {
    if (Hero* owned = GetHero(t)) {
        owned->cd += cd;
        return;
    }
    l_h.emplace_back(t, cd);
    LocalSaving::GetBrandNew().AddHero(t);
    LocalSaving::GetInventory().CopyHero(t);
}

// The level before the grant picks the counter, and the whole amount goes to that one. Zero and
// negative amounts are ignored.
void HeroData::AddExp(std::int64_t amount) {
    if (amount > 0) {
        (GetAccountLv() < MAX_ACCOUNT_LV[0] ? exp : exp2) += amount;
    }
}

// "OutGame_Exp" is a running total, so the previous row's value is where a level starts, and rows
// must come in ascending order. If levels 1 and 2 end at 100 and 250, an exp of 120 gives level 2,
// need 150, exp 20.
HeroData::AccountLv HeroData::GetAccountLvTuple() const {
    const auto [secondCounterLv, highestLv] = MAX_ACCOUNT_LV;
    const ChartTable& levels = ChartManager::GetChart(Chart::Chart_Lv);
    const int secondCounterBase = levels.At(secondCounterLv).Int("OutGame_Exp");
    int levelStart = 0;
    for (const ChartRow& level : levels) {
        const int levelEnd = level.Int("OutGame_Exp");
        // From secondCounterLv on, exp2 is counted on top of that row's own threshold. The total
        // can therefore never be below it, and the next level starts with exactly exp2 as its
        // progress.
        const std::int64_t total = level.id() < secondCounterLv ? exp : exp2 + secondCounterBase;
        // The highest level matches any total, so the exp returned there may exceed its need.
        if (total < levelEnd || level.id() == highestLv) {
            return {level.id(), levelEnd - levelStart, total - levelStart};
        }
        levelStart = levelEnd;
    }
    return {ChartManager::GetChartMaxParserID(Chart::Chart_Lv), 1, 1};
}

int HeroData::GetAccountLv() const {
    return GetAccountLvTuple().lv;
}

void HeroData::AddSkin(int skin) {
    if (!IsSkin(skin)) {
        l_s.push_back(skin);
    }
}

bool HeroData::IsSkin(int skin) const {
    return Contains(l_s, skin);
}

int HeroData::_outStat(SkinStat stat) {
    switch (stat) {
    case SkinStat::Ticket:
        return 5;
    case SkinStat::ItemLvUp:
        return 2;
    case SkinStat::DailyShopSale:
        return 20;  // percent
    case SkinStat::SotangFast:
        return 30;  // minutes
    default:
        return 1;
    }
}

// Bonuses add up, so two skins with the Ticket stat give 10. Skins without a chart row count for
// nothing.
int HeroData::GetSkinAbility(SkinStat stat) const {
    int bonus = 0;
    for (const int skin : l_s) {
        const ChartRow* row = ChartManager::GetChart(Chart::Chart_Skin).Find(skin);
        if (row && row->Int("Stat") == ToInt(stat)) {
            bonus += _outStat(stat);
        }
    }
    return bonus;
}

bool HeroData::IsActive(int id) const {
    return FindEntry(l_ab3, &Ability::id, id) != nullptr;
}

// Learning an id twice keeps one entry, which matters because GetAbilityCount charges the price of
// each entry.
void HeroData::LearnAbility(int id) {
    FindOrAddEntry(l_ab3, &Ability::id, id);
}

void HeroData::ResetAbility() {
    l_ab3.clear();
}

// At account level 10 with nodes priced 3 and 4 learned, 20 - 7 leaves 13. ResetAbility refunds
// everything just by emptying the list.
int HeroData::GetAbilityCount() const {
    int points = kAbilityPointsPerLevel * GetAccountLv();
    for (const Ability& ability : l_ab3) {
        points -= AbilityHelper::GetPrice(ability.id);
    }
    return points;
}

void HeroData::Describe(Fields& f) {
    f("l_h", l_h);
    f("l_s", l_s);
    f("exp", exp);
    f("exp2", exp2);
    f("l_ab3", l_ab3);
    f("sg", sg);
}

void HeroData::Hero::Describe(Fields& f) {
    f("t", t);
    f("lv", lv);
    f("cd", cd);
    f("p", p);
}

void HeroData::Ability::Describe(Fields& f) {
    f("id", id);
}

void HeroData::SeasonGrowth::Describe(Fields& f) {
    f("l", l);
    f("l_i", l_i);
    f("m", m);
}

void HeroData::SeasonGrowth::Ability::Describe(Fields& f) {
    f("i", i);
    f("l", l);
}

}  // namespace game
