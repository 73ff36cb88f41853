// The daily shop: a row of single offers that the record rolls again shortly after each midnight, or sooner
// for an advertisement.

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/reward_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/lobby_pages/shop/ui_shop_sub.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// What a slot says instead of a bare count: the kind of thing, and how many or which level.
std::string Caption(const Reward& reward) {
    // Captures the reward by reference, which is enough because the lambda is only called before
    // Caption returns. Three pets, for example, become "Str_Count2" filled with the text of
    // "Str_Pet" and 3.
    const auto count = [&](std::string_view kind) {
        return Lan::Format("Str_Count2", Lan::Get(kind), reward.count);
    };
    switch (reward.rewardType) {
    case RewardType::Item:
        // An item is described by its level, so its count does not appear in the caption.
        return Lan::Get("Str_Item") + " " + Lan::Format("Str_Lv", reward.item().lv);
    case RewardType::Tower:
        return count("Str_Tower");
    case RewardType::Hero:
        return count("Str_Hero");
    case RewardType::Pet:
        return count("Str_Pet");
    case RewardType::House:
        // The reward's id is read as a HouseType here. Any sort other than Structure is captioned
        // as a consumable.
        return count(HouseHelper::GetSort(HouseType{reward.id}) == HouseSort::Structure ? "Str_Structure"
                                                                                        : "Str_Consumable");
    case RewardType::Relics:
        return count("Str_Relics");
    // Reward types without a case of their own show only the count.
    default:
        return Lan::Format("Str_Count", reward.count);
    }
}

}  // namespace

// One slot of the daily shop.
class UiDailyShopElement : public Component {
public:
    // The packages that unlock the last three slots, one after another.
    static std::map<int, ShopID> SHOPID_UNLOCK() {
        // The keys are slot indexes counted from zero, so these are the seventh to ninth slots.
        // They must stay consecutive and start at 6, because SetUi tests for 6 and looks up the
        // key before the current one.
        return {{6, ShopID::DailyShop_UnLock_1},
                {7, ShopID::DailyShop_UnLock_2},
                {8, ShopID::DailyShop_UnLock_3}};
    }

    void Load(const Element& element) override {
        _uiRewardElement = node()->Find<UiRewardElement>("reward");
        tPrice = node()->Find<Label>("tPrice");
        priceIcon = node()->Find<Image>("priceIcon");
        oAD = node()->Find("oAD");
        oBuy = node()->Find("oBuy");
        oLock = node()->Find("oLock");
        oBtnUnLock = node()->Find("oBtnUnLock");
        tInAppPrice = node()->Find<Label>("tInAppPrice");
        oComplete = node()->Find("oComplete");
        Expose("OnClick_Buy", &UiDailyShopElement::OnClick_Buy);
        Expose("OnClick_AD", &UiDailyShopElement::OnClick_AD);
        Expose("OnClick_UnLock", &UiDailyShopElement::OnClick_UnLock);
    }

    // Redraws the slot from one product of the record. The order matters: oAD is set before oBuy
    // reads it, and the lock comes last because it may switch both off again. The flags set here
    // are also what the click handlers test later.
    void SetUi(const CostData::DailyShop::Product& product, int index, std::function<void(int)> buy) {
        onClickBuy = std::move(buy);
        idx = index;
        const Reward reward = product.GetReward();
        _uiRewardElement->SetReward(reward);
        _uiRewardElement->SetText(Caption(reward));
        priceIcon->SetSprite(RewardDisplay::GetRewardIcon(product.GetPriceType()));
        const int price = product.GetPrice();
        tPrice->SetText(fmt::format("{}", price));
        const bool bought = product.b == 1;
        // Price and purchase decide between three looks. Price 0 and not bought shows oAD, price
        // 50 and not bought shows oBuy, and a bought product shows neither, only oComplete.
        oAD->SetActive(price == 0 && !bought);
        // A free slot is taken through its advertisement.
        oBuy->SetActive(!oAD->IsActiveSelf() && !bought);
        oComplete->SetActive(bought);
        const std::map<int, ShopID> unlocks = SHOPID_UNLOCK();
        const auto unlock = unlocks.find(idx);
        // Slots 0 to 5 have no unlock package, so they end here with the lock off.
        if (unlock == unlocks.end()) {
            oLock->SetActive(false);
            return;
        }
        const CostData& wallet = CostData::info();
        // With only DailyShop_UnLock_1 owned, slot 6 is open, slot 7 is locked and offers its
        // unlock button, and slot 8 is locked without one because slot 7's package is still
        // missing.
        oLock->SetActive(!wallet.IsPackage(unlock->second));
        tInAppPrice->SetText(ShopHelper::GetInAppPrice(unlock->second));
        // The slots unlock in order: each button waits for the slot before it.
        oBtnUnLock->SetActive(idx == 6 || wallet.IsPackage(unlocks.at(idx - 1)));
        // The unlock button stands in the price's place; the slots after it show their prices, dimmed.
        if (oLock->IsActiveSelf() && oBtnUnLock->IsActiveSelf()) {
            oBuy->SetActive(false);
            oAD->SetActive(false);
        }
    }

