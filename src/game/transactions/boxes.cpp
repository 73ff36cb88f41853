// The pet, tower and item boxes, with their levels and guarantees.

#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/item_rules.h"
#include "game/player/shop_rules.h"
#include "game/player/tower_data.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

// One purchase as the caller asked for it. The rules capture it by value, so they do not depend on
// the API call's parameters still being alive.
struct Order {
    ShopID box;
    RewardType costType;
    bool isAd;
    int count;
    TimerType adTimer;
    DateTime serverTime;
};

// What makes one kind of box differ from the others. Each draw is given the box's level.
struct BoxRules {
    using Draw = std::function<Reward(int level)>;
    // An extra prize for every so many boxes bought. The interval is used as a divisor, so it must
    // not be zero.
    struct Guarantee {
        int every;
        Draw draw;
    };

    // The price of the whole order, not of one draw. It is ignored when the order is paid by
    // watching an ad.
    std::int64_t cost;
    Draw draw;
    std::vector<Guarantee> guarantees;
    std::function<MissionCounts(const Rewards& granted)> missions;
};

// Takes payment first, then draws, then grants all prizes in one go. If the payment fails, nothing
// is drawn or counted and the result is empty.
Rewards Open(const Order& order, const BoxRules& rules) {
    CostData& wallet = CostData::info();
    if (order.isAd) {
        wallet.DoTimer(order.adTimer, order.serverTime);
    } else if (!TryPay(order.costType, rules.cost)) {
        return {};
    }
    Rewards prizes;
    for (int i = 0; i < order.count; ++i) {
        // Read again for each draw, because AddShop below moves the count that the level comes
        // from. A long order can therefore reach a higher level partway through.
        const int level = ShopHelper::GetBoxLv(order.box, wallet.GetShopBuyCount(order.box));
        prizes.push_back(rules.draw(level));
        wallet.AddShop(order.box, 1);
        for (const BoxRules::Guarantee& guarantee : rules.guarantees) {
            // The count already includes the draw just made. With an interval of 10 and 8 boxes
            // bought before, an order of 3 passes 9, 10 and 11, so the guarantee pays after the
            // second draw and the order yields 4 prizes. It adds to the normal draw and does not
            // replace it.
            if (wallet.GetShopBuyCount(order.box) % guarantee.every == 0) {
                prizes.push_back(guarantee.draw(level));
            }
        }
    }
    Rewards granted = API::GetRewards(prizes);
    // Missions are counted from what was really granted, so guaranteed prizes are included
    // wherever the rules look at the granted lines.
    Report(rules.missions(granted));
    Report({{MissionType::_23, order.costType == RewardType::Dia ? static_cast<int>(rules.cost) : 0},
            {MissionType::_81, order.isAd ? 1 : 0}});
    return granted;
}

// Widened before multiplying, so that a large count cannot overflow an int.
std::int64_t Price(const Order& order) {
    return std::int64_t{ShopRules::GetPrice(order.box)} * order.count;
}

// With Dia the price grows with the count. With any other currency the price is the whole balance
// of the key: 7 keys held means a price of 7.
std::int64_t PriceOrAllKeys(const Order& order, RewardType key) {
    return order.costType == RewardType::Dia ? Price(order) : CostData::info().GetReward(key);
}

Reward ToReward(const BoxPrize& prize) {
    return Reward::GetReward(prize.rewardType, 1, prize.type, prize.grade);
}

// Counts lines, not units: a line that stands for several copies still counts as one.
int Count(const Rewards& lines, RewardType type) {
    return static_cast<int>(std::ranges::count(lines, type, &Reward::rewardType));
}

// One that the player lacks, while there is any.
Reward DrawLegendTower(int /*level*/) {
    // Falling back to the full list keeps the pick from facing an empty one when the player owns
    // every legend tower. Ownership is judged as it was before this order, since Open grants after
    // its last draw.
    const std::vector<UnitType> legends = TowerHelper::GetGradeTowers(TowerGrade::Legend);
    std::vector<UnitType> lacking = legends;
    std::erase_if(lacking, [](UnitType tower) { return TowerData::info().GetTower(tower) != nullptr; });
    return Reward::GetReward(RewardType::Tower, 1,
                             ToInt(MainUiHelper::PickOne(lacking.empty() ? legends : lacking)));
}

