#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "driver/targets.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/progression/events/board_path.h"

namespace game {
namespace {

using testing::ElementsAre;
using enum BoardCellType;
using enum Dir;

// A 7 by 3 loop: the top row goes right, the bottom row left; cell 3 opens a way down the middle, cell 7 one
// right along the middle row, and 20 is the start.
std::vector<BoardStep> SmallBoard() {
    std::vector<BoardStep> cells(21, {Reward, Right});
    for (int c = 14; c < 21; ++c) {
        cells[c] = {Reward, Left};
    }
    cells[6] = {Reward, Down};
    cells[13] = {Reward, Down};
    cells[14] = {Reward, Up};
    cells[7] = {GoTo_Right, Up};
    cells[3] = {GoTo_Bottom, Right};
    cells[10] = {Reward, Down};
    cells[20] = {Start, Left};
    return cells;
}

TEST(BoardPaths, AJunctionOpensItsShortcutOnlyToARollThatStartsOnIt) {
    const std::vector<BoardStep> board = SmallBoard();
    const struct {
        const char* what;
        int start;
        int dice;
        std::vector<int> path;
    } cases[] = {
        {"from the start along its arrow", 20, 3, {19, 18, 17}},
        {"round the corner", 16, 4, {15, 14, 7, 0}},
        {"passing a down junction follows its arrow", 1, 3, {2, 3, 4}},
        {"starting on it goes down", 3, 2, {10, 17}},
        {"starting on a right junction goes right", 7, 2, {8, 9}},
        {"passing a right junction follows its arrow", 14, 2, {7, 0}},
        {"through the start", 13, 3, {20, 19, 18}},
    };
    for (const auto& [what, start, dice, path] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(BoardPath(board, start, start, dice), path);
    }
}

TEST(BoardPaths, AnArrowOffTheBoardIsAnError) {
    std::vector<BoardStep> board = SmallBoard();
    board[0] = {Reward, Up};
    EXPECT_THROW(BoardPath(board, 0, 0, 1), std::out_of_range);
}

class BoardEvent : public BackInTheLobby {};

// Done when: the token walks the rolled cells.
TEST_F(BoardEvent, OneDieWalksTheTokenAndAllDiceMoveItAtOnceInOneTransaction) {
    AssetManager::GetConfig().ev_bingo_end =
        MainUiHelper::DateTimeToString(ServerManager::GetServerTime() + TimeSpan::FromDays(2));
    Grant(RewardType::BoardDice, 3);
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    PopUpManager::HideAll();
    PopUpManager::Show(PopUpState::Popup_Board);
    Wait(0.5);
    QuestData::Board& board = QuestData::info().board13;
    const int dice = board.d;
    ASSERT_EQ(board.idx, QuestData::Board::STRAT);
    const Node* token = driver().Find("Popup_Board/player");

    Play("tap Popup_Board/roll; wait 0.5");
    ASSERT_TRUE(IsVisible("Popup_DiceResult"));
    // A tap shows the value at once, and a second one closes it; then the token walks.
    Play("tap Popup_DiceResult/die; tap Popup_DiceResult/die; wait 0.15");
    EXPECT_FALSE(IsVisible("Popup_DiceResult"));
    const int landed = board.idx;
    EXPECT_NE(landed, QuestData::Board::STRAT);
    EXPECT_EQ(board.d, dice - 1);
    const Vec2 target = driver().Find("Popup_Board/board")->children().at(landed)->position();
    EXPECT_GT((token->position() - target).Length(), 1.f) << "still walking";
    WaitUntil([&] { return (token->position() - target).Length() < 1.f; }, 5);
    Wait(0.5);
    PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
    Wait(0.3);

    // All the rest at once: one roll of the record, and the token stands on its end at once.
    Play("tap Popup_Board/rollAll; wait 1");
    EXPECT_EQ(board.d, 0);
    const Vec2 end = driver().Find("Popup_Board/board")->children().at(board.idx)->position();
    EXPECT_LT((token->position() - end).Length(), 1.f);
}

}  // namespace
}  // namespace game