    // The active flags left by SetUi serve as the slot's state, so a click on a bought or locked
    // slot does nothing.
    void OnClick_Buy() {
        if (!oComplete->IsActiveSelf() && !oLock->IsActiveSelf() && onClickBuy) {
            onClickBuy(idx);
        }
    }

    void OnClick_AD() {
        // An active oAD means the product is free and not yet bought, so no separate price check
        // is needed.
        if (!oAD->IsActiveSelf() || oLock->IsActiveSelf()) {
            return;
        }
        // A watched advertisement ends in the same callback as a paid purchase, with the same
        // index. If it was not watched, the slot stays as it is.
        Page_Shop::ShowRewarded(AdType::BuyDailyShop, this, [this](bool watched) {
            if (watched && onClickBuy) {
                onClickBuy(idx);
            }
        });
    }

    void OnClick_UnLock() {
        // The map's at() throws for an index without a package, so this handler may only be
        // reached from slots 6 to 8.
        Page_Shop::BuyInApp(SHOPID_UNLOCK().at(idx), this, [this](const ApiCallBack& result) {
            if (result.success) {
                // Lifts only this slot's lock. The buttons here and in the next slot are worked
                // out again by the next SetUi.
                oLock->SetActive(false);
            }
        });
    }

private:
    Handle<UiRewardElement> _uiRewardElement;
    Handle<Label> tPrice;
    Handle<Image> priceIcon;
    Handle<Node> oAD;
    Handle<Node> oBuy;
    Handle<Node> oLock;
    Handle<Node> oBtnUnLock;
    Handle<Label> tInAppPrice;
    Handle<Node> oComplete;
    int idx = 0;
    std::function<void(int)> onClickBuy;
};
REGISTER_COMPONENT(UiDailyShopElement);

class ShopSub_DailyShop : public UiShopSub {
public:
    void Load(const Element& element) override {
        _uiTimeFlow = node()->Get<UiTimeFlow>();
        _tLeftTime = node()->Find<Label>("_tLeftTime");
        tAdCount = node()->Find<Label>("tAdCount");
        // The order in which the cells are found is the slot order: position i in this list is
        // drawn with product i, and the unlock rules go by that index.
        for (UiDailyShopElement* cell : node()->AllInChildren<UiDailyShopElement>()) {
            listElements.emplace_back(cell);
        }
        Expose("OnClick_Reset", &ShopSub_DailyShop::OnClick_Reset);
    }

    ShopSub GetShopSub() const override { return ShopSub::DailyShop; }

