/*
 * Implements the account's on-device record, in which each setter changes a member and then calls
 * Save. The nested LocalShop only edits its list of timed offers; the Etc methods of the same
 * names wrap it and finish with LocalShopChanged, which saves and tells the listeners. Offers are
 * not closed by a timer but when GetPackHours is next called. Layouts and losing streaks are lists
 * searched by map type and stage together, with at most one entry added for each pair.
 */
#include "game/player/etc.h"

#include "game/catalogue/shop_types.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

// Gives IntPair the same kind of field list as the types with a Describe member, so that the
// obstacle cells can be stored.
static void Describe(Fields& f, IntPair& pair) {
    f("Item1", pair.Item1);
    f("Item2", pair.Item2);
}

namespace {

using Pack_Hour = Etc::LocalShop::Pack_Hour;

// Captures by copy, because the predicate outlives this call and its parameters.
auto IsLayoutOf(MapType t, int stage) {
    return [=](const Etc::Heretic_Map& layout) { return layout.t == t && layout.stage == stage; };
}

auto IsStreakOf(MapType t, int stage) {
    return [=](const Etc::Map& streak) { return streak.t == t && streak.s == stage; };
}

}  // namespace

Pack_Hour::Pack_Hour(ShopID package, DateTime serverTime, int hours)
    : shopID(package), f_o(MainUiHelper::DateTimeToString(serverTime)), hour(hours) {}

// An offer opened at 10:00 for 3 hours has 30 minutes left at 12:30 and a negative time after
// 13:00.
TimeSpan Pack_Hour::GetLeftTime(DateTime serverTime) const {
    return MainUiHelper::StringToDateTime(f_o).AddHours(hour) - serverTime;
}

bool Etc::LocalShop::IsPackExist(ShopID shopID) const {
    return GetP2(shopID) != nullptr;
}

// The pointer leads into l_p2, so do not keep it across AddP2, BuyP2 or CheckEnd, which can move
// or remove entries.
const Pack_Hour* Etc::LocalShop::GetP2(ShopID shopID) const {
    return FindEntry(l_p2, &Pack_Hour::shopID, shopID);
}

int Etc::LocalShop::CheckEnd(DateTime serverTime, int accountLv) {
    return static_cast<int>(std::erase_if(l_p2, [&](const Pack_Hour& offer) {
        // An offer with exactly zero time left still stays. Limit_Lv is the last level that may
        // see it: with 20 it remains at level 20 and goes at 21.
        return offer.GetLeftTime(serverTime) < TimeSpan::Zero() ||
               ChartManager::GetDataInt(Chart::Chart_Shop, offer.shopID, "Limit_Lv") < accountLv;
    }));
}

void Etc::LocalShop::AddP2(ShopID shopID, DateTime serverTime, int hour) {
    // An offer that is already open keeps its first opening time, so adding it again does not
    // extend it.
    if (shopID != ShopID::None && !IsPackExist(shopID)) {
        l_p2.emplace(l_p2.begin(), shopID, serverTime, hour);
    }
}

void Etc::LocalShop::BuyP2(ShopID shopID) {
    std::erase_if(l_p2, [shopID](const Pack_Hour& offer) { return offer.shopID == shopID; });
}

void Etc::Delete() {
    Erase(key());
}

void Etc::AddP2(ShopID shopID, DateTime serverTime, int hour) {
    localShop.AddP2(shopID, serverTime, hour);
    // This list is not shortened when the offer is bought or runs out, so IsAlreadyShown keeps
    // answering true.
    l_limitPack.push_back(shopID);
    LocalShopChanged();
}

// Closes the offer without charging or granting anything. The event is raised even if the package
// was not open.
void Etc::BuyP2(ShopID shopID) {
    localShop.BuyP2(shopID);
    LocalShopChanged();
}

