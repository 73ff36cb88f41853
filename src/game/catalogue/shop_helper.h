#pragma once

#include <map>
#include <string>
#include <vector>
#include "game/catalogue/item_types.h"
#include "game/catalogue/reward_type.h"
#include "game/catalogue/shop_types.h"

namespace game {

// What one tower or pet box held.
struct BoxPrize {
    RewardType rewardType;
    int type;
    int grade;
};

// The shop's chart: products and their store ids, packages, box levels, what a box holds, and the ads'
// placements.
class ShopHelper {
public:
    // Tickets and sweeps come back by themselves: one every so many minutes, up to a cap.
    static constexpr int TICKET_Min = 15;
    static constexpr int SOTANG_FULL = 10;

    // Between the store's product ids and ours.
    static const std::map<std::string, ShopID>& shopIds();
    static const std::map<ShopID, std::string>& productIDs();
    static void Init();
    static std::string GetInAppPrice(ShopID shopID);

    static std::vector<ShopID> GetPackageTypes(PackageType packageType);
    // The package that belongs to a hero or tower, or None.
    static ShopID GetShopID(PackageType packageType, int etc);
    static std::string GetPackTemplate(ShopID shopID);

    // A box's level, from 0, after `draw` purchases. The draws grant nothing themselves.
    static int GetBoxLv(ShopID shopID, int draw);
    static ItemGrade OpenItemBox(ShopID shopID, int lv);
    static BoxPrize OpenTowerBox(ShopID shopID, int lv);
    static BoxPrize OpenPetBox(ShopID shopID, int drawLv, int accountLv);

    static std::string GetPlacement(AdType adType);
};

}  // namespace game
