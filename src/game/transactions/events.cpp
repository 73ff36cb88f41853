// The bingo, roulette and dice-board events.

#include "game/catalogue/roulette_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/item_rules.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

constexpr size_t kLinesThatFinishACard = 3;

// Works for any event that has a TICKET_COST and counts bought tickets in its mission record. If
// the Dia cannot be paid, that count stays as it is.
template <class Event>
Rewards BuyEventTickets(Event& event, RewardType ticket, int count) {
    if (!TryPay(RewardType::Dia, std::int64_t{Event::TICKET_COST} * count)) {
        return {};
    }
    // Counts purchases for the event's mission. The usable tickets are added separately, by the
    // grant that follows.
    event.mission.buyTicket += count;
    return API::GetRewards({Line(ticket, count)});
}

// Starts a new card, and returns the rewards of the old one's lines, not yet granted.
Rewards TurnInCard(int finishedCards) {
    QuestData::Bingo& bingo = QuestData::info().bingo13;
    Rewards lines = bingo.GetBingoRewards();
    bingo.ResetBingo();
    bingo.AddResetCnt(finishedCards);
    return lines;
}

}  // namespace

void API::BuyBingoTicket(int cnt, Listener callBack) {
    Grant(callBack, [=] { return BuyEventTickets(QuestData::info().bingo13, RewardType::BingoTicket, cnt); });
}

// A ticket value of 1 takes a single step, and any other value repeats until there is neither a
// finished card nor a ticket left.
void API::DrawBingo(int ticket, Listener callBack) {
    Run(callBack, [=](ApiCallBack& result) {
        QuestData::Bingo& bingo = QuestData::info().bingo13;
        Rewards lines;
        // Stays -1 when no cell is drawn. After several draws it holds the last cell.
        result.etc = -1;
        do {
            // A finished card is turned in before another ticket is used. In single-step mode that
            // is the whole step: the card's rewards are paid, no cell is drawn and no ticket is
            // spent.
            if (bingo.CheckBingo().size() >= kLinesThatFinishACard) {
                Append(lines, TurnInCard(1));
            } else if (bingo.ticket > 0) {
                const auto [cell, row] = bingo.DrawBingo();
                result.etc = cell;
                lines.push_back(QuestData::Bingo::GetReward(row));
            } else {
                break;
            }
        } while (ticket != 1);
        // Granted once after the loop, so what the draws win cannot feed further draws in the same
        // call.
        result.listRewards = GetRewards(lines);
    });
}

void API::ResetBingo(int addReset, Listener callBack) {
    Grant(callBack, [=] { return GetRewards(TurnInCard(addReset)); });
}

void API::BingoShopExchange(int id, Listener callBack) {
    const auto rule = [=]() -> Rewards {
        QuestData::Bingo& bingo = QuestData::info().bingo13;
        const int price = ChartManager::GetDataInt(Chart::Chart_Bingo, id, "Price");
        // The price is checked before it is deducted, so an exchange that the player cannot afford
        // leaves the seeds and the shop record unchanged.
        if (bingo.seed < price) {
            return {};
        }
        bingo.seed -= price;
        bingo.shop.Buy(id);
        return GetRewards({QuestData::Bingo::GetReward(id)});
    };
    Grant(callBack, rule, kBackendOnly);
}

void API::GetExtraBoxReward(ItemType t, ItemGrade g, Listener callBack) {
    Grant(callBack, [=] {
        QuestData::info().bingo13.l_r.push_back(ToInt(t));
        return GetRewards({Reward::GetReward(RewardType::Item, 1, t, g, ItemRules::GetItemLvByAccountLv())});
    });
}

void API::BuyRouletteTicket(int cnt, Listener callBack) {
    Grant(callBack,
          [=] { return BuyEventTickets(QuestData::info().roulette, RewardType::RouletteTicket, cnt); });
}

void API::DrawRoulette(int cnt, Listener callBack) {
    Run(callBack, [=](ApiCallBack& result) {
        QuestData::Roulette& roulette = QuestData::info().roulette;
        // Checked for all the spins together: with 4 tickets, a request for 5 spins does none and
        // leaves the result as it was.
        if (roulette.ticket < cnt) {
            return;
        }
        const std::vector<int> pieces = RouletteHelper::GetIds(RouletteHelper::WHEEL);
        // Runs parallel to pieces, so one index serves both. With rows 11, 12 and 13 on the wheel,
        // picking index 1 pays row 12.
        std::vector<int> weights(pieces.size());
        std::ranges::transform(pieces, weights.begin(), [](int row) {
            return ChartManager::GetDataInt(Chart::Chart_Roulette, row, "Etc");
        });
        Rewards prizes;
        for (int spin = 0; spin < cnt; ++spin) {
            // The screen gets a position on the wheel, not a chart row, and after several spins it
            // is that of the last one.
            result.etc = MainUiHelper::Pick_Among_Possibility(weights);
            prizes.push_back(ChartReward(Chart::Chart_Roulette, pieces.at(result.etc)));
        }
        result.listRewards = GetRewards(prizes);
        roulette.Draw(cnt);
    });
}

void API::GetRouletteStackReward(int id, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        QuestData::Roulette& roulette = QuestData::info().roulette;
        // The claim is looked up first and recorded before the grant, so each id pays once.
        if (roulette.IsAlreadyGet(id)) {
            return {};
        }
        roulette.l_g.push_back(id);
        return GetRewards({ChartReward(Chart::Chart_Roulette, id)});
    });
}

void API::BuyBoardTicket(int cnt, Listener callBack) {
    Grant(callBack, [=] { return BuyEventTickets(QuestData::info().board13, RewardType::BoardDice, cnt); });
}

// This settles the dice and records the outcome. The new position and the rewards arrive as
// arguments, and with too few dice neither is applied.
void API::RollDice(int boardIdx, int cnt, const Rewards& listRewards, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        QuestData::Board& board = QuestData::info().board13;
        if (board.d < cnt) {
            return {};
        }
        board.d -= cnt;
        board.idx = boardIdx;
        return GetRewards(listRewards);
    });
}

void API::GetBoardStackReward(int id, Listener callBack) {
    const auto rule = [=]() -> Rewards {
        QuestData::Board& board = QuestData::info().board13;
        if (board.IsAlreadyGet(id)) {
            return {};
        }
        board.GetReward(id);
        return GetRewards({ChartReward(Chart::Chart_Board, id)});
    };
    Grant(callBack, rule, kBackendOnly);
}

}  // namespace game
