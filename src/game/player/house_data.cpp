/*
 * Builds houses with rolled stats, stores them under fresh ids and turns quest kills into rewards.
 * Init prepares a house and AddHouse gives it its id, so a house has no id of its own until it is
 * stored. Removal ends in CheckRemoved, which keeps the other savings in step with l_h. Kills
 * gather through AddKill and are paid out by CheckKillReward.
 */
#include "game/player/house_data.h"

#include "game/catalogue/house_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/reward.h"

namespace game {

float HouseData::House::Ab::GetValueSum() const {
    return ChartManager::GetDataFloat(Chart::Chart_Stat, t, "Value_2");
}

// SetGrade only tops up the ability list, so abilities already on the house survive a second Init,
// while level and basic stat are set anew.
HouseData::House& HouseData::House::Init(HouseType type, HouseGrade grade) {
    t = type;
    SetGrade(grade);
    l = 0;
    const auto& basics = HouseHelper::BASIC_CANDIDATES;
    b = MainUiHelper::PickOne(std::vector(basics.begin(), basics.end()));
    return *this;
}

// The other overload still rolls a basic stat, which is then overwritten.
HouseData::House& HouseData::House::Init(HouseType type, HouseGrade grade, StatType basic) {
    Init(type, grade);
    b = basic;
    return *this;
}

void HouseData::House::SetGrade(HouseGrade grade) {
    g = grade;
    // The chart gives a total, not an increase: a house with 1 ability and 3 due gains 2. The list
    // is passed to UnusedStats again on each pass, so a stat just added counts as used.
    const int due = ChartManager::GetDataInt(Chart::Chart_HousingGrade, g, "AdditionalCnt");
    while (std::ssize(a) < due) {
        const StatType stat = MainUiHelper::PickOne(UnusedStats(HouseHelper::AB_CANDIDATES, a));
        a.emplace_back().Init(stat);
    }
}

HouseData::HouseData() : l_s{HouseHelper::MAX_STRUCTURE, HouseHelper::MAX_CONSUMABLE, HouseHelper::MAX_BG} {}

void HouseData::Check() {
    CheckRemoved();
}

HouseData::House* HouseData::GetHouse(std::int64_t id) {
    return FindEntry(l_h, &House::id, id);
}

const HouseData::House* HouseData::GetHouse(std::int64_t id) const {
    return FindEntry(l_h, &House::id, id);
}

HouseData::House& HouseData::AddHouse(HouseType t, HouseGrade g) {
    return AddHouse(House().Init(t, g));
}

// Inserting at the front shifts the list, so pointers from GetHouse and earlier returned
// references must not be used afterwards. The sort is read before the house is moved from.
HouseData::House& HouseData::AddHouse(House house) {
    const HouseSort sort = HouseHelper::GetSort(house.t);
    house.id = seq++;
    l_h.insert(l_h.begin(), std::move(house));
    LocalSaving::GetBrandNew().AddHouse(l_h.front().id, sort);
    return l_h.front();
}

void HouseData::RemoveHouse(const std::vector<std::int64_t>& l_id) {
    std::erase_if(l_h, [&](const House& house) { return Contains(l_id, house.id); });
    CheckRemoved();
}

// Passes on all surviving ids instead of the removed ones, so a stale id left from earlier is
// dropped as well.
void HouseData::CheckRemoved() const {
    const std::vector<std::int64_t> owned = KeysOf(l_h, &House::id);
    LocalSaving::GetBrandNew().CheckHouseRemoved(owned);
    LocalSaving::GetInventory().CheckHouseRemoved(owned);
}

int HouseData::GetKill(int type) const {
    const Quest* quest = FindEntry(l_q, &Quest::t, type);
    return quest ? quest->k : 0;
}

// The kills are added once, however many of the placed houses share the quest.
void HouseData::AddKill(const std::vector<HouseType>& e_house, int type, int kill) {
    const auto hasQuest = [type](HouseType placed) { return HouseHelper::GetQuest(placed) == type; };
    if (std::any_of(e_house.begin(), e_house.end(), hasQuest)) {
        FindOrAddEntry(l_q, &Quest::t, type).k += kill;
    }
}

// Pays at most one round per quest and call: with a "Count" of 100, 250 kills give one reward and
// leave 150 for later calls. Quests that no house has keep their kills.
std::vector<Reward> HouseData::CheckKillReward() {
    std::vector<Reward> rewards;
    for (Quest& quest : l_q) {
        const HouseType house = HouseHelper::GetHouseTypeByQuest(quest.t);
        if (house == HouseType::None) {
            continue;
        }
        const ChartRow& row = ChartManager::GetRow(Chart::Chart_Housing, house);
        if (quest.k >= row.Int("Count")) {
            quest.k -= row.Int("Count");
            rewards.push_back(Reward::GetReward(row.Text("Reward")));
        }
    }
    return rewards;
}

void HouseData::Describe(Fields& f) {
    f("l_h", l_h);
    f("l_s", l_s);
    f("seq", seq);
    f("l_q", l_q);
}

void HouseData::House::Describe(Fields& f) {
    f("id", id);
    f("t", t);
    f("g", g);
    f("l", l);
    f("b", b);
    f("a", a);
}

void HouseData::House::Ab::Describe(Fields& f) {
    f("t", t);
}

void HouseData::Quest::Describe(Fields& f) {
    f("t", t);
    f("k", k);
}

}  // namespace game
