#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/reward.h"
#include "game/heroes/hero_helper.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

// One currency of the top bar.
class UiLobbyCost : public Component {
public:
    void Load(const Element& element) override {
        text = node()->Find<Label>("amount");
        icon = node()->Find<Image>("icon");
        rewardType = element.Enum("rewardType", RewardType::Gold);
    }
    void OnBegin() override { icon->SetSprite(Reward::GetReward(rewardType, 0).GetIcon()); }

    void SetText(const std::string& amount) { text->SetText(amount); }

    RewardType rewardType = RewardType::Gold;

private:
    Handle<Label> text;
    Handle<Image> icon;
};
REGISTER_COMPONENT(UiLobbyCost);

// What the top bar shows while a popup is in front.
struct BarMode {
    bool isOverPopup = false;
    std::vector<RewardType> currencies{RewardType::Gold, RewardType::Dia};
};

// None for the small popups that leave the bar as it is.
std::optional<BarMode> ModeFor(PopUpState front) {
    using enum PopUpState;
    using enum RewardType;
    switch (front) {
    case Popup_Network:
    case Popup_Common:
    case Popup_RewardInfo:
    case Popup_ItemPreview:
        return std::nullopt;
    case Popup_ItemInfo:
    case Popup_AbilitySelect:
    case Popup_AbilityChange:
        return BarMode{true, {Cube_Select, Cube_Random}};
    case Popup_AbilityInfo:
    case Popup_SeasonAbility:
    case Popup_SeasonAbilityInfo:
    case Popup_GuildCreate:
    case Popup_SeasonPass:
    case Popup_SPassBuyScore:
        return BarMode{true, {Gold, Dia}};
    case Popup_RelicsAbilitySelect:
        return BarMode{true, {Relics_Cube_Select}};
    case Popup_RelicsAbilityChange:
        return BarMode{true, {Relics_Cube_Random}};
    case Popup_PetAbilitySelect:
        return BarMode{true, {Pet_Cube_Select}};
    case Popup_PetAbilityChange:
        return BarMode{true, {Pet_Cube_Random}};
    case Popup_PetInfo:
        return BarMode{false, {Gold, Pet_Cube_Select, Pet_Cube_Random}};
    case Popup_RelicsInfo:
        return BarMode{false, {Gold, Relics_Cube_Select, Relics_Cube_Random}};
    case Popup_GuildLobby:
    case Popup_GuildJoin:
    case Popup_GuildMain:
    case Popup_GuildShop:
    case Popup_GuildRename:
        return BarMode{true, {GuildPoint, GuildShopCoin}};
    default:
        return BarMode{};
    }
}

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
        std::ranges::copy(node()->AllInChildren<UiLobbyCost>(), std::back_inserter(l_costs));
        Expose("OnClick_Option", [] { OpenPopup(PopUpState::Popup_OptionCategory); });
        Expose("OnClick_Nick", [] { OpenPopup(PopUpState::Popup_Account); });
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
        CostMode(BarMode().currencies);
        ServerDataSaved();
        EtcChanged();
        ShowPortrait();
    }

private:
    void CostMode(const std::vector<RewardType>& types) {
        for (const Handle<UiLobbyCost>& cost : l_costs) {
            cost->node()->SetActive(std::ranges::count(types, cost->rewardType) > 0);
        }
    }

    void ServerDataSaved() {
        const HeroData::AccountLv account = HeroData::info().GetAccountLvTuple();
        tLv->SetText(std::to_string(account.lv));
        expBar->SetFill(static_cast<float>(account.exp) / static_cast<float>(account.need));
        for (const Handle<UiLobbyCost>& cost : l_costs) {
            cost->SetText(std::to_string(CostData::info().GetReward(cost->rewardType)));
        }
        oBtnBuyDia->SetActive(Lobby::IsOpen(PageType::Shop));
    }

    void EtcChanged() { tNickName->SetText(ServerManager::GetNickName()); }

    void ShowPortrait() {
        const UnitType hero = PageManager::heroType();
        portrait_->SetSprite(
            HeroHelper::GetHeroLobby(hero, LocalSaving::GetInventory().GetEquippedSkin(hero)));
    }

    void ShowPopup() {
        const UIPopUp* front = PopUpManager::GetFrontPopup();
        if (const std::optional<BarMode> mode = ModeFor(front ? front->state() : PopUpState::None)) {
            _canvas->SetOverrideSorting(mode->isOverPopup);
            // Over a popup it is only to be read: its buttons would lead away behind the popup's back.
            _canvas->SetPassThrough(mode->isOverPopup);
            CostMode(mode->currencies);
        }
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
