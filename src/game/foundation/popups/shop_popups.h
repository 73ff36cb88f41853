#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/signal.h"
#include "engine/scene/templates.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/shop_types.h"
#include "game/foundation/date_time.h"
#include "game/player/reward.h"

namespace game {

class ApiListener;
class UIPopUp;
class UiShopPackage;

// The popups that follow a grant, and the shop's own: a package's card and its timed offer, what was granted,
// the packages of new Legend heroes and towers, the choices that a package leaves open, and the network's
// errors.
class ShopPopups {
public:
    using Callback = std::function<void()>;
    // Makes the package's card, still to be filled.
    template <class Card = UiShopPackage>
    static Card* InstantiatePack(ShopID shopID, Node* parent) {
        return Instantiate<Card>(ShopHelper::GetPackTemplate(shopID), parent);
    }
    // Starts the package's timed offer and returns its popup; null when none is shown.
    static UIPopUp* AddHotDealAndShowPackagePopup(ShopID shopID, DateTime serverTime, bool noPopup = false);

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
