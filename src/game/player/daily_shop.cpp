/*
 * Fills the daily shop with random offers from Chart_DailyShop and prices them. ResetShop collects
 * the rows open to the account level and builds a Product for each slot, whose constructor rolls
 * the amount and the concrete item through ShopOffer::Roll. A product keeps the row number and
 * what was rolled; its reward type, grade and price are read from the chart again whenever they
 * are asked for. Bonuses from the player's skins add slots and rerolls and lower prices, and they
 * are also looked up at the time of the call.
 */
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/player/cost_data.h"
#include "game/player/fields.h"
#include "game/player/hero_data.h"
#include "game/player/relics_data.h"
#include "game/player/reward.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

using Product = CostData::DailyShop::Product;

constexpr int kRefreshMinute = 10;

int SkinBonus(SkinStat stat) {
    return HeroData::info().GetSkinAbility(stat);
}

}  // namespace

// Settles once what the offer holds, so that the player sees the same item until the next refresh.
void ShopOffer::Roll(Chart chart, int row, int accountLv) {
    const ChartRow& offer = ChartManager::GetRow(chart, row);
    p_id = row;
    c = MainUiHelper::GetRandom(offer.Int("Reward_value", 0), offer.Int("Reward_value", 1));
    // A numeric RewardID names the item outright. The early return then skips the random pick and
    // leaves e unset.
    if (const std::optional<int> fixed = ParseInt(offer.Text("RewardID"))) {
        id = *fixed;
        return;
    }
    e = offer.Int("Grade");
    Random& random = MainUiHelper::CurrentRandom();
    switch (RewardType{offer.Int("Reward")}) {
    case RewardType::Item:
    case RewardType::ItemLv20:
        id = ToInt(ItemHelper::GetRandItem(ItemAcquisition::All, ItemGrade{e}, "DailyShop"));
        break;
    case RewardType::Tower:
        id = ToInt(MainUiHelper::PickOne(TowerHelper::GetGradeTowers(TowerGrade{e}), random));
        break;
    case RewardType::Hero:
        id = ToInt(MainUiHelper::PickOne(HeroHelper::GetGradeHeroes(HeroGrade{e}), random));
        break;
    case RewardType::Pet:
        id = ToInt(PetHelper::GetRandPet(PetGrade{e}, ItemAcquisition::All));
        break;
    case RewardType::House:
        id = ToInt(HouseHelper::GetRandHouse(HouseGrade{e}, ItemAcquisition::All, accountLv));
        break;
    case RewardType::Relics:
        id = ToInt(RelicsData::Relics::GetRandRelicsType());
        // The rune depends on the relic type just drawn, so id has to be set first.
        id2 = ToInt(RelicsData::Relics::GetRandRuneType(RelicsType{id}));
        id3 = RelicsData::Relics::GetRandPiece();
        break;
    default:
        break;
    }
}

// Takes the grade from the chart and not from e, so it also holds for offers with a fixed
// RewardID.
Reward ShopOffer::ToReward(Chart chart) const {
    const ChartRow& offer = ChartManager::GetRow(chart, p_id);
    return Reward::GetReward(RewardType{offer.Int("Reward")}, c, id, offer.Int("Grade"), id2, id3);
}

Product::Product(int pID, int accountLv) {
    Roll(Chart::Chart_DailyShop, pID, accountLv);
}

Reward Product::GetReward() const {
    return ToReward(Chart::Chart_DailyShop);
}

RewardType Product::GetPriceType() const {
    return RewardType{ChartManager::GetDataInt(Chart::Chart_DailyShop, p_id, "CostType")};
}

int Product::GetPrice() const {
    const int full = ChartManager::GetDataInt(Chart::Chart_DailyShop, p_id, "Price") * c;
    // The bonus is a percentage. A price of 5 for a count of 3 is 15 in full; a bonus of 50 gives
    // a share of 0.5 and 7.5, which is cut to 7.
    const float share = 1 + static_cast<float>(SkinBonus(SkinStat::DailyShopSale)) * -0.01f;
    return static_cast<int>(share * static_cast<float>(full));
}

// Looks at the chart price alone, so an offer that a discount brings down to 0 is not free in this
// sense.
bool Product::IsFree() const {
    return ChartManager::GetDataInt(Chart::Chart_DailyShop, p_id, "Price") == 0;
}

int CostData::DailyShop::GetRerollMax() const {
    return MAX + SkinBonus(SkinStat::DailyShopReroll);
}

TimeSpan CostData::DailyShop::GetLeftTime(DateTime serverTime) const {
    // Counted from the calendar day of the last free refresh: after one on Monday at 15:00 the
    // next is due about 00:10 on Tuesday.
    return EndOfDay(l).AddMinutes(kRefreshMinute) - serverTime;
}

bool CostData::DailyShop::CheckReset(DateTime serverTime) const {
    return GetLeftTime(serverTime) <= TimeSpan::Zero();
}

// Tests neither the clock nor the reroll limit; CheckReset and GetRerollMax must be consulted
// before the call.
void CostData::DailyShop::ResetShop(DateTime serverTime, bool isAds, int accountLv) {
    std::vector<int> rows;
    std::vector<float> weights;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_DailyShop)) {
        if (row.Int("Limit") <= accountLv) {
            // Both lists grow together, so the position drawn from the weights also finds the row.
            rows.push_back(row.id());
            weights.push_back(row.Float("Per"));
        }
    }

    ++i;
    l_p.clear();
    // The first slot is the day's gift, row 1 or row 2.
    l_p.emplace_back(MainUiHelper::GetRandom(1, 3), accountLv);
    // The gift counts as one of the slots: with a bonus of 2 there are 11, of which 10 are drawn
    // by weight. Draws are independent, so a row can appear twice.
    const int slots = P_MAX + SkinBonus(SkinStat::DailyShopAddSlot);
    while (std::ssize(l_p) < slots) {
        l_p.emplace_back(rows.at(MainUiHelper::Pick_Among_Possibility(weights)), accountLv);
    }

    if (isAds) {
        // An ad reroll leaves l alone and so does not put off the next free refresh. Only a free
        // refresh gives the rerolls back.
        ++r_c;
    } else {
        l = MainUiHelper::DateTimeToString(serverTime);
        r_c = 0;
    }
}

void CostData::DailyShop::Describe(Fields& f) {
    f("MAX", MAX);
    f("i", i);
    f("l_p", l_p);
    f("l", l);
    f("r_c", r_c);
}

// Includes the fields inherited from ShopOffer, without which a loaded product would lose its
// chart row and its rolled item.
void Product::Describe(Fields& f) {
    f("p_id", p_id);
    f("id", id);
    f("id2", id2);
    f("id3", id3);
    f("c", c);
    f("e", e);
    f("b", b);
}

}  // namespace game
