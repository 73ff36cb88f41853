#include "engine/animation/tween.h"
#include "engine/platform/preferences.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/collection/heroes/hero_screens.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/lobby_page.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby/small_popups.h"
#include "game/lobby/tuto_hand.h"
#include "game/player/brand_new.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/player/inventory.h"
#include "game/player/item_data.h"
#include "game/player/local_saving.h"
#include "game/player/quest_data.h"
#include "game/player/tutorial.h"
#include "services/services.h"

namespace game {
namespace {

// The button that leads towards the feature; None when no hand points at it.
TutoType AnchorOf(TutoType type) {
    using enum TutoType;
    switch (type) {
    case Inventory_Item:
    case Inventory_Tower:
    case Inventory_Pet:
    case Skin:
        return Inventory;
    case Lamp_Lobby:
    case Ability:
        return type;
    case HouseInfo_Equip:
        return Page_Camp;
    case Shop_Item_Key:
        return Shop;
    case Dungeon_Rank_4Way:
    case Dungeon_Rank_BossDeal:
    case Dungeon_Rank_AutoChess:
    case Dungeon_Rank_TopToBottom:
    case Dungeon_Medusa:
    case Dungeon_Penguin:
    case Dungeon_Heretic_1:
    case Dungeon_Heretic_2:
    case Dungeon_Heretic_3:
    case Dungeon_Heretic_4:
    case Dungeon_Gold_1:
    case Dungeon_Exp_1:
        return Dungeon;
    default:
        return None;
    }
}

// The page whose button is the anchor; none for other anchors.
std::optional<PageType> PageOf(TutoType anchor) {
    switch (anchor) {
    case TutoType::Inventory:
        return PageType::Inventory;
    case TutoType::Ability:
        return PageType::Ability;
    case TutoType::Page_Camp:
        return PageType::Camp;
    case TutoType::Shop:
        return PageType::Shop;
    default:
        return std::nullopt;
    }
}

// The screen that an announced feature opens; none where it opens no one screen.
std::optional<PopUpState> ScreenOf(TutoType feature) {
    switch (feature) {
    case TutoType::Lobby_Quest:
        return PopUpState::Popup_Quest;
    case TutoType::Lobby_Attendance:
        return PopUpState::Popup_DailyCheck;
    case TutoType::SeasonPass:
        return PopUpState::Popup_SeasonPass;
    case TutoType::BattlePass:
        return PopUpState::Popup_BattlePass;
    case TutoType::InviteFriend:
        return PopUpState::Popup_InviteFriend;
    case TutoType::Event:
        return PopUpState::Popup_Bingo;
    default:
        return std::nullopt;
    }
}

// This hand comes back at every start until an item has been taken out, so there must be a way to do that.
bool NeedsStorageHint() {
    return CostData::info().GetEtc(EtcType::Lamp) == 0 && !ItemData::info().l_lamp.empty() &&
           PopUpManager::IsAvailable(PopUpState::Popup_ItemStorage);
}

void FlyInFromTheMiddle(Node* button) {
    constexpr float kFlightSeconds = 1;
    button->SetPosition(button->FindInParents<Canvas>()->node()->position());
    Tween::LocalMove(button, {}, kFlightSeconds).SetEase(Ease::InBack);
}

// The steps that lead on from a hint: each screen, once shown, is looked up in the tables below, and a step
// that is due puts its hand on an anchor that it finds by name in that screen. A step's hand may lead on to
// another when it is tapped.

// Where a hand goes, found in the screen that has just shown; null where there is none.
using Place = std::function<Node*(Node& screen, TutoType due)>;

// A pointing hand and what a tap on it leads to.
struct Hand {
    // None: the tutorial that made the step due.
    TutoType type = TutoType::None;
    Place at;
    std::shared_ptr<const Hand> then;
    // Its anchor lies in a list, which scrolls to show it.
    bool reveal = false;
};

// The tutorial that a step is due for in the screen that has just shown; none when it is not due.
using Due = std::function<std::optional<TutoType>(Node& screen)>;

struct TutoStep {
    Due due;
    Hand hand;
    // The step is counted as seen, so that it comes only once.
    bool once = false;
    // The tutorial ends with this hand: what it leads to is the last step.
    bool ends = false;
};

bool HandOut(TutoType type) {
    return Ef_TouchHand::IsTutoActivated(type);
}

// Due while a hand of the tutorial is out.
Due While(TutoType type) {
    return [type](Node&) { return HandOut(type) ? std::optional(type) : std::nullopt; };
}

// Due for the first of `order` with a hand out, when that one is among `these`.
Due FirstOf(std::vector<TutoType> order, std::vector<TutoType> these) {
    return [order = std::move(order), these = std::move(these)](Node&) -> std::optional<TutoType> {
        const auto found = std::ranges::find_if(order, HandOut);
        if (found == order.end() || std::ranges::count(these, *found) == 0) {
            return std::nullopt;
        }
        return *found;
    };
}

// Due while a hand of the tutorial is out and the screen's tab set shows the tab, or shows another.
Due OnTab(TutoType type, std::string tabs, int tab, bool shown) {
    return [type, tabs = std::move(tabs), tab, shown](Node& screen) -> std::optional<TutoType> {
        const auto* set = tabs.empty() ? screen.TryGet<TabView>() : screen.TryFind<TabView>(tabs);
        if (!HandOut(type) || !set || (set->Current() == tab) != shown) {
            return std::nullopt;
        }
        return type;
    };
}

// Due the first time that the screen shows a hero got since: his card leads on to changing heroes.
std::optional<TutoType> NewHeroUnseen(Node&) {
    constexpr TutoType kStep = TutoType::Hero_Change;
    if (LocalSaving::GetBrandNew().l_newHero.empty() || LocalSaving::GetTutorial().IsTutoFinished(kStep)) {
        return std::nullopt;
    }
    return kStep;
}

// Due while a hand of the tutorial is out and the named node of the screen is shown.
Due WhileShownIn(TutoType type, std::string path) {
    return [type, path = std::move(path)](Node& screen) -> std::optional<TutoType> {
        const Node* found = screen.TryFind(path);
        return HandOut(type) && found && found->IsActive() ? std::optional(type) : std::nullopt;
    };
}

Place Named(std::string path) {
    return [path = std::move(path)](Node& screen, TutoType) { return screen.TryFind(path); };
}

// An anchor that a template has registered, wherever it is.
Place Registered(TutoType anchor) {
    return [anchor](Node&, TutoType) { return TrTuto::GetTr(anchor); };
}

// The anchor registered for the tutorial that is due.
Place ItsOwnAnchor() {
    return [](Node&, TutoType due) { return TrTuto::GetTr(due); };
}

// The button of a tab set.
Place TabButton(std::string tabs, int tab) {
    return [tabs = std::move(tabs), tab](Node& screen, TutoType) -> Node* {
        const auto* set = tabs.empty() ? screen.TryGet<TabView>() : screen.TryFind<TabView>(tabs);
        return set && tab < set->Count() ? set->Tab(tab) : nullptr;
    };
}

// The first card shown below the node whose new mark ("oNew") is up, in the order in which they are shown.
Node* FirstNewBelow(Node& root) {
    for (Node* child : root.children()) {
        if (!child->IsActive()) {
            continue;
        }
        for (const Node* mark : child->children()) {
            if (mark->name() == "oNew" && mark->IsActiveSelf()) {
                return child;
            }
        }
        if (Node* found = FirstNewBelow(*child)) {
            return found;
        }
    }
    return nullptr;
}

Place FirstNew(std::string list) {
    return [list = std::move(list)](Node& screen, TutoType) -> Node* {
        Node* found = list.empty() ? &screen : screen.TryFind(list);
        return found ? FirstNewBelow(*found) : nullptr;
    };
}

// The first of the slots in the row that has no lock up ("oLock"), or rather the part of it named `part`.
Place FirstUnlocked(std::string row, std::string part) {
    return [row = std::move(row), part = std::move(part)](Node& screen, TutoType) -> Node* {
        const Node* slots = screen.TryFind(row);
        if (!slots) {
            return nullptr;
        }
        for (const Node* slot : slots->children()) {
            const Node* lock = slot->TryFind("oLock");
            if (!lock || !lock->IsActiveSelf()) {
                return slot->TryFind(part);
            }
        }
        return nullptr;
    };
}

// The card of the first hero got since the hero list was last seen.
Node* NewHeroCard(Node& screen, TutoType) {
    const std::vector<UnitType>& got = LocalSaving::GetBrandNew().l_newHero;
    for (const UiHeroSelectElement* card : screen.AllInChildren<UiHeroSelectElement>()) {
        if (!got.empty() && card->heroType == got.front()) {
            return card->node();
        }
    }
    return nullptr;
}

// The skins' tutorial shows the first hero's first skin: the skin list turns to that hero, who is chosen, and
// then points at the skin's button.
Node* TheFirstHerosSkin(Node& screen, TutoType) {
    constexpr UnitType kFirstHero{101};
    constexpr int kFirstSkin = 10101;
    auto* skins = screen.TryGet<Popup_SkinSet>();
    if (!skins) {
        return nullptr;
    }
    if (skins->hero() != kFirstHero) {
        LocalSaving::GetInventory().EquipHero(kFirstHero);
        // Shown again, and then pointed at.
        skins->SetUi(kFirstHero);
        return nullptr;
    }
    for (const UiSkinElement* cell : skins->ShownCells()) {
        if (cell->skin() == kFirstSkin) {
            return cell->node()->TryFind("oBtnEquip");
        }
    }
    return nullptr;
}

// The i-th node of the row.
Place Nth(std::string row, size_t i) {
    return [row = std::move(row), i](Node& screen, TutoType) -> Node* {
        const Node* found = screen.TryFind(row);
        return found && i < found->children().size() ? found->children()[i] : nullptr;
    };
}

// Only while the screen is still shown: a change of scene, which closes it, ends its hands too.
Place WhileShown(Place place) {
    return [place = std::move(place)](Node& screen, TutoType due) {
        return screen.IsActive() ? place(screen, due) : nullptr;
    };
}

std::shared_ptr<const Hand> Then(Hand hand) {
    return std::make_shared<const Hand>(std::move(hand));
}

const std::vector<TutoType> kRankTutorials{
    TutoType::Dungeon_Rank_4Way,        TutoType::Dungeon_Rank_BossDeal, TutoType::Dungeon_Rank_AutoChess,
    TutoType::Dungeon_Rank_TopToBottom, TutoType::Dungeon_Medusa,        TutoType::Dungeon_Penguin};
const std::vector<TutoType> kSpecialTutorials{TutoType::Dungeon_Heretic_1, TutoType::Dungeon_Heretic_2,
                                              TutoType::Dungeon_Heretic_3, TutoType::Dungeon_Heretic_4,
                                              TutoType::Dungeon_Gold_1,    TutoType::Dungeon_Exp_1};

// Of the dungeons' tutorials, the first in this order is followed.
std::vector<TutoType> DungeonOrder() {
    std::vector<TutoType> order{TutoType::Dungeon_Tuto};
    order.insert(order.end(), kRankTutorials.begin(), kRankTutorials.end());
    order.insert(order.end(), kSpecialTutorials.begin(), kSpecialTutorials.end());
    return order;
}

// A hand on the tab of the dungeon's kind, and then on the dungeon's card.
Hand TabThenCard(TutoType tab) {
    return {.at = Registered(tab), .then = Then({.at = WhileShown(ItsOwnAnchor()), .reveal = true})};
}

// A hand on the tab unless it is shown already, and then on the first new card of its list.
std::vector<TutoStep> TabThenNewCard(TutoType type, const std::string& tabs, int tab, const std::string& list,
                                     TutoType card) {
    return {{.due = OnTab(type, tabs, tab, true), .hand = {.type = card, .at = FirstNew(list)}},
            {.due = OnTab(type, tabs, tab, false),
             .hand = {.at = TabButton(tabs, tab), .then = Then({.type = card, .at = FirstNew(list)})}}};
}

const std::map<PopUpState, std::vector<TutoStep>>& PopupSteps() {
    using enum TutoType;
    static const std::map<PopUpState, std::vector<TutoStep>> steps{
        {PopUpState::Popup_ItemInfo,
         {{.due = While(ItemInfo_Equip),
           .hand = {.at = Named("oBtn/btnEquip"),
                    .then = Then({.type = PlayGame, .at = Registered(Game)})}}}},
        {PopUpState::Popup_TowerInfo,
         {{.due = While(TowerInfo_Equip), .hand = {.at = Named("oBtn/btnEquip")}}}},
        {PopUpState::Popup_TowerSelect, {{.due = While(TowerInfo_Equip), .hand = {.at = Nth("slots", 2)}}}},
        {PopUpState::Popup_PetInfo, {{.due = While(PetInfo_Equip), .hand = {.at = Named("oBtnEquip")}}}},
        {PopUpState::Popup_HouseInfo, {{.due = While(HouseInfo_Equip), .hand = {.at = Named("oBtnEquip")}}}},
        {PopUpState::Popup_HeroSelect, {{.due = NewHeroUnseen, .hand = {.at = NewHeroCard}, .once = true}}},
        {PopUpState::Popup_HeroInfo, {{.due = While(Hero_Change), .hand = {.at = Named("oBtSet")}}}},
        {PopUpState::Popup_AbilityInfo,
         {{.due = While(Ability), .hand = {.at = Named("oBtnLearn")}, .ends = true}}},
        {PopUpState::Popup_ItemStorage,
         {{.due = While(Lamp_Lobby), .hand = {.type = Lamp_Get, .at = Registered(Lamp_Get)}}}},
        {PopUpState::Popup_InviteFriend,
         {{.due = While(InviteFriend), .hand = {.at = Named("trInvite/invite")}}}},
        {PopUpState::Popup_Dungeon,
         {{.due = FirstOf(DungeonOrder(), {Dungeon_Tuto}), .hand = {.at = ItsOwnAnchor()}},
          {.due = FirstOf(DungeonOrder(), kRankTutorials), .hand = TabThenCard(Dungeon_Rank)},
          {.due = FirstOf(DungeonOrder(), kSpecialTutorials), .hand = TabThenCard(Dungeon_Special)}}},
    };
    return steps;
}

const std::map<PageType, std::vector<TutoStep>>& PageSteps() {
    using enum TutoType;
    static const std::map<PageType, std::vector<TutoStep>> steps = [] {
        std::map<PageType, std::vector<TutoStep>> made{
            // The way to the next battle is shown only while no other hint is out: one hand at a time.
            {PageType::Game,
             {{.due = [](Node&) -> std::optional<TutoType> {
                   return HandOut(PlayGame) && !Ef_TouchHand::IsAnyHandOut() ? std::optional(Dungeon_Tuto)
                                                                             : std::nullopt;
               },
               .hand = {.at = Registered(Dungeon)}}}},
            {PageType::Camp, TabThenNewCard(HouseInfo_Equip, "lists", 1, "consumables", HouseInfo_Equip)},
        };
        // The Gear page's tabs, each with the tutorial that leads to it and the one of its new cards.
        const struct {
            TutoType tab;
            std::string body;
            TutoType card;
        } gear[] = {{Inventory_Item, "itemTab", ItemInfo_Equip},
                    {Inventory_Tower, "towerTab", TowerInfo_Equip},
                    {Inventory_Pet, "petTab", PetInfo_Equip}};
        std::vector<TutoStep>& inventory = made[PageType::Inventory];
        for (int tab = 0; tab < std::ssize(gear); ++tab) {
            std::ranges::move(TabThenNewCard(gear[tab].tab, "", tab, gear[tab].body, gear[tab].card),
                              std::back_inserter(inventory));
        }
        inventory.push_back({.due = WhileShownIn(Skin, "oBtnSkin"), .hand = {.at = Named("oBtnSkin")}});
        return made;
    }();
    return steps;
}

// Views by their names.
const std::map<std::string, std::vector<TutoStep>, std::less<>>& ViewSteps() {
    using enum TutoType;
    static const std::map<std::string, std::vector<TutoStep>, std::less<>> steps{
        {"Popup_SkinSet", {{.due = While(Skin), .hand = {.at = TheFirstHerosSkin}}}},
        // The ability board: the node beside its start.
        {"growth", {{.due = While(Ability), .hand = {.at = Named("Ability (143)")}}}},
        // The shop's boxes: a single item box.
        {"boxes", {{.due = While(Shop_Item_Key), .hand = {.at = Named("boxItem/_btn_1")}}}},
        // The camp's slots, which offer to take a house: the first free ornament slot.
        {"camp",
         {{.due = While(HouseInfo_Equip), .hand = {.at = FirstUnlocked("consumableSlots", "oSetBtn")}}}},
    };
    return steps;
}

void Point(const Tracked* owner, const Hand& hand, Node& screen, TutoType due) {
    Node* anchor = hand.at(screen, due);
    const TutoType type = hand.type == TutoType::None ? due : hand.type;
    Ef_TouchHand* shown = Lobby::ShowTutoHand(anchor, type);
    if (!shown) {
        return;
    }
    if (hand.reveal) {
        if (auto* list = anchor->FindInParents<ScrollView>()) {
            list->ScrollToShow(anchor->Get<Widget>());
        }
    }
    if (hand.then) {
        shown->AddTutoCallBack(owner, [owner, next = hand.then, at = Handle<Node>(&screen), due] {
            if (Node* still = at.Get()) {
                Point(owner, *next, *still, due);
            }
        });
    }
}

void TakeSteps(const Tracked* owner, const std::vector<TutoStep>& steps, Node& screen) {
    for (const TutoStep& step : steps) {
        if (const std::optional<TutoType> due = step.due(screen)) {
            if (step.once) {
                LocalSaving::GetTutorial().DoTuto(*due);
            }
            Point(owner, step.hand, screen, *due);
            if (step.ends) {
                Ef_TouchHand::EndTuto(*due);
            }
        }
    }
}

}  // namespace

void Lobby::FollowTutorials() {
    EventManager::Add_Event<UEventType::ShowPopup>(this, [this](PopUpState state, bool shown) {
        const auto steps = PopupSteps().find(state);
        if (shown && steps != PopupSteps().end()) {
            if (UIPopUp* popup = PopUpManager::GetPopup(state)) {
                TakeSteps(this, steps->second, *popup->node());
            }
        }
    });
    EventManager::Add_Event<UEventType::PageChanged>(this, [this](PageType page) {
        const auto steps = PageSteps().find(page);
        if (steps != PageSteps().end()) {
            if (LobbyPage* shown = PageManager::Page(page)) {
                TakeSteps(this, steps->second, *shown->node());
            }
        }
    });
    EventManager::Add_Event<UEventType::ViewShown>(this, [this](Node& view) {
        const auto steps = ViewSteps().find(view.name());
        if (steps != ViewSteps().end()) {
            TakeSteps(this, steps->second, view);
        }
    });
}

void Lobby::CheckTuto() {
    if (SceneManager::scenePrevious() != SceneType::InGame) {
        if (NeedsStorageHint()) {
            Tutorial(TutoType::Lamp_Lobby);
        }
        return;
    }

    constexpr std::array kReviewAfterGames{5, 15};
    const int games = QuestData::info().p;
    Tutorial(Unlocks::OpenedByGames(games));
    if (std::ranges::count(kReviewAfterGames, games) > 0) {
        CheckReview();
    }

    const TutoType opened = Unlocks::OpenedByLv(HeroData::info().GetAccountLv());
    if (opened != TutoType::None && !LocalSaving::GetTutorial().IsTutoFinished(opened)) {
        LocalSaving::GetTutorial().DoTuto(opened);
        Tutorial(opened);
    }
}

void Lobby::Tutorial(TutoType type) {
    switch (type) {
    case TutoType::Lobby_Quest:
        return Announce(type, Page_Game::GetBtnQuest());
    case TutoType::Lobby_Attendance:
        return Announce(type, Page_Game::GetBtnAttendance());
    case TutoType::SeasonPass:
        return Announce(type, nullptr);
    case TutoType::BattlePass:
        return Announce(type, Page_Game::GetBtnPass());
    case TutoType::InviteFriend:
        return Announce(type, Page_Game::GetFriendBtn());
    case TutoType::Event:
        return Announce(type, Page_Game::GetBtnEv());
    default:
        ShowHint(type);
    }
}

void Lobby::ShowHint(TutoType type) {
    const TutoType anchor = AnchorOf(type);
    if (anchor == TutoType::None || !TrTuto::GetTr(anchor)) {
        return;
    }
    // A hand must not lead to a page that is not built yet.
    if (const std::optional<PageType> page = PageOf(anchor); page && !PageManager::HasContent(*page)) {
        return;
    }
    // The standing hint towards the next battle makes way, and comes back with the game page.
    Ef_TouchHand::TakeBack(TutoType::Dungeon_Tuto);
    ShowTutoHand(TrTuto::GetTr(anchor), type);
}

void Lobby::Announce(TutoType type, Node* button) {
    // A feature whose screen is not built yet is not announced as open.
    if (const std::optional<PopUpState> screen = ScreenOf(type);
        screen && !PopUpManager::IsAvailable(*screen)) {
        return;
    }
    auto* notice = PopUpManager::Show<Popup_ContentsOpen>()->SetUi({type});
    if (button) {
        notice->AddCallBack(button, [button] { FlyInFromTheMiddle(button); });
    }
}

void Lobby::CheckReview() {
    constexpr std::string_view kAsked = "OneStore_Review";
    if (Global::installerStore == InstallerStore::GooglePlay) {
        services::Services::Get().review->Request(this, [](bool ready) {
            if (ready) {
                services::Services::Get().review->Launch();
            }
        });
    } else if (Global::installerStore == InstallerStore::OneStore && !Preferences::HasKey(kAsked)) {
        Preferences::SetInt(kAsked, 1);
        Popup_Common::Show(Lan::Get("Str_RequestReview"))->AddCallBack(this, [] {
            services::Services::Get().links.Open(Constant::PATH_GOOGLE());
        });
    }
}

}  // namespace game
