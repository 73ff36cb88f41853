#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/templates.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/chart_names.h"
#include "game/foundation/date_time.h"
#include "game/player/reward.h"

namespace game {

class ApiListener;
class UIPopUp;
class UiShopPackage;

// What one tower or pet box held.
struct BoxPrize {
    RewardType rewardType;
    int type;
    int grade;
};

// The rule book of the shop and of everything that hands out rewards, and the popups that follow a grant.
class ShopHelper {
public:
    using Callback = std::function<void()>;

    // Tickets and sweeps come back by themselves: one every so many minutes, up to a cap.
    static constexpr int TICKET_Min = 15;
    static constexpr int SOTANG_FULL = 10;
    static int TICKET_FULL();
    static int SOTANG_Min();

    // Between the store's product ids and ours.
    static const std::map<std::string, ShopID>& shopIds();
    static const std::map<ShopID, std::string>& productIDs();
    static void Init();
    static std::string GetInAppPrice(ShopID shopID);
    // The price in a currency of the game, at the box's current level.
    static int GetPrice(ShopID shopID);

    // The columns Reward_1, Reward_2... of a row, up to the first gap.
    static std::vector<Reward> GetRewards(int parserID, Chart chart);
    static std::vector<Reward> GetPackageRewards(ShopID shopID);
    static std::vector<Reward> GetContentsReward(int id);
    // What Chart_Reward says of a type.
    static std::string GetRewardIcon(RewardType type);
    static std::string GetRewardName(RewardType type);
    static std::string GetRewardExplain(RewardType type);

    static std::vector<ShopID> GetPackageTypes(PackageType packageType);
    // The package that belongs to a hero or tower, or None.
    static ShopID GetShopID(PackageType packageType, int etc);
    // Makes the package's card, still to be filled.
    template <class Card = UiShopPackage>
    static Card* InstantiatePack(ShopID shopID, Node* parent) {
        return Instantiate<Card>(GetPackTemplate(shopID), parent);
    }
    static std::string GetPackTemplate(ShopID shopID);
    // Starts the package's timed offer and returns its popup; null when none is shown.
    static UIPopUp* AddHotDealAndShowPackagePopup(ShopID shopID, DateTime serverTime, bool noPopup = false);

    // A box's level, from 0, after `draw` purchases. The draws grant nothing themselves.
    static int GetBoxLv(ShopID shopID, int draw);
    static ItemGrade OpenItemBox(ShopID shopID, int lv);
    static BoxPrize OpenTowerBox(ShopID shopID, int lv);
    static BoxPrize OpenPetBox(ShopID shopID, int drawLv, int accountLv);

    static std::string GetPlacement(AdType adType);

    // Shows what was granted. Closing it leads on to the packages of new Legend heroes and towers.
    static UIPopUp* ShowRewardPopup(const std::vector<Reward>& listRewards);

    // What follows a grant that came to nothing: its popup all the same, or no popup.
    enum class IfNothing { ShowPopup, NoPopup };
    // Hears a transaction that grants rewards. Input is blocked until its answer; success shows what was
    // granted and then runs `granted`, and failure shows the network-error toast.
    static ApiListener WaitForRewards(const Tracked* owner, Callback granted = {},
                                      IfNothing ifNothing = IfNothing::ShowPopup);

    // Tells of every list that ShowRewardPopup shows, so that the public chat can announce a great find.
    static Signal<const std::vector<Reward>&>& RewardsShown();

    // These wait for the player, so each callback has an owner, and is dropped when that is gone.
    static void CheckHeroGet(const std::vector<Reward>& listRewards, const Tracked* owner, Callback callBack);
    static void CheckTowerGet(const std::vector<Reward>& listRewards, const Tracked* owner,
                              Callback callBack);
    // Has the player make the choices that the rewards leave open, and stores them for the grant.
    static void CheckSelectionPackage(const std::vector<Reward>& listRewards, const Tracked* owner,
                                      Callback callBack);

    static void NoCost();
    static void NetworkError();
    // The retry dialog. `text` is a language key.
    static void NetworkError(const Tracked* owner, Callback tryAgain, Callback no = {},
                             std::string_view text = {});
};

}  // namespace game
