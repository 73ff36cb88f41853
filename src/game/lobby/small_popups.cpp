/*
 * Holds small lobby popups: the list of currencies held, the short cuts to what is new, the notice
 * of opened features and the picker for heroes or towers. Those that show a list share one
 * pattern: Load finds a single cell in the scene, and each filling hides the old cells and then
 * asks ShowCell for indexes from 0 upwards. Data flows one way, from the player's records or the
 * caller's list into the cells, and a pick comes back through the caller's callback.
 */
#include "game/lobby/small_popups.h"

#include "engine/scene/element.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/hero_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/game_page/page_game.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/cost_data.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

// Both members are views that own no text. The table below fills them from string literals, which
// live as long as the program; a view of a temporary string would dangle.
struct Feature {
    std::string_view nameKey;
    std::string_view icon;
};

const std::map<TutoType, Feature> kFeatures{
    {TutoType::Lobby_Quest, {"Str_Quest", "Bt_NoobQuest2"}},
    {TutoType::Lobby_Attendance, {"Str_Attend", "Icon_DailyCheck"}},
    {TutoType::First_Purchase, {"Str_FirstBuyReward", "Icon_FirstBuyReward"}},
    {TutoType::SeasonPass, {"Str_SeasonPass", "Pass_Image_2"}},
    {TutoType::BattlePass, {"Str_BattlePass", "Icon_E2"}},
    {TutoType::InviteFriend, {"Str_InviteFriend", "Icon_Lobby_InviteFriend"}},
    {TutoType::Event, {"Str_Event", "Icon_E3"}},
};

// Builds the list in the order in which it is shown. An amount of zero is listed too, so there are
// 25 entries, the first two and the 23 of the loop, or 27 while a Bingo or Board event is on.
std::vector<Reward> HeldCurrencies() {
    using enum RewardType;
    const CostData& wallet = CostData::info();
    // Tickets and Sotang are read for a given moment, unlike the other amounts. Both use this one
    // reading of the server's clock, so they agree with each other.
    const DateTime now = ServerManager::GetServerTime();
    std::vector<Reward> held{Reward::GetReward(Ticket, wallet.GetTicket(now)),
                             Reward::GetReward(Sotang, wallet.GetSotang(now))};
    for (const RewardType type : {Gold,
                                  Dia,
                                  ItemKeyA,
                                  TowerKeyA,
                                  PetKeyA,
                                  Cube_Select,
                                  Cube_Select_Piece,
                                  Cube_Random,
                                  Cube_Random_Piece,
                                  InviteFriend,
                                  Relics_Cube_Select,
                                  Relics_Cube_Random,
                                  Relics_Cube_Select_Piece,
                                  Relics_Cube_Random_Piece,
                                  Pet_Cube_Select,
                                  Pet_Cube_Random,
                                  Pet_Cube_Select_Piece,
                                  Pet_Cube_Random_Piece,
                                  ItemLvUp,
                                  ItemAbilityHeritage,
                                  GuildPoint,
                                  GuildShopCoin,
                                  Event200}) {
        held.push_back(Reward::GetReward(type, wallet.GetReward(type)));
    }

    const QuestData& quest = QuestData::info();
    // The event's own currencies are kept in QuestData, not in the wallet, and are added just for
    // the kind of event that is on.
    if (QuestHelper::eType == QuestHelper::EventType::Bingo) {
        held.push_back(Reward::GetReward(BingoTicket, quest.bingo13.ticket));
        held.push_back(Reward::GetReward(BingoFlower, quest.bingo13.seed));
    } else if (QuestHelper::eType == QuestHelper::EventType::Board) {
        held.push_back(Reward::GetReward(BoardDice, quest.board13.d));
        held.push_back(Reward::GetReward(BoardStar, quest.board13.s));
    }
    return held;
}

