// Packages put before the player outside the shop: the gift after a first purchase, the timed offers, and
// the offer that has just begun.

#include "engine/scene/world.h"
#include "engine/ui/label.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/simple_effects.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/shop/ui_shop_package.h"
#include "game/player/cost_data.h"
#include "game/player/etc.h"
#include "game/player/hero_data.h"
#include "game/player/local_saving.h"
#include "game/player/reward_tables.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

// After any package bought from the store, one gift a day for three days.
class Popup_FirstBuy : public UIPopUp {
public:
    // The number of gifts already claimed, which is also the zero-based index of the next one.
    static int GetCnt() { return CostData::info().GetEtc(EtcType::FirstPurchase); }
    // A recorded purchase counts only when its id is still in the shop chart and its row has a
    // "pID". The id is checked first, so the row is read only when it exists.
    static bool IsPurchase() {
        return std::ranges::any_of(CostData::info().l_Shop, [](const CostData::Shop& bought) {
            return ChartManager::IsIDExist(Chart::Chart_Shop, bought.t) &&
                   !ChartManager::GetData(Chart::Chart_Shop, bought.t, "pID").empty();
        });
    }

    void Load(const Element& element) override {
        UIPopUp::Load(element);
        for (UiRewardElement* cell : node()->Find("days")->AllInChildren<UiRewardElement>()) {
            listElements.emplace_back(cell);
        }
        uiTimeFlow = node()->Get<UiTimeFlow>();
        tLeftTime = node()->Find<Label>("tLeftTime");
        oBtnShop = node()->Find("oBtnShop");
        // The day arrives from the scene as text and is zero-based, as it is compared with GetCnt.
        Expose("OnClick_Reward", Action([this](const std::string& day) { OnClick_Reward(RequireInt(day)); }));
        Expose("OnClick_ToShop", &Popup_FirstBuy::OnClick_ToShop);
    }

    // Gift i goes to cell i, and its day label sits under the cell's parent. English has its own
    // ordinals for the first three days; other languages, and any later day, use the numbered
    // text, where i = 1 reads as day 2.
    void OnCreate() override {
        HideCells(listElements);
        const std::vector<Reward> gifts = RewardTables::GetPackageRewards(ShopID::FirstBuy);
        static constexpr std::string_view kEnglish[] = {"1st", "2nd", "3rd"};
        for (size_t i = 0; i < gifts.size(); ++i) {
            UiRewardElement* cell = ShowCell(listElements, i);
            cell->SetReward(gifts[i]);
            const int day = static_cast<int>(i) + 1;
            Label* label = cell->node()->parent()->Find<Label>("tDay");
            label->SetText(Global::GetLanguage() == SystemLanguage::English && i < 3
                               ? std::string(kEnglish[i])
                               : Lan::Format("Str_DayCnt", day));
        }
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi();
    }
    // A claim changes the saved record, so the popup redraws from it while open.
    void OnRecordSaved() override { UpdateUi(); }

private:
    // The time left until the next gift may be taken. With no timer recorded there is no wait, and
    // a day that has already passed gives zero rather than a negative span.
    static TimeSpan Wait(DateTime now) {
        const CostData::Timer* last = CostData::info().GetTimer(TimerType::FirstBuy);
        return last ? std::max(last->GetLeftTimeToNextDay(now), TimeSpan::Zero()) : TimeSpan::Zero();
    }

    // Rebuilds the whole state from the record and the server's time, so it can run at any moment:
    // on showing, after a save, from the timer and after a claim.
    void UpdateUi() {
        const DateTime now = ServerManager::GetServerTime();
        oBtnShop->SetActive(!IsPurchase());
        const TimeSpan wait = Wait(now);
        tLeftTime->node()->parent()->SetActive(wait > TimeSpan::Zero());
        if (wait > TimeSpan::Zero()) {
            // The text is written once by hand so that it is right from the start. `again` runs
            // the full refresh, which works the wait out anew and so brings up the claim button
            // once nothing is left of it.
            const auto show = [this](TimeSpan left) { tLeftTime->SetText(UiTexts::GetLeftDate(left)); };
            show(wait);
            const auto again = [this] { UpdateUi(); };
            uiTimeFlow->SetTimer(this, wait, show, again, again);
        } else {
            // With no wait left, a countdown set by an earlier refresh must not go on running.
            uiTimeFlow->Dispose();
        }
        const int claimed = GetCnt();
        // With one gift claimed, cell 0 shows its effect, cell 1 gets the button once the wait is
        // over, and cell 2 has neither. The button does not depend on a purchase; OnClick_Reward
        // answers that case with a warning.
        for (size_t i = 0; i < listElements.size(); ++i) {
            Node* day = listElements[i]->node()->parent();
            day->Find("btnGet")->SetActive(std::cmp_equal(i, claimed) && wait <= TimeSpan::Zero());
            listElements[i]->ShowEf(std::cmp_less(i, claimed));
        }
        // The third claim raises the count to 3, which leaves nothing to give, so the popup closes
        // itself.
        if (claimed > 2) {
            HideUI();
        }
    }

