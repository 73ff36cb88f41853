#include "driver/targets.h"
#include "engine/ui/button.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/lobby/game_page/ui_mission_element.h"
#include "game/lobby/shell/page_manager.h"

namespace game {
namespace {

class BingoEvent : public BackInTheLobby {
protected:
    static QuestData::Bingo& Card() { return QuestData::info().bingo13; }
    static void EndEventIn(TimeSpan left) {
        AssetManager::GetConfig().ev_bingo_end =
            MainUiHelper::DateTimeToString(ServerManager::GetServerTime() + left);
    }
    void OpenCard() {
        Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
        PopUpManager::HideAll();
        PopUpManager::Show(PopUpState::Popup_Bingo);
        Wait(0.5);
    }
};

// Done when: the bingo fills and pays its lines.
TEST_F(BingoEvent, DrawingAllFillsCardsAndPaysTheirLinesAndAReadyCardIsCollectedNotDrawn) {
    EndEventIn(TimeSpan::FromDays(3));
    Grant(RewardType::BingoTicket, 40);
    OpenCard();
    Play("tap Popup_Bingo/drawAll; wait 1");
    ASSERT_TRUE(IsVisible("Popup_AcquiredItem"));
    EXPECT_EQ(Card().ticket, 0);
    const int finished = Card().r_cnt;
    EXPECT_GT(finished, 0) << "40 tickets finish at least one card";
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.5);
    EXPECT_EQ(TextOf("Popup_Bingo/tTicketCnt"), "0");

    // Single draws until the card has three lines; then either button collects it and spends no ticket.
    for (int draw = 0; draw < 25 && Card().CheckBingo().size() < 3; ++draw) {
        Grant(RewardType::BingoTicket, 1);
        Play("tap Popup_Bingo/draw; wait 0.5");
    }
    ASSERT_GE(Card().CheckBingo().size(), 3u);
    Wait(0.5);
    ASSERT_TRUE(IsVisible("Popup_Bingo/collect"));
    const int before = Card().r_cnt;
    Grant(RewardType::BingoTicket, 1);
    const int tickets = Card().ticket;
    Play("tap Popup_Bingo/collect; wait 1");
    EXPECT_EQ(Card().r_cnt, before + 1);
    EXPECT_EQ(Card().ticket, tickets);
    EXPECT_TRUE(Card().CheckBingo().empty());
}

// The popup opens on its card; each tab shows its own body alone and lights its own button.
TEST_F(BingoEvent, EachTabShowsItsBodyAloneAndTheCardComesFirst) {
    EndEventIn(TimeSpan::FromDays(3));
    OpenCard();
    const std::vector<std::pair<std::string, std::string>> tabs = {
        {"tabMission", "tapMission"}, {"tabCard", "tapMainGame"}, {"tabShop", "tapShop"}};
    const auto expectShown = [&](std::string_view tab) {
        for (const auto& [button, body] : tabs) {
            EXPECT_EQ(IsVisible("Popup_Bingo/" + body), button == tab) << tab << ": " << body;
            EXPECT_EQ(driver().Find("Popup_Bingo/" + button)->Get<Toggle>()->IsOn(), button == tab)
                << tab << ": " << button;
        }
    };
    expectShown("tabCard");
    for (const std::string tab : {"tabShop", "tabMission", "tabCard", "tabCard"}) {
        Play(fmt::format("tap Popup_Bingo/{}; wait 0.3", tab));
        expectShown(tab);
    }
}

// A mission that is not done yet offers to go where it is done: the event's popup closes and that page opens.
TEST_F(BingoEvent, AMissionsMoveClosesEveryPopupAndOpensItsPage) {
    EndEventIn(TimeSpan::FromDays(3));
    OpenCard();
    Play("tap Popup_Bingo/tabMission; wait 0.3");
    const Node* move = driver().Find("Popup_Bingo/tapMission/oBtnMove");
    ASSERT_NE(move, nullptr);
    const UiMissionElement* row = move->FindInParents<UiMissionElement>();
    const ChartRow& quest = ChartManager::GetRow(Chart::Chart_Quest, row->questType);
    const PageType page{quest.Int("Move_Page")};
    // From another page, so that the move must change it.
    PageManager::GoTo(page == PageType::Shop ? PageType::Camp : PageType::Shop, 0);
    Wait(0.3);
    ASSERT_TRUE(IsVisible("Popup_Bingo"));
    ASSERT_NE(PageManager::pageType, page);
    Play("tap Popup_Bingo/tapMission/oBtnMove; wait 0.5");
    // The page may open a popup of its own for the quest's sort, but the event's is gone.
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Bingo));
    EXPECT_EQ(PageManager::pageType, page);
}

TEST_F(BingoEvent, OnceTheEventIsOverNothingIsDrawnOrBought) {
    EndEventIn(-TimeSpan::FromMinutes(1));
    Grant(RewardType::BingoTicket, 3);
    OpenCard();
    const int tickets = Card().ticket;
    const std::int64_t sent = faults().Sent();
    Play("tap Popup_Bingo/draw; wait 0.5");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_EventEnd"));
    Play("tap Popup_Bingo/addTicket; wait 0.5");
    EXPECT_FALSE(IsVisible("Popup_RewardBuy"));
    EXPECT_EQ(faults().Sent(), sent);
    EXPECT_EQ(Card().ticket, tickets);
}

}  // namespace
}  // namespace game
