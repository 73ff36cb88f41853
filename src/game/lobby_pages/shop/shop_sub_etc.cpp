// The currency tab: gem and ticket packs, their daily advertisement rewards, the faster battle speed, double
// experience and the end of advertisements.

#include "engine/ui/label.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/lobby_pages/shop/ui_shop_ad.h"
#include "game/lobby_pages/shop/ui_shop_package.h"
#include "game/lobby_pages/shop/ui_shop_sub.h"
#include "game/player/cost_data.h"
#include "game/player/quest_data.h"
#include "game/player/reward_tables.h"
#include "game/player/server/server_manager.h"
#include "game/player/shop_rules.h"
#include "game/transactions/api.h"

namespace game {

// One entry: an amount of gems or tickets for a price, or for an advertisement.
class UiShopElement : public Component {
public:
    void Load(const Element& element) override {
        // Read from the layout, None if it is absent. UiShopCost::Load sorts its entries by this
        // value, so an entry must have loaded before the group around it.
        _shopID = element.Enum("shopID", ShopID::None);
        tCount = node()->Find<Label>("tCount");
        // The price, the extra marker and the advertisement panel are optional, which is why they
        // are looked up with TryFind and may be empty.
        tPrice = node()->TryFind<Label>("tPrice");
        oEtc = node()->TryFind("oEtc");
        _uiShopAd = node()->TryFind<UiShopAd>("_uiShopAd");
        Expose("OnClick_Purchase", &UiShopElement::OnClick_Purchase);
        Expose("OnClick_Element", &UiShopElement::OnClick_Element);
    }

    // Sets what a click does and writes the fixed texts. The advertisement panel is hidden here,
    // and only UpdateAD brings it back.
    void SetUi(std::function<void()> clicked) {
        onClicked = std::move(clicked);
        const std::vector<Reward> rewards = RewardTables::GetPackageRewards(_shopID);
        // Only the first reward of the package is counted, and a package without rewards shows 0.
        tCount->SetText(Lan::Format("Str_Count", rewards.empty() ? 0 : rewards.front().count));
        if (tPrice) {
            // A pack whose PriceType is Money shows the text from GetInAppPrice. Any other price
            // is the plain number in the chart's Price column.
            tPrice->SetText(
                ChartManager::GetDataInt(Chart::Chart_Shop, _shopID, "PriceType") == ToInt(RewardType::Money)
                    ? ShopHelper::GetInAppPrice(_shopID)
                    : fmt::format("{}", ChartManager::GetDataInt(Chart::Chart_Shop, _shopID, "Price")));
        }
        if (_uiShopAd) {
            _uiShopAd->node()->SetActive(false);
        }
    }

    // Needs an entry that has the advertisement panel, since _uiShopAd is used without a check. In
    // this tab it is called only on the group's _ad entry.
    void UpdateAD(TimerType timerType, DateTime now) {
        _uiShopAd->UpdateAD(timerType, now, ChartManager::GetDataInt(Chart::Chart_Shop, _shopID, "AD"));
        // The panel's callback goes through OnClick_Purchase, so it ends in the same onClicked
        // action as the entry's own button.
        _uiShopAd->SetCallBack(this, [this] { OnClick_Purchase(); });
        _uiShopAd->node()->SetActive(true);
    }

    // Entries without the marker ignore the call, so a group can loop over all its packs without
    // asking which have one.
    void ShowEtc(bool b) {
        if (oEtc) {
            oEtc->SetActive(b);
        }
    }
    ShopID GetShopID() const { return _shopID; }

    void OnClick_Purchase() {
        if (onClicked) {
            onClicked();
        }
    }
    void OnClick_Element() {
        const std::vector<Reward> rewards = RewardTables::GetPackageRewards(_shopID);
        // A package without rewards opens no popup, because front() needs at least one element.
        if (!rewards.empty()) {
            PopUpManager::Show<Popup_RewardInfo>()->SetReward(rewards.front());
        }
    }

private:
    ShopID _shopID = ShopID::None;
    Handle<Label> tCount;
    Handle<Label> tPrice;
    Handle<Node> oEtc;
    Handle<UiShopAd> _uiShopAd;
    std::function<void()> onClicked;
};
REGISTER_COMPONENT(UiShopElement);

// The packs of one currency, and the entry that gives some of it for an advertisement each day.
class UiShopCost : public Component {
public:
    void Load(const Element& element) override {
        // Sorts the entries into the single _ad and the list of packs. Only the chosen side of the
        // conditional is evaluated, so emplace_back adds a place for a pack but none for the
        // advertisement entry. With two packs and one advertisement entry the list ends up with
        // two handles.
        for (UiShopElement* entry : node()->AllInChildren<UiShopElement>()) {
            (entry->GetShopID() == AdEntry() ? _ad : listElements.emplace_back()) = entry;
        }
    }