Reward DrawItem(ItemGrade grade) {
    return Reward::GetReward(RewardType::Item, 1, ItemHelper::GetRandItem(ItemAcquisition::Box, grade, false),
                             grade, ItemRules::GetItemLvByAccountLv());
}

}  // namespace

void API::OpenBox_Pet(ShopID shopID, RewardType costType, bool isAd, int count, int accountLv,
                      TimerType timerType, DateTime serverTime, Listener callBack) {
    const Order order{shopID, costType, isAd, count, timerType, serverTime};
    const auto draw = [=](int level) { return ToReward(ShopHelper::OpenPetBox(shopID, level, accountLv)); };
    // The two guarantees have fixed grades and ignore the box's level. The house also depends on
    // the account level that the caller passed.
    const auto surePet = [](int) {
        constexpr PetGrade kGrade = PetHelper::PET_CEIL_GRADE;
        return Reward::GetReward(RewardType::Pet, 1, PetHelper::GetRandPet(kGrade, ItemAcquisition::Box),
                                 kGrade);
    };
    const auto sureHouse = [=](int) {
        constexpr HouseGrade kGrade = HouseHelper::HOUSE_CEIL_GRADE;
        return Reward::GetReward(RewardType::House, 1,
                                 HouseHelper::GetRandHouse(kGrade, ItemAcquisition::Box, accountLv), kGrade);
    };
    const auto missions = [](const Rewards& granted) -> MissionCounts {
        return {{MissionType::_26, Count(granted, RewardType::Pet)},
                {MissionType::_27, Count(granted, RewardType::House)}};
    };
    // The price is worked out inside the rule, so the key balance is the one at the time the rule
    // runs. Both guarantees watch the same purchase count, and a draw that is a multiple of both
    // intervals pays the pet and then the house.
    Grant(callBack, [=] {
        return Open(order, {PriceOrAllKeys(order, RewardType::PetKeyA),
                            draw,
                            {{PetHelper::PET_CEIL, surePet}, {HouseHelper::HOUSE_CEIL, sureHouse}},
                            missions});
    });
}

void API::OpenBox_Tower(ShopID shopID, RewardType costType, bool isAd, int count, TimerType timerType,
                        DateTime serverTime, Listener callBack) {
    const Order order{shopID, costType, isAd, count, timerType, serverTime};
    const auto draw = [=](int level) { return ToReward(ShopHelper::OpenTowerBox(shopID, level)); };
    const auto missions = [](const Rewards& granted) -> MissionCounts {
        return {{MissionType::_20, Count(granted, RewardType::Tower)},
                {MissionType::_28, Count(granted, RewardType::Hero)}};
    };
    Grant(callBack, [=] {
        return Open(order, {PriceOrAllKeys(order, RewardType::TowerKeyA),
                            draw,
                            {{TowerHelper::TOWER_CEIL, DrawLegendTower}},
                            missions});
    });
}

void API::OpenBox_Item(ShopID shopID, RewardType costType, bool isAd, int count, TimerType timerType,
                       DateTime serverTime, Listener callBack) {
    const Order order{shopID, costType, isAd, count, timerType, serverTime};
    const auto draw = [=](int level) { return DrawItem(ShopHelper::OpenItemBox(shopID, level)); };
    // The guaranteed grade depends on the box's level through a table for each interval. The
    // lookup uses at(), so a level missing from the table throws.
    const std::vector<BoxRules::Guarantee> guarantees{
        {ItemHelper::ITEM_ELITE_CEIL, [](int level) { return DrawItem(ItemHelper::LV_CEIL_1().at(level)); }},
        {ItemHelper::ITEM_MYSTERY_CEIL,
         [](int level) { return DrawItem(ItemHelper::LV_CEIL_2().at(level)); }},
    };
    // Uses the ordered count and not the granted lines, so guaranteed items do not advance this
    // mission.
    const auto missions = [=](const Rewards&) -> MissionCounts { return {{MissionType::_21, count}}; };
    Grant(callBack, [=] {
        // The chart names the box's normal currency, and any other cost type is treated as keys at
        // one per draw: 10 boxes cost 10 keys.
        const bool withKeys =
            ToInt(costType) != ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "PriceType");
        return Open(order, {withKeys ? count : Price(order), draw, guarantees, missions});
    });
}

}  // namespace game
