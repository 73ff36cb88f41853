#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/shop_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/lobby_pages/shop/ui_shop_ad.h"
#include "game/lobby_pages/shop/ui_shop_package.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

// A package of an event shop: bought a limited number of times, then marked sold out. The free package
// of the day has an advertisement button instead.
class UiEventShopElement : public UiShopPackage {
public:
    void Load(const Element& element) override {
        UiShopPackage::Load(element);
        oComplete = node()->Find("oComplete");
        uiShopAd = node()->FindInChildren<UiShopAd>();
        tLeftCnt = node()->TryFind<Label>("tLeftCnt");
        bg_value = node()->TryFind<Image>("bg_value");
    }

    void SetAD(ShopID id, TimerType timerType, DateTime now, std::function<void()> action) {
        uiShopAd->UpdateAD(timerType, now, 1);
        uiShopAd->SetCallBack(this, std::move(action));
        SetUi(id);
    }

    void SetUi(ShopID id) override {
        UiShopPackage::SetUi(id);
        if (bg_value) {
            const int value = ChartManager::GetDataInt(Chart::Chart_Shop, ToInt(id), "Pack_Value");
            bg_value->SetSprite(value == 5 ? "Value_Bg3" : value == 6 ? "Value_Bg2" : "Value_Bg");
        }
        const int bought = CostData::info().GetShopBuyCount(id);
        const int limit = ChartManager::GetDataInt(Chart::Chart_Shop, ToInt(id), "Etc");
        oComplete->SetActive(bought >= limit);
        if (tLeftCnt) {
            tLeftCnt->SetText(Lan::Format("Str_LeftCount_Num", limit - bought));
        }
    }

    void OnClick_Purchase() override {
        if (!IsComplete()) {
            UiShopPackage::OnClick_Purchase();
        }
    }
    // The shop refreshes its cards after a purchase; this one stays where it is.
    void OnPurchase() override {}
    // The template names the card.
    void SetName() override {}
    bool IsComplete() const override { return oComplete->IsActiveSelf(); }

private:
    Handle<Node> oComplete;
    Handle<UiShopAd> uiShopAd;
    Handle<Label> tLeftCnt;
    Handle<Image> bg_value;
};
REGISTER_COMPONENT(UiEventShopElement);

// A shop of packages for one kind of event, with a free package a day for a video. Its template names the
// free package, its daily timer, the video and the kind of package it sells.
class EventShop : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        freePackage = ShopID{element.Int("freePackage")};
        timer = TimerType{element.Int("timer")};
        adType = AdType{element.Int("adType")};
        packageType = PackageType{element.Int("packageType")};
        uiElement_AD = node()->Find<UiEventShopElement>("uiElement_AD");
        uiElement = node()->Find<UiEventShopElement>("uiElement");
        listElements.emplace_back(uiElement);
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi();
        EventManager::Add_Event<UEventType::InAppCallBack>(this, [this](const ApiCallBack&) { UpdateUi(); });
    }

    void HideUI() override {
        UIPopUp::HideUI();
        EventManager::Remove_Event<UEventType::InAppCallBack>(this);
    }

    void UpdateUi() {
        uiElement_AD->SetAD(freePackage, timer, ServerManager::GetServerTime(), [this] { GetADReward(); });
        HideCells(listElements);
        size_t shown = 0;
        for (const ShopID id : ShopHelper::GetPackageTypes(packageType)) {
            ShowCell(listElements, shown++)->SetUi(id);
        }
        for (size_t i = 0; i < shown; ++i) {
            listElements[i]->node()->SetAsLastSibling();
        }
        for (size_t i = 0; i < shown; ++i) {
            if (listElements[i]->IsComplete()) {
                listElements[i]->node()->SetAsLastSibling();
            }
        }
    }

private:
    void GetADReward() {
        Page_Shop::ShowRewarded(adType, this, [this](bool watched) {
            if (!watched) {
                return;
            }
            API::ShopAD(freePackage, timer, ServerManager::GetServerTime(), CostData::info().IsNoAds(),
                        ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
        });
    }

    ShopID freePackage = ShopID::None;
    TimerType timer{};
    AdType adType{};
    PackageType packageType{};
    Handle<UiEventShopElement> uiElement_AD;
    Handle<UiEventShopElement> uiElement;
    std::vector<Handle<UiEventShopElement>> listElements;
};

// The packages of the events.
class Popup_EventShop : public EventShop {};
REGISTER_COMPONENT(Popup_EventShop);

// The packages of season growth.
class Popup_SeasonShop : public EventShop {};
REGISTER_COMPONENT(Popup_SeasonShop);

}  // namespace game