    void OnCreate() override {
        for (const Handle<UiShopElement>& entry : listElements) {
            // Copies the shopID into the lambda, because the loop variable is gone by the time of
            // a click.
            entry->SetUi([this, shopID = entry->GetShopID()] { Buy(shopID); });
        }
        // Used without a check, so the layout of each group must contain an entry whose shopID
        // equals AdEntry().
        _ad->SetUi([this] {
            Page_Shop::ShowRewarded(AdKind(), this, [this](bool watched) {
                if (watched) {
                    GetADReward();
                }
            });
        });
    }

    // Called again on each redraw with the current server time, so the state of the advertisement
    // entry follows the clock.
    virtual void UpdateUi() { _ad->UpdateAD(AdTimer(), ServerManager::GetServerTime()); }

protected:
    // These four hooks are all that a currency has to supply. Load already calls AdEntry, which
    // works because Load runs on the finished object and not in the constructor.
    virtual ShopID AdEntry() const = 0;
    virtual TimerType AdTimer() const = 0;
    virtual AdType AdKind() const = 0;
    virtual void Buy(ShopID shopID) = 0;

    // Reward popup and redraw after a grant; the page redraws as well once the record is saved.
    void Granted(const ApiCallBack& result) {
        ShopPopups::ShowRewardPopup(result.listRewards);
        UpdateUi();
    }

    std::vector<Handle<UiShopElement>> listElements;

private:
    // Requests the grant after a watched advertisement, and calls itself again when the player
    // retries. The server time and the no-ads state are read anew for each attempt.
    void GetADReward() {
        PopUpManager::Network(true);
        API::ShopAD(AdEntry(), AdTimer(), ServerManager::GetServerTime(), CostData::info().IsNoAds(),
                    {this, [this](const ApiCallBack& result) {
                         // Ends the network state before the result is looked at, so neither the
                         // error popup nor the reward popup opens under it.
                         PopUpManager::Network(false);
                         if (!result.success) {
                             // The advertisement was watched: the retry does not ask for another.
                             ShopPopups::NetworkError(this, [this] { GetADReward(); });
                             return;
                         }
                         Granted(result);
                     }});
    }