std::vector<Pack_Hour> Etc::GetPackHours(DateTime serverTime, int level) {
    // Expired offers are removed before the event goes out, so a listener that calls back with the
    // same time and level finds none to close and the calls do not go round in circles. When
    // nothing was closed, there is no save and no event.
    if (localShop.CheckEnd(serverTime, level) > 0) {
        LocalShopChanged();
    }
    return localShop.GetPackages();
}

bool Etc::IsAlreadyShown(ShopID shopID) const {
    return Contains(l_limitPack, shopID);
}

// Saves first, so that listeners run when the change has already been written.
void Etc::LocalShopChanged() {
    Save();
    EventManager::Invoke_Event<UEventType::LocalShopChanged>();
}

// Replaces the whole earlier selection, as do the three setters below; an empty list clears it.
void Etc::SetItem(std::vector<ItemType> l_items) {
    rewardSelection.l_items = std::move(l_items);
    Save();
}

void Etc::SetHeroes(std::vector<UnitType> l_heroes) {
    rewardSelection.l_heroes = std::move(l_heroes);
    Save();
}

void Etc::SetTowers(std::vector<UnitType> l_towers) {
    rewardSelection.l_towers = std::move(l_towers);
    Save();
}

void Etc::SetRelics(std::vector<RelicsData::Relics> l_relics) {
    rewardSelection.l_relics = std::move(l_relics);
    Save();
}

// Returns a copy, so a changed layout must go back through SetPair. A layout stored with no cells
// looks the same as none.
std::vector<IntPair> Etc::GetPair(MapType t, int stage) const {
    const auto layout = std::ranges::find_if(l_heretic, IsLayoutOf(t, stage));
    return layout == l_heretic.end() ? std::vector<IntPair>() : layout->pair;
}

void Etc::SetPair(MapType t, int stage, std::vector<IntPair> pair) {
    const auto layout = std::ranges::find_if(l_heretic, IsLayoutOf(t, stage));
    if (layout == l_heretic.end()) {
        l_heretic.push_back({t, stage, std::move(pair)});
    } else {
        layout->pair = std::move(pair);
    }
    Save();
}

void Etc::SaveSpeed(BattleSpeed chosen) {
    speed = chosen;
    Save();
}

void Etc::SetLv(int level) {
    accountLv = level;
    Save();
}

// Only stages with a current losing streak have an entry. Two losses, a win and another loss give
// 1, 2, no entry and 1 again.
void Etc::Play(MapType t, int stage, bool win) {
    const auto streak = std::ranges::find_if(l_m, IsStreakOf(t, stage));
    if (win) {
        // Erasing invalidates the iterator found above, so this branch must not use it.
        std::erase_if(l_m, IsStreakOf(t, stage));
    } else if (streak == l_m.end()) {
        l_m.push_back({t, stage, 1});
    } else {
        ++streak->l;
    }
    Save();
}

int Etc::GetLoseCnt(MapType t, int stage) const {
    const auto streak = std::ranges::find_if(l_m, IsStreakOf(t, stage));
    return streak == l_m.end() ? 0 : streak->l;
}

void Etc::Describe(Fields& f) {
    f("localShop", localShop);
    f("l_limitPack", l_limitPack);
    f("rewardSelection", rewardSelection);
    f("l_heretic", l_heretic);
    f("speed", speed);
    f("accountLv", accountLv);
    f("l_m", l_m);
}

void Etc::LocalShop::Describe(Fields& f) {
    f("l_p2", l_p2);
}

void Pack_Hour::Describe(Fields& f) {
    f("shopID", shopID);
    f("f_o", f_o);
    f("hour", hour);
}

void Etc::RewardSelection::Describe(Fields& f) {
    f("l_items", l_items);
    f("l_heroes", l_heroes);
    f("l_towers", l_towers);
    f("l_relics", l_relics);
}

void Etc::Heretic_Map::Describe(Fields& f) {
    f("t", t);
    f("stage", stage);
    f("pair", pair);
}

void Etc::Map::Describe(Fields& f) {
    f("t", t);
    f("s", s);
    f("l", l);
}

}  // namespace game