    // The purchase is checked first, so a player without one is told why. A day that is not the
    // next in line is dropped silently, and a day that comes too early shows the time left. The
    // moment that passed the check is the one sent with the request.
    void OnClick_Reward(int idx) {
        if (!IsPurchase()) {
            ToastManager::SetText(Lan::Get("FirstBuy_Warning"));
            return;
        }
        if (idx != GetCnt()) {
            return;
        }
        const DateTime now = ServerManager::GetServerTime();
        if (const TimeSpan wait = Wait(now); wait > TimeSpan::Zero()) {
            ToastManager::SetText(UiTexts::GetLeftDate(wait));
            return;
        }
        API::FirstBuyPackage(now, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }

    void OnClick_ToShop() {
        HideUI();
        EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Shop);
    }

    std::vector<Handle<UiRewardElement>> listElements;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<Label> tLeftTime;
    Handle<Node> oBtnShop;
};
REGISTER_COMPONENT(Popup_FirstBuy);

// Every timed offer still running, newest first.
class Popup_HotDeal : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        trPackage = node()->Find("trPackage");
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        SetUi(ServerManager::GetServerTime());
    }
    void OnRecordSaved() override { SetUi(ServerManager::GetServerTime()); }

    // Cards are kept between refreshes. All are switched off first, then each running offer takes
    // back a card of its id or has a new one made.
    void SetUi(DateTime now) {
        const std::vector<Etc::LocalShop::Pack_Hour> offers =
            LocalSaving::GetEtc().GetPackHours(now, HeroData::info().GetAccountLv());
        for (const Handle<UiShopPackage>& card : listPackages) {
            card->SetActivate(false);
        }
        for (const Etc::LocalShop::Pack_Hour& offer : offers) {
            UiShopPackage* card = nullptr;
            for (const Handle<UiShopPackage>& made : listPackages) {
                // A card already switched on in this pass is taken, so two offers with the same id
                // get a card each.
                if (made->GetShopID() == offer.shopID && !made->IsActive()) {
                    card = made;
                    break;
                }
            }
            if (!card) {
                // An offer whose package names no card template is left out, since there is
                // nothing to instantiate.
                if (ShopHelper::GetPackTemplate(offer.shopID).empty()) {
                    continue;
                }
                card = ShopPopups::InstantiatePack(offer.shopID, trPackage);
                listPackages.emplace_back(card);
            }
            card->SetUi(offer.shopID);
            // Moving each card to the end in turn leaves the shown cards in the order of `offers`,
            // whatever order they were made in.
            card->SetAsLastSibling();
            card->SetActivate(true);
        }
    }

private:
    Handle<Node> trPackage;
    std::vector<Handle<UiShopPackage>> listPackages;
};
REGISTER_COMPONENT(Popup_HotDeal);

// An offer that has just begun. Closed on the game page, its box flies to the offers there.
class Popup_NewPackage : public PackageOfferScreen {
public:
    void Load(const Element& element) override {
        PackageOfferScreen::Load(element);
        trPack = node()->Find("trPack");
    }

    void SetUi(ShopID id) override {
        // Stored before the template check, so Shown and HideUI use the new id even when no card
        // is made.
        shopID = id;
        if (uiShopPackage) {
            uiShopPackage->node()->Destroy();
        }
        // Every offered package names its card; a row that names none shows no card rather than failing.
        if (ShopHelper::GetPackTemplate(shopID).empty()) {
            return;
        }
        uiShopPackage = ShopPopups::InstantiatePack(shopID, trPack);
        uiShopPackage->SetUi(shopID);
    }

    void ShowUI() override {
        PackageOfferScreen::ShowUI();
        // Removing first keeps a second showing without a close from registering the handler
        // twice. A successful purchase closes the popup, while a failed one leaves it open.
        EventManager::Remove_Event<UEventType::InAppCallBack>(this);
        EventManager::Add_Event<UEventType::InAppCallBack>(this, [this](const ApiCallBack& result) {
            if (result.success) {
                HideUI();
            }
        });
    }

    void HideUI() override {
        // Read before the base class hides the popup, so the box starts from where the popup
        // stood.
        const Vec2 from = GetTrScale()->position();
        PackageOfferScreen::HideUI();
        EventManager::Remove_Event<UEventType::InAppCallBack>(this);
        Node* widget = Page_Game::GetHotDeal();
        // The box flies only for a package in the chart with a limit above zero, and only when the
        // lobby's game page is up with its offers widget present. The id test comes before the row
        // is read, and the widget must exist because its position is the target.
        if (!ChartManager::IsIDExist(Chart::Chart_Shop, shopID) ||
            ChartManager::GetDataInt(Chart::Chart_Shop, shopID, "Pack_Limit") <= 0 ||
            World::SceneName() != SceneManager::kLobby || PageManager::pageType != PageType::Game ||
            !widget) {
            return;
        }
        // Placed in the lobby's own layer rather than under this popup, which has just been
        // hidden.
        auto* fly = Instantiate<Ef_Fly>("Ef_Fly", EfTr::GetTr(EfTrType::LobbyUI));
        fly->SetSprite("GameBox2");
        fly->SetTarget(from, widget->position());
    }

    ShopID Shown() const { return shopID; }

private:
    Handle<UiShopPackage> uiShopPackage;
    Handle<Node> trPack;
    ShopID shopID = ShopID::None;
};
REGISTER_COMPONENT(Popup_NewPackage);

}  // namespace game
