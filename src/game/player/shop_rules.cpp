/*
 * Works out shop limits and prices from the player's current skins and purchases.
 */
#include "game/player/shop_rules.h"

#include "game/catalogue/shop_helper.h"
#include "game/foundation/chart.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

int SkinBonus(SkinStat stat) {
    // Without a loaded record there are no skins to ask, so the plain limits apply.
    return ServerManager::HasRecord() ? HeroData::info().GetSkinAbility(stat) : 0;
}

}  // namespace

int ShopRules::TICKET_FULL() {
    return 40 + SkinBonus(SkinStat::Ticket);
}

int ShopRules::SOTANG_Min() {
    // The bonus shortens: 30 turns 360 into 330.
    return 360 - SkinBonus(SkinStat::SotangFast);
}

int ShopRules::GetPrice(ShopID shopID) {
    const int level = ShopHelper::GetBoxLv(shopID, CostData::info().GetShopBuyCount(shopID));
    return ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Price", level);
}

}  // namespace game
