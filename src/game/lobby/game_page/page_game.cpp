/*
 * Fills the lobby's middle page and leads from it to the other screens. UpdateUi reads the
 * player's record and sets the storage, the buttons, the hero, the pets and the camp; it runs when
 * the page is shown and again after each save, so it must bear being repeated. Requests from
 * elsewhere arrive through ShowPage, which refreshes the page before Open looks up the popup in a
 * table. A handle to the current page serves the static lookups.
 */
#include "game/lobby/game_page/page_game.h"

#include "engine/animation/animator.h"
#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/display/hero_display.h"
#include "game/display/house_display.h"
#include "game/display/pet_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/red_dots.h"
#include "game/lobby/game_page/ui_guide_quest.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/brand_new.h"
#include "game/player/house_rules.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"

namespace game {
namespace {

// Set in OnCreate and tested at each use, so that the static lookups return null while there is no
// page.
Handle<Page_Game> current;

struct Destination {
    PopUpState popup;
    // Empty where the popup opens without a tab being chosen.
    std::optional<int> tab;
};

// The one place that ties a code to its screen, for both Open and CanOpen. A code without a row
// opens nothing. Both rank codes share a tab.
const std::map<GameSort, Destination> kDestinations{
    {GameSort::NormalStage, {PopUpState::Popup_Dungeon, 0}},
    {GameSort::SpecialDungeon, {PopUpState::Popup_Dungeon, 1}},
    {GameSort::RankDungeon, {PopUpState::Popup_Dungeon, 2}},
    {GameSort::NewRankDungeon, {PopUpState::Popup_Dungeon, 2}},
    {GameSort::MultiDungeon, {PopUpState::Popup_Dungeon, 3}},
    {GameSort::ItemStorage, {PopUpState::Popup_ItemStorage}},
    {GameSort::HeroSelect, {PopUpState::Popup_HeroSelect}},
    {GameSort::Quest, {PopUpState::Popup_Quest}},
    {GameSort::SeasonPass, {PopUpState::Popup_SeasonPass}},
    {GameSort::GoblinShop, {PopUpState::Popup_GoblinShop}},
    {GameSort::HeroPass, {PopUpState::Popup_HeroPass}},
    {GameSort::Account, {PopUpState::Popup_Account}},
    {GameSort::EventPass, {PopUpState::Popup_BattlePass, 2}},
};

// The images named "<name>1", "<name>2" and so on.
std::vector<Handle<Image>> FindSlots(const Node* page, std::string_view name) {
    std::vector<Handle<Image>> slots;
    // The size of the list gives the next number: an empty list looks for "pet1", a list of one
    // for "pet2". The search ends at the first gap, so the images must be numbered without one.
    while (auto* slot = page->TryFind<Image>(fmt::format("{}{}", name, slots.size() + 1))) {
        slots.emplace_back(slot);
    }
    return slots;
}

}  // namespace

REGISTER_COMPONENT(Page_Game);

Page_Game* Page_Game::instance() {
    return current ? &*current : nullptr;
}

Node* Page_Game::FindButton(std::string_view name) {
    return current ? current->node()->Find(name) : nullptr;
}

bool Page_Game::CanOpen(GameSort sort) {
    // A code without a destination counts as one that can be opened. That test also has to come
    // first, because at() throws on a missing key.
    return !kDestinations.contains(sort) || PopUpManager::IsAvailable(kDestinations.at(sort).popup);
}

void Page_Game::Load(const Element& element) {
    LobbyPage::Load(element);
    _scrollRect = node()->Find<ScrollView>("camp");
    _animator_storage = node()->Find<Animator>("oBtnStorage");
    _uiGuideQuest = node()->Find<UiGuideQuest>("guideQuest");
    heroIcon = node()->Find<Image>("heroIcon");
    l_pets = FindSlots(node(), "pet");
    l_housing = FindSlots(node(), "house");
    // Every child is a possible background, and ShowCamp picks one by its node name.
    std::ranges::copy(node()->Find("backgrounds")->children(), std::back_inserter(l_bg));
    oExp2x = node()->Find("oExp2x");
    tExp2x = node()->Find<Label>("tExp2x");

    Expose("OnClick_Hero", &Page_Game::OnClick_Hero);
    Expose("OnClick_DailyDungeon", &Page_Game::OnClick_DailyDungeon);
    Expose("OnClick_Guild", &Page_Game::OnClick_Guild);
    // Leads to a tab of the shop page, so it raises the page button's event instead of opening a
    // popup.
    Expose("OnClick_NoAds", [] {
        EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Shop, Page_Shop::kEtcTab);
    });
}