    void UpdateUi() override {
        const DateTime now = ServerManager::GetServerTime();
        // All cells go first, so the row stays empty while a refresh is under way and no cell
        // outlives its product.
        HideCells(listElements);
        const CostData::DailyShop& shop = CostData::info().dailyShop;
        // Any one of three conditions is enough: the field i is 0, the list holds fewer than P_MAX
        // products, or CheckReset says so for the current server time.
        const bool due =
            shop.i == 0 || std::ssize(shop.l_p) < CostData::DailyShop::P_MAX || shop.CheckReset(now);
        // Refreshed once a showing at most, so that a record that stays due cannot keep it asking.
        if (due && !std::exchange(refreshed, true)) {
            tAdCount->SetText("-");
            // Nothing is drawn now. The successful reply calls UpdateUi again, which finds the
            // flag set and draws whatever the record then holds, even if it is still due.
            ResetDailyShop(now, false);
            return;
        }
        for (size_t i = 0; i < shop.l_p.size(); ++i) {
            // The cell hands back only its index. OnClick_Buy looks the product up again at the
            // time of the click.
            ShowCell(listElements, i)->SetUi(shop.l_p[i], static_cast<int>(i), [this](int idx) {
                OnClick_Buy(idx);
            });
        }
        // Clearing the flag first lets a tab left open past the reset time ask for a new roll.
        // Without that, the redraw would show the old products again.
        const auto again = [this] {
            refreshed = false;
            UpdateUi();
        };
        _uiTimeFlow->SetTimer(
            this, shop.GetLeftTime(now),
            [this](TimeSpan left) { _tLeftTime->SetText(UiTexts::GetLeftDate3(left)); }, again, again);
        // Writes the time once directly, so the label does not depend on when the timer first
        // calls back.
        _tLeftTime->SetText(UiTexts::GetLeftDate3(shop.GetLeftTime(now)));
        const int max = shop.GetRerollMax();
        // Shows the rerolls that remain: a maximum of 5 with r_c at 2 reads "3 / 5".
        tAdCount->SetText(fmt::format("{} / {}", max - shop.r_c, max));
    }

private:
    // Serves both the refresh that is due, with ads false, and the reroll paid for by an
    // advertisement, with ads true.
    void ResetDailyShop(DateTime now, bool ads) {
        PopUpManager::Network(true);
        API::ResetDailyShop(now, ads, HeroData::info().GetAccountLvTuple().lv,
                            {this, [this](const ApiCallBack& result) {
                                 // Ends the network state before the branch, so that success and
                                 // failure both undo the call made before the request.
                                 PopUpManager::Network(false);
                                 if (result.success) {
                                     UpdateUi();
                                 } else {
                                     ShopPopups::NetworkError();
                                 }
                             }});
    }

    // Each new showing may refresh once more; the redraws after a save may not.
    void Show() override {
        // The node is checked before the base Show runs. A Show on a tab that is already active
        // therefore keeps the flag.
        if (!node()->IsActiveSelf()) {
            refreshed = false;
        }
        UiShopSub::Show();
    }

    void OnClick_Reset() {
        const CostData::DailyShop& shop = CostData::info().dailyShop;
        // Tested before the advertisement starts, so nobody watches one for a reroll that is used
        // up.
        if (shop.r_c >= shop.GetRerollMax()) {
            return;
        }
        Page_Shop::ShowRewarded(AdType::ResetDailyShop, this, [this](bool watched) {
            if (watched) {
                // The time is read after the advertisement, so the request carries the moment of
                // the reset and not that of the click.
                ResetDailyShop(ServerManager::GetServerTime(), true);
            }
        });
    }

    void OnClick_Buy(int idx) {
        const CostData::DailyShop& shop = CostData::info().dailyShop;
        // The index comes from a cell drawn earlier while the list is read from the record now, so
        // it is checked against the current length.
        if (idx < 0 || idx >= std::ssize(shop.l_p)) {
            return;
        }
        const CostData::DailyShop::Product& product = shop.l_p[static_cast<size_t>(idx)];
        // Free products pass through this check too, with a price of 0.
        if (!CostData::info().IsCost(product.GetPriceType(), product.GetPrice())) {
            ShopPopups::NoCost();
            return;
        }
        API::BuyDailyShop(idx, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }

    Handle<UiTimeFlow> _uiTimeFlow;
    Handle<Label> _tLeftTime;
    Handle<Label> tAdCount;
    std::vector<Handle<UiDailyShopElement>> listElements;
    bool refreshed = false;
};
REGISTER_COMPONENT(ShopSub_DailyShop);

}  // namespace game
