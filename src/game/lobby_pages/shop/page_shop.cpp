/*
 * Runs the shop page's tabs and the purchase and rewarded-video flows that other screens call
 * through static methods. A purchase goes from BuyInApp to the store's sheet, then to Grant, which
 * asks the server, and ends in FinishPurchase. GrantPackage enters the same path at Grant. On the
 * page itself, GoSort is the one place that changes the visible list, and the base class's sort
 * holds the current tab between refreshes.
 */
#include "game/lobby_pages/shop/page_shop.h"

#include "engine/platform/device.h"
#include "engine/ui/scroll_view.h"
#include "game/catalogue/shop_helper.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/services/brevanto.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/lobby/lobby.h"
#include "game/lobby_pages/shop/in_app_store.h"
#include "game/lobby_pages/shop/ui_shop_sub.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"
#include "services/services.h"

namespace game {
namespace {

// The common end of paid, cancelled and abandoned purchases. The event and the toast come before
// the buyer's own callback, and listeners get ShopID::None on failure, so a failed purchase cannot
// be taken for the package itself.
void FinishPurchase(const ApiCallBack& result, ShopID shopID, const ApiListener& buyer) {
    EventManager::Invoke_Event<UEventType::InAppCallBack>(result, result.success ? shopID : ShopID::None);
    ToastManager::SetText(Lan::Get(result.success ? "Str_InApp_Success" : "Str_InApp_Fail"));
    buyer(result);
}

// The purchase is seen through even if the screen that began it goes away.
void Grant(ShopID shopID, const ApiListener& buyer) {
    // The server manager is the listener's owner here, not the screen that asked. The buyer's own
    // listener is carried inside the lambda and used only in FinishPurchase.
    const Tracked* server = &ServerManager::instance();
    const auto answered = [server, shopID, buyer](const ApiCallBack& result) {
        PopUpManager::Network(false);
        if (result.success) {
            FinishPurchase(result, shopID, buyer);
            return;
        }
        // A failed grant is not final yet: retrying calls Grant again with the same package and
        // buyer, and only giving up reports the failure. The buyer therefore hears one result,
        // however many attempts are made.
        Popup_Common::Show(Lan::Get("Str_RetryExplain"))
            ->RefuseBackKey()
            ->SetCallBack(
                server, [=] { Grant(shopID, buyer); }, [=] { FinishPurchase(result, shopID, buyer); });
    };
    // Raised before the request, so that an answer arriving at once still finds it up and lowers
    // it. A retry passes through here and raises it again.
    PopUpManager::Network(true);
    API::InApp(shopID, {server, answered});
}

}  // namespace

REGISTER_COMPONENT(Page_Shop);

void Page_Shop::Load(const Element& element) {
    LobbyPage::Load(element);
    for (UiShopSub* sub : node()->Find("subs")->AllInChildren<UiShopSub>()) {
        listSubs.emplace_back(sub);
    }
    tabs = node()->Get<TabView>();
    // Another tab is another list, read from its top.
    tabs->changed.Add(this, [this](int tab) {
        GoSort(tab, -1);
        _scrollRect->ScrollTo(0);
    });
    _scrollRect = node()->Find<ScrollView>("_scrollRect");
    sort = ToInt(ShopSub::Box);
}

// Tab i of the row is ShopSub i.
void Page_Shop::GoSort(int tab, float scrollPosition) {
    sort = tab;
    for (const Handle<UiShopSub>& sub : listSubs) {
        if (ToInt(sub->GetShopSub()) == sort) {
            sub->Show();
        } else {
            sub->Hide();
        }
    }
    // Selecting without notifying keeps this call from firing the changed handler, which would
    // call GoSort again and throw the list back to its top.
    tabs->SelectWithoutNotify(sort);
    if (scrollPosition >= 0) {
        // The position is a fraction of the scrollable length: 0.5 with a MaxOffset of 800 scrolls
        // to 400. Zero is a real request for the top; only negative values mean no scrolling.
        _scrollRect->ScrollTo(scrollPosition * _scrollRect->MaxOffset(), 0.2f);
    }
}

void Page_Shop::ShowPage(const PageRequest& request) {
    LobbyPage::ShowPage(request);
    tabs->Tab(kSkinTab)->SetActive(Lobby::IsOpen(TutoType::Skin));
    // A request without a tab has a negative sort, and the page then opens on the tab it last
    // showed.
    GoSort(request.sort >= 0 ? request.sort : sort, request.scroll);
}

void Page_Shop::DataSaved() {
    LobbyPage::DataSaved();
    // Goes through the current tab again to refresh it after a save, with -1 so that the player's
    // place in the list does not move.
    GoSort(sort, -1);
}

void Page_Shop::BuyInApp(ShopID shopID, const Tracked* owner,
                         std::function<void(const ApiCallBack&)> callBack) {
    // Only builds that use a server need the network here. This early return calls neither the
    // callback nor FinishPurchase, so a caller must not wait for an answer to undo its own state.
    if (services::Services::Get().UsesServer() && !Device::HasNetwork()) {
        ShopPopups::NetworkError();
        return;
    }
    // An empty function becomes an empty listener instead of one that wraps nothing, so callers
    // may pass no callback.
    const ApiListener buyer = callBack ? ApiListener(owner, std::move(callBack)) : ApiListener();
    InAppStore::Get().Purchase(InAppStore::ProductOf(shopID),
                               [shopID, buyer](const services::StorePurchase& purchase) {
                                   if (purchase.paid()) {
                                       Grant(shopID, buyer);
                                   } else {
                                       FinishPurchase(ApiCallBack{}, shopID, buyer);
                                   }
                               });
}

void Page_Shop::GrantPackage(ShopID shopID, const Tracked* owner,
                             std::function<void(const ApiCallBack&)> callBack) {
    if (services::Services::Get().UsesServer() && !Device::HasNetwork()) {
        ShopPopups::NetworkError();
        return;
    }
    Grant(shopID, callBack ? ApiListener(owner, std::move(callBack)) : ApiListener());
}

void Page_Shop::ShowRewarded(AdType id, const Tracked* owner, std::function<void(bool)> callBack) {
    // The callback is called without a check, so it must not be empty. Only an earned reward is
    // reported to analytics, and the caller is told first.
    const auto ended = [id, callBack = std::move(callBack)](bool earned) {
        callBack(earned);
        if (earned) {
            AnalyticsManager::AdEvents(ShopHelper::GetPlacement(id));
        }
    };
    if (CostData::info().IsNoAds()) {
        // With a no-ads package the answer comes before ShowRewarded returns, so a caller must
        // have its state ready before it calls.
        ended(true);
    } else {
        Brevanto::instance().ShowRewarded(id, owner, ended);
    }
}

void Page_Shop::CheckTicker() {
    const CostData& wallet = CostData::info();
    RedDots::SetTicker(TickerType::Shop_Tower_Key, wallet.GetReward(RewardType::TowerKeyA) > 0);
    RedDots::SetTicker(TickerType::Shop_Item_Key, wallet.GetReward(RewardType::ItemKeyA) > 0);
    RedDots::SetTicker(TickerType::Shop_Pet_Key, wallet.GetReward(RewardType::PetKeyA) > 0);
}

}  // namespace game