void Page_Game::OnCreate() {
    current = this;
}

void Page_Game::ShowPage(const PageRequest& request) {
    constexpr float kCentringSeconds = 0.2f;
    LobbyPage::ShowPage(request);
    UpdateUi();
    // A request whose sort has no destination just shows the page.
    Open(GameSort{request.sort}, request.hero);
    // Half the largest offset is the middle of the camp. exchange returns the old flag, so the
    // first showing jumps there in 0 seconds and later ones glide for 0.2.
    _scrollRect->ScrollTo(_scrollRect->MaxOffset() / 2,
                          std::exchange(wasShown_, true) ? kCentringSeconds : 0);
}

void Page_Game::Open(GameSort target, std::optional<UnitType> hero) {
    if (!kDestinations.contains(target)) {
        return;
    }
    const auto [state, tab] = kDestinations.at(target);
    UIPopUp* popup = OpenPopup(state);
    // The steps below need the popup, so they are skipped when none was opened.
    if (!popup) {
        return;
    }
    if (tab) {
        popup->ShowTab(*tab);
    }
    // The hero only matters for the hero passes; with any other screen it is ignored.
    if (state == PopUpState::Popup_HeroPass && hero) {
        popup->node()->Get<HeroPassScreen>()->OnClick_Hero(*hero);
    } else if (state == PopUpState::Popup_HeroSelect) {
        // The hero chosen there decides the icon, the pets and the camp of this page, so the page
        // is filled again.
        popup->AddCallBack(this, [this] { UpdateUi(); });
    }
}

void Page_Game::UpdateUi() {
    // Read once, so that the buttons and the double experience are judged by the same moment.
    const DateTime now = ServerManager::GetServerTime();
    ShowStorage();
    RedDots::SetTicker(TickerType::Hero_LvUp,
                       std::ranges::any_of(HeroData::info().l_h, &HeroData::Hero::IsAbleToLvUp));
    RedDots::SetTicker(TickerType::NewHero, LocalSaving::GetBrandNew().IsHeroNew());
    ShowButtons(now);
    _uiGuideQuest->UpdateUi();

    const UnitType hero = PageManager::heroType();
    heroIcon->SetSprite(HeroDisplay::GetHeroLobby(hero, LocalSaving::GetInventory().GetEquippedSkin(hero)));
    ShowPets(hero);
    ShowCamp(hero);

    oExp2x->SetActive(CostData::info().IsExp2x(now));
    // The time left is only written while the bonus runs.
    if (oExp2x->IsActiveSelf()) {
        tExp2x->SetText(UiTexts::GetLeftDateShort(CostData::info().GetExp2xLeftTime(now)));
    }
}

void Page_Game::ShowStorage() {
    // One test drives the button, its animation and its red dot, which therefore agree.
    const bool holdsItems = !ItemData::info().l_lamp.empty();
    _animator_storage->node()->SetActive(holdsItems);
    _animator_storage->Play(holdsItems ? "Storage_Item_1" : "Storage_Empty");
    RedDots::SetTicker(TickerType::Storage, holdsItems);
}

