/*
 * Runs the bingo card, the roulette tickets and the dice board, each with a mission list of its
 * own. For bingo, ResetBingo lays out an empty card and shuffles the line rewards, DrawBingo fills
 * one cell per ticket, and CheckBingo finds the full lines that GetBingoRewards turns into rewards
 * through l_p. CheckInit has to come first, as it lays out the first card, which the other steps
 * index into.
 */
#include "game/catalogue/chart_rows.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/catalogue.h"
#include "game/player/fields.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"

namespace game {

namespace {

using Bingo = QuestData::Bingo;
using Board = QuestData::Board;
using Roulette = QuestData::Roulette;

// Values of Chart_Bingo "Sort".
constexpr int kCellRewards = 0;
constexpr int kLineRewards = 1;

constexpr int kCardSide = 5;
constexpr int kEmptyCell = 0;

// Cells are numbered row by row, so a step of 1 follows a row, 5 a column, and 6 or 4 a diagonal:
// {4, 4} covers cells 4, 8, 12, 16 and 20.
struct Line {
    int firstCell;
    int step;
};

// In the order of their ids: the rows, the columns, then both diagonals.
constexpr Line kLines[] = {{0, 1}, {5, 1}, {10, 1}, {15, 1}, {20, 1}, {0, 5},
                           {1, 5}, {2, 5}, {3, 5},  {4, 5},  {0, 6},  {4, 4}};

}  // namespace

// Reached through Quest::CheckTimer once the day has ended. Tickets already held lie outside the
// mission and survive.
void QuestData::EventMission::ResetQuest(DateTime serverTime) {
    Quest::ResetQuest(serverTime);
    buyTicket = 0;
}

void Bingo::Mission::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::BingoMission;
}

void Bingo::Shop::Buy(int id) {
    ++FindOrAddEntry(l_p, &P::id, id).cnt;
}

void Bingo::CheckInit(DateTime serverTime) {
    // The flag keeps later loads from wiping the card in play and handing out the first ticket
    // again.
    if (i == 0) {
        i = 1;
        ticket = 1;
        ResetBingo();
    }
    mission.CheckInit(serverTime);
}

void Bingo::ResetBingo() {
    l_b.assign(MAX, kEmptyCell);
    std::vector<int> lineRewards = GetParserIdsWithMax(kLineRewards);
    l_p = MainUiHelper::Shuffle(lineRewards);
}

// A row with a "Max" of 3 enters the list three times.
std::vector<int> Bingo::GetParserIdsWithMax(int sort) {
    std::vector<int> ids;
    for (const int id : RowsWhere(Chart::Chart_Bingo, "Sort", sort)) {
        ids.insert(ids.end(), ChartManager::GetDataInt(Chart::Chart_Bingo, id, "Max"), id);
    }
    return ids;
}

std::pair<int, int> Bingo::DrawBingo() {
    std::vector<int> pool = GetParserIdsWithMax(kCellRewards);
    std::vector<int> emptyCells;
    for (int cell = 0; cell < MAX; ++cell) {
        if (l_b.at(cell) == kEmptyCell) {
            emptyCells.push_back(cell);
        } else {
            pool = MainUiHelper::Remove(std::move(pool), l_b[cell]);
        }
    }
    // All three checks come before the ticket is spent, so a failed draw costs nothing. An empty
    // pool can stop the draw while cells are still free.
    if (ticket <= 0 || pool.empty() || emptyCells.empty()) {
        return {-1, -1};
    }
    --ticket;
    const int row = MainUiHelper::PickOne(pool);
    const int cell = MainUiHelper::PickOne(emptyCells);
    l_b[cell] = row;
    return {cell, row};
}

std::vector<int> Bingo::CheckBingo() const {
    std::vector<int> full;
    for (int id = 0; id < std::ssize(kLines); ++id) {
        int filled = 0;
        for (int k = 0; k < kCardSide; ++k) {
            // The comparison adds 1 for a filled cell and 0 for an empty one, so a full line
            // reaches 5.
            filled += l_b.at(kLines[id].firstCell + k * kLines[id].step) != kEmptyCell;
        }
        if (filled == kCardSide) {
            full.push_back(id);
        }
    }
    return full;
}

std::vector<Reward> Bingo::GetBingoRewards() const {
    std::vector<Reward> rewards;
    for (const int line : CheckBingo()) {
        rewards.push_back(GetReward(l_p.at(line)));
    }
    return rewards;
}

Reward Bingo::GetReward(int id) {
    return Reward::GetReward(ChartManager::GetData(Chart::Chart_Bingo, id, "Reward"));
}

bool Bingo::IsAbleToGetExtraBox() const {
    // The number of boxes already chosen selects the next threshold: with none chosen, 12 finished
    // cards pass the 10; with one chosen, they fall short of the 25. The size check comes first to
    // keep the index in range once both are chosen.
    return l_r.size() < EXTRA.size() && r_cnt >= EXTRA[l_r.size()];
}

void Roulette::Mission::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::RouletteMission;
}

// All or nothing: with 3 tickets, a call for 5 changes neither count, and the caller is not told.
void Roulette::Draw(int cnt) {
    if (ticket >= cnt) {
        ticket -= cnt;
        draw += cnt;
    }
}

bool Roulette::IsAlreadyGet(int id) const {
    return Contains(l_g, id);
}

void Board::Mission::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    sort = QuestSort::BoardMission;
}

void Board::CheckInit(DateTime serverTime) {
    // A negative cell marks a board not yet set up, so the first die is given only once.
    if (idx < 0) {
        d = 1;
        idx = STRAT;
    }
    mission.CheckInit(serverTime);
}

bool Board::IsAlreadyGet(int milestone) const {
    return Contains(l_g, milestone);
}

void QuestData::EventMission::Describe(Fields& f) {
    Quest::Describe(f);
    f("buyTicket", buyTicket);
}

void Bingo::Describe(Fields& f) {
    f("MAX", MAX);
    f("EXTRA", EXTRA);
    f("ticket", ticket);
    f("seed", seed);
    f("l_p", l_p);
    f("l_b", l_b);
    f("r_cnt", r_cnt);
    f("l_r", l_r);
    f("i", i);
    f("mission", mission);
    f("shop", shop);
}

void Bingo::Shop::Describe(Fields& f) {
    f("l_p", l_p);
}

void Bingo::Shop::P::Describe(Fields& f) {
    f("id", id);
    f("cnt", cnt);
}

void Roulette::Describe(Fields& f) {
    f("ticket", ticket);
    f("draw", draw);
    f("l_g", l_g);
    f("mission", mission);
}

void Board::Describe(Fields& f) {
    f("d", d);
    f("s", s);
    f("idx", idx);
    f("l_g", l_g);
    f("mission", mission);
}

}  // namespace game