// Every currency, with the amount held.
class Popup_Cost : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        listElements = {node()->Find<UiRewardElement>("cell")};
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        // The amounts are read again at each opening. Hiding the cells first matters when the list
        // has become shorter, say from 27 to 25 after an event: the last two cells would otherwise
        // still show the old currencies.
        HideCells(listElements);
        size_t index = 0;
        for (const Reward& currency : HeldCurrencies()) {
            UiRewardElement* cell = ShowCell(listElements, index++);
            cell->SetReward(currency);
            // Set after SetReward, so that nothing written by that call can replace the shortened
            // amount.
            cell->SetText(UiTexts::SimplifyNumber(currency.count));
        }
    }

private:
    std::vector<Handle<UiRewardElement>> listElements;
};
REGISTER_COMPONENT(Popup_Cost);

// What is new in this version, with short cuts to it. They open over the notice, which stays.
class Popup_UpdateNew : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        // GoTo forces the change, so this short cut reaches its tab even when the Game page is
        // already on show behind the popup.
        Expose("OnClick_StartGame",
               [] { PageManager::GoTo(PageType::Game, ToInt(GameSort::NewRankDungeon)); });
        Expose("OnClick_EventPass", [] { PageManager::GoTo(PageType::Game, ToInt(GameSort::EventPass)); });
        Expose("OnClick_LookCloser", [] { OpenPopup(PopUpState::Popup_Notice); });
        Expose("OnClick_SeasonShop", [] { OpenPopup(PopUpState::Popup_SeasonShop); });
    }
};
REGISTER_COMPONENT(Popup_UpdateNew);

}  // namespace

REGISTER_COMPONENT(Popup_ContentsOpen);
REGISTER_COMPONENT(Popup_UnitSelect);

void Popup_ContentsOpen::Load(const Element& element) {
    UIPopUp::Load(element);
    listElements = {node()->Find<UiSimple>("feature")};
}

Popup_ContentsOpen* Popup_ContentsOpen::SetUi(const std::vector<TutoType>& types) {
    HideCells(listElements);
    for (size_t i = 0; i < types.size(); ++i) {
        // A type missing from the table still gets a cell, with an empty name and icon, since at()
        // would throw for it. A feature that should show its name and picture needs an entry in
        // kFeatures.
        const Feature feature = kFeatures.contains(types[i]) ? kFeatures.at(types[i]) : Feature{};
        const std::string name = feature.nameKey.empty() ? "" : Lan::Get(feature.nameKey);
        ShowCell(listElements, i)->SetUi(Lan::Format("Str_ContentsOpen", name), feature.icon);
    }
    return this;
}

void Popup_UnitSelect::Load(const Element& element) {
    UIPopUp::Load(element);
    listElements_hero = {node()->Find<UiSimple>("hero")};
    listElements_tower = {node()->Find<UiSimple>("tower")};
}

void Popup_UnitSelect::Init() {
    // Both grids share the popup, so both are cleared whichever is filled next. Otherwise heroes
    // from an earlier call would stay beside the towers.
    HideCells(listElements_hero);
    HideCells(listElements_tower);
}

void Popup_UnitSelect::SetHero(const std::vector<UnitType>& units, const Tracked* owner,
                               const OnPick& onClicked) {
    Fill(listElements_hero, units, &HeroDisplay::GetHeroSelectIcon, Owned(owner, onClicked));
}

void Popup_UnitSelect::SetTower(const std::vector<UnitType>& units, const Tracked* owner,
                                const OnPick& onClicked) {
    Fill(listElements_tower, units, &TowerDisplay::GetTowerIcon, Owned(owner, onClicked));
}

void Popup_UnitSelect::Fill(Cells& cells, const std::vector<UnitType>& units, std::string (*iconOf)(UnitType),
                            const OnPick& onClicked) {
    Init();
    for (size_t i = 0; i < units.size(); ++i) {
        UiSimple* cell = ShowCell(cells, i);
        cell->SetSprite(iconOf(units[i]));
        // The callback and the unit are captured by value, because both parameters are references
        // that may be gone by the time the player taps a cell. The popup itself is captured as a
        // plain pointer, and it is also passed to AddCallBack as the first argument.
        cell->AddCallBack(this, [this, onClicked, unit = units[i]] {
            HideUI();
            onClicked(unit);
        });
    }
}

}  // namespace game