void Page_Game::ShowButtons(DateTime now) {
    constexpr int kGamesWithoutOffer = 2;
    constexpr TimeSpan kNewbiePeriod = TimeSpan::FromDays(7);
    const ServerData& record = ServerManager::Get();
    // Buttons are found by node name, so renaming one in the template means renaming it here.
    const auto show = [this](std::string_view button, bool shown) { node()->Find(button)->SetActive(shown); };

    // With the constant at 2, a p of 2 still hides the offer and a p of 3 shows it.
    show("oNoAds", record.quest.p > kGamesWithoutOffer && !record.cost.IsNoAds());
    show("oBtnQuest", Lobby::IsOpen(TutoType::Lobby_Quest));
    show("oBtnAttendance", Lobby::IsOpen(TutoType::Lobby_Attendance));
    show("oBtnEvent", Lobby::IsOpen(TutoType::Event));
    show("oSeasonPass", Lobby::IsOpen(TutoType::SeasonPass));
    show("oBattlePass", Lobby::IsOpen(TutoType::BattlePass));
    show("oInviteFriend", Lobby::IsOpen(TutoType::InviteFriend));
    // Shown for a count of 0 to 2 and gone at 3, when all gifts are fetched. The red dot for the
    // gift uses the same constant.
    show("oBtnFirstPurchase", Lobby::IsOpen(TutoType::First_Purchase) &&
                                  record.cost.GetEtc(EtcType::FirstPurchase) < kFirstPurchaseGifts);
    show("oGoblinShop", Lobby::IsOpen(TutoType::Skin));
    show("oBtnGuild", Lobby::IsLvOpen(TutoType::Guild));
    // The limit is included: at exactly seven days the button is still there.
    show("oAdReward", Lobby::IsOpen(TutoType::AdReward) && record.GetTimeFromJoin(now) <= kNewbiePeriod);
    show("oDailyDungeon", Lobby::IsLvOpen(TutoType::DailyDungeon));
    show("oEvent2M", Lobby::IsOpen(TutoType::Lobby_Quest));
}

void Page_Game::ShowPets(UnitType hero) {
    const Inventory::Slots ids = LocalSaving::GetInventory().GetEquipPets(hero);
    // Runs over the images, not the pets. Images beyond the equipped pets are switched off, and
    // pets beyond the images are not shown.
    for (size_t i = 0; i < l_pets.size(); ++i) {
        const PetData::Pet* pet = i < ids.size() ? PetData::info().GetPet(ids[i]) : nullptr;
        l_pets[i]->SetEnabled(pet != nullptr);
        l_pets[i]->SetSprite(pet ? PetDisplay::GetLobbyIcon(pet->t) : "");
    }
}

void Page_Game::ShowCamp(UnitType hero) {
    const Inventory::Slots ids = LocalSaving::GetInventory().GetEquipHouse(hero);
    for (size_t i = 0; i < l_housing.size(); ++i) {
        // Null both for a slot without an id and for an id that the record does not hold; either
        // way the image is switched off.
        const HouseData::House* house = i < ids.size() ? HouseData::info().GetHouse(ids[i]) : nullptr;
        l_housing[i]->SetEnabled(house != nullptr);
        l_housing[i]->SetSprite(house ? HouseDisplay::GetLobbyIcon(house->t) : "");
    }
    // The equipped houses determine a background id, whose "Etc" entry in the chart is the name of
    // a node. If no child bears that name, all backgrounds are hidden.
    const std::string chosen =
        ChartManager::GetData(Chart::Chart_Housing, HouseRules::GetEquipBG(ids), "Etc");
    for (const Handle<Node>& background : l_bg) {
        background->SetActive(background->name() == chosen);
    }
}

void Page_Game::OnClick_Hero() {
    Open(GameSort::HeroSelect, {});
}

void Page_Game::OnClick_DailyDungeon() {
    // The configuration can close the feature while its button stays, so the tap answers with a
    // message.
    if (AssetManager::GetConfig().b_dailydungeon) {
        OpenPopup(PopUpState::Popup_DungeonDaily);
    } else {
        ToastManager::SetText(Lan::Get("Str_Fixing"));
    }
}

void Page_Game::OnClick_Guild() {
    if (!AssetManager::GetConfig().b_guild) {
        ToastManager::SetText(Lan::Get("Title_Server"));
        return;
    }
    // Switched on before the request and off as the first step of the reply, before either popup
    // opens. The reply captures nothing, so it does not touch the page's fields.
    PopUpManager::Network(true);
    ServerManager::instance().GuildInfo(this, [](bool isMember) {
        PopUpManager::Network(false);
        OpenPopup(isMember ? PopUpState::Popup_GuildMain : PopUpState::Popup_GuildJoin);
    });
}

}  // namespace game