    Handle<UiShopElement> _ad;
};

class UiShopCost_Dia : public UiShopCost {
public:
    void UpdateUi() override {
        // The base draws the advertisement entry. This override only adds the markers on the
        // packs.
        UiShopCost::UpdateUi();
        // The first purchase of each pack gives twice as much.
        for (const Handle<UiShopElement>& pack : listElements) {
            // The marker stays on until the record lists the pack as owned, so it disappears with
            // the redraw that follows the first purchase.
            pack->ShowEtc(!CostData::info().IsPackage(pack->GetShopID()));
        }
    }

private:
    ShopID AdEntry() const override { return ShopID::Shop_Dia_AD; }
    TimerType AdTimer() const override { return TimerType::AD_Dia; }
    AdType AdKind() const override { return AdType::Dia; }
    void Buy(ShopID shopID) override {
        // Gems go through the in-app purchase. A failure only shows the error and gives no retry
        // callback, unlike the advertisement reward.
        Page_Shop::BuyInApp(shopID, this, [this](const ApiCallBack& result) {
            if (!result.success) {
                ShopPopups::NetworkError();
                return;
            }
            Granted(result);
        });
    }
};
REGISTER_COMPONENT(UiShopCost_Dia);

class UiShopCost_Ticket : public UiShopCost {
private:
    ShopID AdEntry() const override { return ShopID::Shop_Ticket_AD; }
    TimerType AdTimer() const override { return TimerType::AD_Ticket; }
    AdType AdKind() const override { return AdType::Ticket; }
    void Buy(ShopID shopID) override {
        // Tickets are paid for in Dia, so the balance is tested first and no request goes out when
        // it is too low.
        if (!CostData::info().IsCost(RewardType::Dia, ShopRules::GetPrice(shopID))) {
            ShopPopups::NoCost();
            return;
        }
        // Hands UpdateUi over as the follow-up, where the gem group calls Granted itself.
        API::BuyTicket(shopID, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }
};
REGISTER_COMPONENT(UiShopCost_Ticket);

// The faster battle speed, sold once.
class UiShopAddSpeed : public Component {
public:
    void Load(const Element& element) override {
        tPrice = node()->Find<Label>("tPrice");
        Expose("OnClick_Purchase", [this] {
            Page_Shop::BuyInApp(ShopID::AddSpeed, this, [this](const ApiCallBack& result) {
                if (result.success) {
                    // Hides the offer at once. Later redraws of the tab keep it hidden through the
                    // IsPackage test in ShopSub_Etc::UpdateUi.
                    node()->SetActive(false);
                    ShopPopups::ShowRewardPopup(result.listRewards);
                }
            });
        });
    }
    void OnCreate() override { tPrice->SetText(ShopHelper::GetInAppPrice(ShopID::AddSpeed)); }

private:
    Handle<Label> tPrice;
};
REGISTER_COMPONENT(UiShopAddSpeed);

// The card of the package that ends advertisements; it goes once any such package is owned.
class UiShopBlockAD : public UiShopPackage {
public:
    void OnCreate() override { SetUi(ShopID::NoAds3); }
    // Only switches the card off, and does so for any package that makes IsNoAds true, not just
    // NoAds3.
    void OnShown() override {
        if (CostData::info().IsNoAds()) {
            SetActivate(false);
        }
    }
};
REGISTER_COMPONENT(UiShopBlockAD);

// Double experience for three days, with the time left while it runs.
class UiShopExp2x : public UiShopPackage {
public:
    void Load(const Element& element) override {
        // The base class looks up the card's shared parts, so it has to run as well as the two
        // lookups below.
        UiShopPackage::Load(element);
        tNoAdsLeftTime = node()->Find<Label>("tNoAdsLeftTime");
        oLeftTime = node()->Find("oLeftTime");
    }
    void OnCreate() override { SetUi(ShopID::Exp2x); }
    void OnShown() override {
        const TimeSpan left = CostData::info().GetExp2xLeftTime(ServerManager::GetServerTime());
        // A remaining time of exactly zero counts as run out. The label below is written either
        // way, since it does not matter while its node is hidden.
        oLeftTime->SetActive(left > TimeSpan::Zero());
        tNoAdsLeftTime->SetText(UiTexts::GetLeftDate(left));
    }

private:
    Handle<Label> tNoAdsLeftTime;
    Handle<Node> oLeftTime;
};
REGISTER_COMPONENT(UiShopExp2x);

// Writes a package's price into its own label.
class UiInAppPrice : public Component {
public:
    void Load(const Element& element) override { shopID = element.Enum("shopID", ShopID::None); }
    // Uses Get and not Find, because the label sits on this very node.
    void OnCreate() override { node()->Get<Label>()->SetText(ShopHelper::GetInAppPrice(shopID)); }

private:
    ShopID shopID = ShopID::None;
};
REGISTER_COMPONENT(UiInAppPrice);

class ShopSub_Etc : public UiShopSub {
public:
    void Load(const Element& element) override {
        _uiShopCostDia = node()->Find<UiShopCost_Dia>("dia");
        _uiShopCostTicket = node()->Find<UiShopCost_Ticket>("ticket");
        _uiShopAddSpeed = node()->Find("speed");
        _uiShopExp2x = node()->Find("exp2x");
    }

    ShopSub GetShopSub() const override { return ShopSub::Etc; }

    void UpdateUi() override {
        _uiShopCostDia->UpdateUi();
        _uiShopCostTicket->UpdateUi();
        const int played = QuestData::info().p;
        // Both limits are exclusive: a value of 5 still hides the speed offer and 6 shows it,
        // while double experience appears from 26. Owning AddSpeed hides the first for good, but
        // the second has no such test here.
        _uiShopAddSpeed->SetActive(played > 5 && !CostData::info().IsPackage(ShopID::AddSpeed));
        _uiShopExp2x->SetActive(played > 25);
    }

private:
    Handle<UiShopCost_Dia> _uiShopCostDia;
    Handle<UiShopCost_Ticket> _uiShopCostTicket;
    Handle<Node> _uiShopAddSpeed;
    Handle<Node> _uiShopExp2x;
};
REGISTER_COMPONENT(ShopSub_Etc);

}  // namespace game
