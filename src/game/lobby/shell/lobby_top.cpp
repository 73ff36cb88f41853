/*
 * Keeps the lobby's top bar in step with the player's data and with the popup in front. LobbyTop
 * subscribes in OnCreate and draws everything once in OnBegin; after that each event redraws only
 * its own part. Amounts and visibility are handled apart: ServerDataSaved writes the numbers,
 * while CostMode picks which currencies are seen.
 */
#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/display/hero_display.h"
#include "game/display/reward_display.h"
#include "game/foundation/event_manager.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

// One currency of the top bar.
class UiLobbyCost : public Component {
public:
    void Load(const Element& element) override {
        text = node()->Find<Label>("amount");
        icon = node()->Find<Image>("icon");
        // A template that names no rewardType shows gold.
        rewardType = element.Enum("rewardType", RewardType::Gold);
    }
    // Only the icon is wanted from this reward, so its count of 0 has no meaning.
    void OnBegin() override { icon->SetSprite(RewardDisplay::GetIcon(Reward::GetReward(rewardType, 0))); }

    void SetText(const std::string& amount) { text->SetText(amount); }

    RewardType rewardType = RewardType::Gold;

private:
    Handle<Label> text;
    Handle<Image> icon;
};
REGISTER_COMPONENT(UiLobbyCost);

// The bar with the account's level and nickname, and the currencies that matter to the popup in front.
class LobbyTop : public Component {
public:
    void Load(const Element& element) override {
        expBar = node()->Find<Image>("expBar");
        portrait_ = node()->Find<Image>("portrait");
        tLv = node()->Find<Label>("tLv");
        tNickName = node()->Find<Label>("tNickName");
        _canvas = node()->Get<Canvas>();
        oBtnBuyDia = node()->Find("oBtnBuyDia");
        // The currencies are whatever the template holds; adding one there needs no change here.
        std::ranges::copy(node()->AllInChildren<UiLobbyCost>(), std::back_inserter(l_costs));
        Expose("OnClick_Option", [] { OpenPopup(PopUpState::Popup_OptionCategory); });
        Expose("OnClick_Nick", [] { OpenPopup(PopUpState::Popup_Account); });
        // Each currency leads to the same tab of the shop, whichever was tapped.
        Expose("OnClick_Cost", [] {
            EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Shop, Page_Shop::kEtcTab);
        });
    }

    void OnCreate() override {
        EventManager::Add_Event<UEventType::ServerDataSaved>(this, &LobbyTop::ServerDataSaved);
        EventManager::Add_Event<UEventType::EtcChanged>(this, &LobbyTop::EtcChanged);
        EventManager::Add_Event<UEventType::InventoryChanged>(this, &LobbyTop::ShowPortrait);
        EventManager::Add_Event<UEventType::ShowPopup>(this, &LobbyTop::ShowPopup);
    }

    void OnBegin() override {
        // A default TopBar holds the currencies for the plain scene, the same set that ShowPopup
        // falls back to when no popup is in front.
        CostMode(UIPopUp::TopBar().currencies);
        ServerDataSaved();
        EtcChanged();
        ShowPortrait();
    }

private:
    void CostMode(const std::vector<RewardType>& types) {
        for (const Handle<UiLobbyCost>& cost : l_costs) {
            // A currency is seen only if its type is in the list, so an empty list hides them all.
            cost->node()->SetActive(std::ranges::count(types, cost->rewardType) > 0);
        }
    }

    void ServerDataSaved() {
        const HeroData::AccountLv account = HeroData::info().GetAccountLvTuple();
        tLv->SetText(std::to_string(account.lv));
        // The casts keep the fraction: 30 of 120 fills the bar to 0.25.
        expBar->SetFill(static_cast<float>(account.exp) / static_cast<float>(account.need));
        for (const Handle<UiLobbyCost>& cost : l_costs) {
            // Hidden currencies are written too, so CostMode can reveal one later without fetching
            // its amount.
            cost->SetText(std::to_string(CostData::info().GetReward(cost->rewardType)));
        }
        // Checked again at each save, as the shop may open while the bar is on screen.
        oBtnBuyDia->SetActive(Lobby::IsOpen(PageType::Shop));
    }

    void EtcChanged() { tNickName->SetText(ServerManager::GetNickName()); }

    // The picture depends on the chosen hero and on the skin that hero wears, which is why a
    // change of inventory redraws it.
    void ShowPortrait() {
        const UnitType hero = PageManager::heroType();
        portrait_->SetSprite(
            HeroDisplay::GetHeroLobby(hero, LocalSaving::GetInventory().GetEquippedSkin(hero)));
    }

    // Each popup's template says what the bar shows while it is in front; the scene alone has the default.
    void ShowPopup() {
        // The front popup is null when the scene stands alone.
        const UIPopUp* front = PopUpManager::GetFrontPopup();
        const UIPopUp::TopBar bar = front ? front->topBar() : UIPopUp::TopBar();
        // Such a popup leaves the bar just as the one before it did: sorting, touch and currencies
        // all stay.
        if (bar.keep) {
            return;
        }
        // Set on each change and not only when true, so the bar drops back and takes taps again
        // once a popup without this setting is in front.
        _canvas->SetOverrideSorting(bar.over);
        // Over a popup it is only to be read: its buttons would lead away behind the popup's back.
        _canvas->SetPassThrough(bar.over);
        CostMode(bar.currencies);
    }

    Handle<Image> expBar;
    Handle<Image> portrait_;
    Handle<Label> tLv;
    Handle<Label> tNickName;
    Handle<Canvas> _canvas;
    Handle<Node> oBtnBuyDia;
    std::vector<Handle<UiLobbyCost>> l_costs;
};
REGISTER_COMPONENT(LobbyTop);

}  // namespace
}  // namespace game
