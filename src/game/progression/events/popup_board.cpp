/*
 * Runs a dice-board event: the player spends dice to move a token over cells, gathers rewards and
 * stars, and claims milestones for the stars. The saved board data is the source of truth, and
 * UpdateUi copies it to the token, labels, milestone strip and clock. A roll is worked out here
 * first, cell by cell, then sent through the API; only on success is it shown, either as a die
 * popup followed by a walk or, when all dice go at once, straight as rewards. Both ways finish in
 * End, which refreshes from the saved data again.
 */
#include "engine/animation/tween.h"
#include "engine/core/random.h"
#include "engine/platform/preferences.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/timers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/player/quest_data.h"
#include "game/player/quest_rules.h"
#include "game/player/server/server_manager.h"
#include "game/progression/events/board_path.h"
#include "game/progression/events/event_mission.h"
#include "game/progression/events/event_tabs.h"
#include "game/progression/events/event_tickets.h"
#include "game/progression/events/ui_score_reward_element.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// Stars given for a die whose path touches the STRAT cell.
constexpr int kStars = 2;
// From this many dice held, the first single roll shows the tip before it goes ahead.
constexpr int kManyDice = 10;
// Gauge length for one milestone. GaugeWidth counts on every milestone in the strip taking up this
// much, whatever its star count.
constexpr float kCellWidth = 150;
constexpr float kStepSeconds = 0.1f;
// Rest on a cell after the move, so a walk spends 0.1 + 0.2 = 0.3 seconds on each cell.
constexpr float kPauseSeconds = 0.2f;
// This and the next are preference keys marking a prompt as already shown. Renaming one would
// bring its prompt up again for players who have seen it.
constexpr std::string_view kTipShown = "Str_DiceTip";
constexpr std::string_view kNoDiceShown = "NoDice";

// Gives a reference to the stored board, not a copy, so a callback that calls it later reads the
// values of that moment.
QuestData::Board& Board() {
    return QuestData::info().board13;
}

std::string EventLeft(TimeSpan left) {
    return Lan::Format("Str_EventLeft", left.Days(), left.Hours(), left.Minutes(), left.Seconds());
}

Reward MilestoneReward(int row) {
    return Reward::GetReward(ChartManager::GetData(Chart::Chart_Board, row, "Reward"));
}

}  // namespace

// One cell of the board, as its template sets it: its kind, its arrow and, for a reward cell, its reward.
class BoardCell : public Component {
public:
    // A count missing from the template is 0, which makes IsReward false even for a cell of the
    // reward kind. The reward widget and the effect are optional, so their handles are tested
    // before use.
    void Load(const Element& element) override {
        cellType = BoardCellType{element.Int("cellType", 0)};
        dir = Dir{element.Int("dir", 2)};
        rewardType = RewardType{element.Int("rewardType", 0)};
        count = element.Int("count", 0);
        id = element.Int("id", -1);
        id2 = element.Int("id2", -1);
        uiReward = node()->TryFind<UiRewardElement>("uiReward");
        ef = node()->TryFind("ef");
    }
    void OnCreate() override {
        if (!uiReward) {
            return;
        }
        uiReward->node()->SetActive(IsReward());
        if (IsReward()) {
            uiReward->SetReward(GetReward());
        }
    }
    // The kind alone is not enough: a reward cell with no count shows nothing and pays nothing.
    bool IsReward() const { return cellType == BoardCellType::Reward && count > 0; }
    Reward GetReward() const { return Reward::GetReward(rewardType, count, id, id2, -1, -1); }
    void ShowEf() {
        if (ef) {
            // Switching the node off first restarts the effect when it is still on from an earlier
            // visit.
            ef->SetActive(false);
            ef->SetActive(true);
        }
    }

    BoardCellType cellType = BoardCellType::Reward;
    Dir dir = Dir::Right;
    int idx = 0;

private:
    RewardType rewardType{};
    int count = 0;
    int id = -1;
    int id2 = -1;
    Handle<UiRewardElement> uiReward;
    Handle<Node> ef;
};
REGISTER_COMPONENT(BoardCell);

// The token on the board.
class BoardPlayer : public Component {
public:
    void Load(const Element& element) override { trImage = node()->Find("trImage"); }
    // Left and up share the mirrored image, right and down the plain one, so the token has two
    // looks for four directions.
    void SetDir(Dir dir) {
        const bool back = dir == Dir::Left || dir == Dir::Up;
        trImage->SetLocalScale({back ? -1.f : 1.f, 1.f});
    }
    void GoTo(Vec2 to, bool at_once = false) {
        // Ends a move still under way, which would otherwise go on pulling the token towards its
        // old target.
        Tween::KillAll(node());
        if (at_once) {
            node()->SetPosition(to);
        } else {
            Tween::Move(node(), to, kStepSeconds);
        }
    }

private:
    Handle<Node> trImage;
};
REGISTER_COMPONENT(BoardPlayer);

// A die's throw: faces shuffle for two seconds, then the value stays for a second. A tap outside skips the
// shuffle, and a second one closes it.
class Popup_DiceResult : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        icon = node()->Find<Image>("icon");
        tDice = node()->Find<Label>("tDice");
        Expose("OnClick_OutSide", &Popup_DiceResult::OnClick_OutSide);
    }
    // Starts 20 shuffled faces at 0.1 seconds each; the 21st Step finds the count used up and
    // shows the real value. The value is settled by the caller, and the shuffle has no effect on
    // it.
    void ShowDice(int dice) {
        value = dice;
        cnt = 20;
        shown = 0;
        Step();
    }
    void OnClick_OutSide() {
        if (cnt > 0) {
            // With the count at zero, Step goes straight to its final branch, shows the value and
            // starts the closing second. The next tap then finds nothing left to skip and closes
            // the popup.
            cnt = 0;
            Step();
        } else {
            HideUI();
        }
    }

private:
    void Step() {
        // A tap can call Step while a timer is pending. Without the cancel, two chains of steps
        // would run side by side.
        step.Cancel();
        if (cnt-- <= 0) {
            cnt = 0;
            Show(value);
            step = Timer::After(this, 1, [this] { HideUI(); });
            return;
        }
        int face = Random::Shared().Range(1, 7);
        // Draws again until the face differs from the one on show, so every shuffle tick is a
        // visible change. Zero means no face has been shown yet. The final value skips this check
        // and may repeat the last face.
        while (shown != 0 && face == shown) {
            face = Random::Shared().Range(1, 7);
        }
        Show(face);
        step = Timer::After(this, 0.1f, [this] { Step(); });
    }
    void Show(int face) {
        shown = face;
        icon->SetSprite(Format("Dice_Result_{0}", face));
        tDice->SetText(Format("{0}", face));
    }

    Handle<Image> icon;
    Handle<Label> tDice;
    int cnt = 0;
    int value = 1;
    int shown = 0;
    Timer step;
};
REGISTER_COMPONENT(Popup_DiceResult);

// The board: the token, the dice, the stars and their milestones, and the clock.
class BoardTap_MainGame : public Component {
public:
    void Load(const Element& element) override {
        _boardPlayer = node()->FindInChildren<BoardPlayer>();
        tDice = node()->Find<Label>("tDice");
        _tStar = node()->Find<Label>("tStar");
        _scrollRect = node()->Find<ScrollView>("milestones");
        _uiScoreRewardElement = node()->Find("milestones")->FindInChildren<UiScoreRewardElement>();
        listScoreElements.emplace_back(_uiScoreRewardElement);
        _rectGauge = node()->Find<Widget>("rectGauge");
        tLeftTime = node()->Find<Label>("tLeftTime");
        uiTimeFlow = node()->Find<UiTimeFlow>("timeFlow");
        // A cell's index is its place in this traversal, and listCells and steps stay parallel to
        // it. The saved position is such an index, so reordering cells in the template moves
        // players' tokens. Kind and direction are copied here, so the cells must have loaded their
        // own values before.
        for (BoardCell* cell : node()->Find("board")->AllInChildren<BoardCell>()) {
            cell->idx = static_cast<int>(listCells.size());
            listCells.emplace_back(cell);
            steps.push_back({cell->cellType, cell->dir});
        }
        Expose("OnClick_Dice", Action([this](const std::string& all) { OnClick_Dice(all == "all"); }));
        Expose("OnClick_BuyTicket", &BoardTap_MainGame::OnClick_BuyTicket);
        Expose("OnClick_Tip", &BoardTap_MainGame::OnClick_Tip);
    }

    void Show(bool shown, DateTime now) {
        node()->SetActive(shown);
        if (shown) {
            // The cells have their places from the next layout on.
            UpdateUi(now);
            Timer::NextFrame(this, [this] { PlaceToken(); });
        }
    }

    // Rebuilds the whole view from the saved board and may be called at any time. It drops a walk
    // in progress and puts the token at its saved cell, so nothing of an unfinished animation
    // remains.
    void UpdateUi(DateTime time) {
        walk.Cancel();
        _isPlaying = false;
        QuestData::Board& board = Board();
        // Comes before the reads below, so they all see the board as the timer check leaves it.
        board.CheckTimer(time);
        previous = now = board.idx;
        PlaceToken();
        tDice->SetText(Format("{0}", board.d));
        _tStar->SetText(Format("{0}", board.s));

        // Hides all cells first, so that only those the loop shows again, one per chart row, are
        // visible.
        HideCells(listScoreElements);
        const int rows = ChartManager::GetChartCount(Chart::Chart_Board);
        int reached = 0;
        std::optional<int> firstClaimable;
        for (int k = 0; k < rows; ++k) {
            const int need = ChartManager::GetDataInt(Chart::Chart_Board, k, "Etc");
            UiScoreRewardElement* cell = ShowCell(listScoreElements, static_cast<size_t>(k));
            cell->SetReward(MilestoneReward(k));
            cell->SetUi(k, need, board.s >= need, board.IsAlreadyGet(k),
                        [this](UiScoreRewardElement* claimed) { OnClicked_GetReward(claimed); });
            if (board.s >= need) {
                // Ends as one past the last milestone met, which is the number of milestones
                // passed when the chart's needs rise row by row.
                reached = k + 1;
            }
            if (cell->IsGetAble() && !firstClaimable) {
                firstClaimable = k;
            }
        }
        // The first milestone to claim is brought whole into the strip, its button with it.
        if (firstClaimable) {
            _scrollRect->ScrollToShow(
                listScoreElements.at(static_cast<size_t>(*firstClaimable))->node()->Get<Widget>());
        }
        _rectGauge->SetWidth(GaugeWidth(board.s, reached, rows));

        const TimeSpan left = QuestRules::EventTime() - time;
        // After the event's end the remaining time is negative, and the clamp makes the label read
        // zero.
        tLeftTime->SetText(EventLeft(std::max(left, TimeSpan::Zero())));
        uiTimeFlow->SetTimer(this, left, [this](TimeSpan rest) { tLeftTime->SetText(EventLeft(rest)); });
    }

    // Gives each passed milestone a full cell and adds the share covered of the way to the next.
    // With needs of 10 and 30 and 20 stars, one is reached, the share is (20 - 10) / (30 - 10) =
    // 0.5, and the width is 150 + 75 = 225.
    static float GaugeWidth(int stars, int reached, int rows) {
        if (rows == 0) {
            return 0;
        }
        const auto need = [](int row) { return ChartManager::GetDataInt(Chart::Chart_Board, row, "Etc"); };
        const int top = need(rows - 1);
        const int prev = reached > 0 ? need(reached - 1) : 0;
        // With the last milestone reached there is no next row to read, so the gauge stops at the
        // full length.
        if (prev >= top) {
            return kCellWidth * static_cast<float>(reached);
        }
        const int next = need(reached);
        // The next need is above the star count, since reached is one past the last row met, so
        // the divisor is not zero.
        const float share =
            std::clamp(static_cast<float>(stars - prev) / static_cast<float>(next - prev), 0.f, 1.f);
        return kCellWidth * static_cast<float>(reached) + kCellWidth * share;
    }

    std::vector<int> GetResult(int start, int from, int dice) const {
        return BoardPath(steps, start, from, dice);
    }

    // Keeps the order of the cells given and skips those without a reward. Roll passes just the
    // landing cell, so cells merely crossed pay nothing through here.
    std::vector<Reward> GetRewards(const std::vector<int>& cells) const {
        std::vector<Reward> rewards;
        for (const int cell : cells) {
            if (listCells.at(static_cast<size_t>(cell))->IsReward()) {
                rewards.push_back(listCells[static_cast<size_t>(cell)]->GetReward());
            }
        }
        return rewards;
    }

private:
    void PlaceToken() {
        // A saved index outside the template's cells leaves the token where it is.
        if (now < 0 || now >= std::ssize(listCells)) {
            return;
        }
        _boardPlayer->GoTo(listCells[static_cast<size_t>(now)]->node()->position(), true);
        _boardPlayer->SetDir(listCells[static_cast<size_t>(now)]->dir);
    }

    void OnClick_Dice(bool all) {
        if (_isPlaying) {
            return;
        }
        // Judged by server time, so the device's clock has no say in whether the event is over.
        if (QuestRules::IsEventEnd(ServerManager::GetServerTime())) {
            ToastManager::SetText(Lan::Get("Str_EventEnd"));
            return;
        }
        // The key is set before the popup opens, so the tip comes up once. The roll that was asked
        // for is held back until the popup's callback.
        if (!all && Board().d >= kManyDice && !Preferences::HasKey(kTipShown)) {
            Preferences::SetInt(kTipShown, 1);
            Popup_Common::Show(Lan::Get("Str_DiceTip"))->AddCallBack(this, [this] { Roll(false); });
            return;
        }
        Roll(all);
    }

    // Throws one die or all held, moving the position on after each so that the next die starts
    // where the last landed. The total goes out in a single request.
    void Roll(bool all) {
        const int held = Board().d;
        if (held == 0) {
            OnClick_BuyTicket();
            return;
        }
        const int n = all ? held : 1;
        std::vector<Reward> rewards;
        std::vector<int> walked;
        int lastDie = 1;
        for (int die = 0; die < n; ++die) {
            lastDie = Random::Shared().Range(1, 7);
            const std::vector<int> path = GetResult(now, previous, lastDie);
            // The position moves on before the server has answered; the failure branch below puts
            // it back. The path must hold at least one cell.
            previous = now = path.back();
            const std::vector<Reward> landed = GetRewards({path.back()});
            rewards.insert(rewards.end(), landed.begin(), landed.end());
            // The whole path counts, not just the landing cell, and the stars are added once per
            // die. Three dice that each touch it give 3 * 2 = 6 stars, as three separate rewards.
            if (std::ranges::count(path, QuestData::Board::STRAT) > 0) {
                rewards.push_back(Reward::GetReward(RewardType::BoardStar, std::int64_t{kStars}));
            }
            // Only the last die's path is kept. That is enough, because the walk is played for a
            // single die and rolling all skips it.
            walked = path;
        }
        PopUpManager::Network(true);
        API::RollDice(now, n, rewards, {this, [this, all, walked, lastDie](const ApiCallBack& result) {
                                            PopUpManager::Network(false);
                                            if (!result.success) {
                                                ShopPopups::NetworkError();
                                                // Returns to the saved cell, so that the next roll
                                                // does not start from a move that was refused.
                                                previous = now = Board().idx;
                                                return;
                                            }
                                            if (all) {
                                                End(result.listRewards);
                                                return;
                                            }
                                            auto* die = PopUpManager::Show<Popup_DiceResult>();
                                            die->ShowDice(lastDie);
                                            // The walk waits for the die popup's callback, and the
                                            // rewards it carries are those in the server's answer,
                                            // not the list built above.
                                            die->AddCallBack(this,
                                                             [this, walked, granted = result.listRewards] {
                                                                 Walk(walked, 0, granted);
                                                             });
                                        }});
    }

    // Visits one cell per call and books the next call on a timer, with step as the index into
    // path. A path of 4 cells reaches End after 4 * 0.3 = 1.2 seconds. _isPlaying holds off
    // further dice clicks until then.
    void Walk(const std::vector<int>& path, size_t step, const std::vector<Reward>& granted) {
        _isPlaying = true;
        if (step >= path.size()) {
            _isPlaying = false;
            End(granted);
            return;
        }
        BoardCell* cell = listCells.at(static_cast<size_t>(path[step]));
        _boardPlayer->SetDir(cell->dir);
        _boardPlayer->GoTo(cell->node()->position());
        cell->ShowEf();
        // Kept in a member so that UpdateUi can cancel the steps still to come.
        walk = Timer::After(this, kStepSeconds + kPauseSeconds,
                            [this, path, step, granted] { Walk(path, step + 1, granted); });
    }

    // The view is refreshed at once, behind the reward popup rather than after it. The one-time
    // offer of more dice comes from that popup's callback, so a roll that granted nothing does not
    // lead to it.
    void End(const std::vector<Reward>& granted) {
        if (!granted.empty()) {
            ShopPopups::ShowRewardPopup(granted)->AddCallBack(this, [this] {
                if (Board().d == 0 && !Preferences::HasKey(kNoDiceShown)) {
                    Preferences::SetInt(kNoDiceShown, 1);
                    OnClick_BuyTicket();
                }
            });
        }
        UpdateUi(ServerManager::GetServerTime());
    }

    void OnClicked_GetReward(const UiScoreRewardElement* cell) {
        API::GetBoardStackReward(cell->idx, ShopPopups::WaitForRewards(
                                                this, [this] { UpdateUi(ServerManager::GetServerTime()); },
                                                ShopPopups::IfNothing::NoPopup));
    }

    // Reached from its button, from a roll with no dice held, and from End the first time the dice
    // run out. The event check therefore sits here, to cover all three.
    void OnClick_BuyTicket() {
        if (QuestRules::IsEventEnd(ServerManager::GetServerTime())) {
            ToastManager::SetText(Lan::Get("Str_EventEnd"));
            return;
        }
        ShowTicketPurchase(this, Lan::Get("Str_BoardTicketPurchase"), RewardType::BoardDice,
                           QuestData::Board::MAX_TICKET - Board().mission.buyTicket,
                           QuestData::Board::TICKET_COST, &API::BuyBoardTicket,
                           [this] { UpdateUi(ServerManager::GetServerTime()); });
    }

    static void OnClick_Tip() { Popup_Info::ShowNumbered("Board_Info", "Board_Info_{0}", 6); }

    Handle<BoardPlayer> _boardPlayer;
    Handle<Label> tDice;
    Handle<Label> _tStar;
    Handle<ScrollView> _scrollRect;
    Handle<UiScoreRewardElement> _uiScoreRewardElement;
    Handle<Widget> _rectGauge;
    std::vector<Handle<UiScoreRewardElement>> listScoreElements;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> uiTimeFlow;
    std::vector<Handle<BoardCell>> listCells;
    std::vector<BoardStep> steps;
    // Index of the cell handed to BoardPath as from, next to the current cell in now.
    int previous = 0;
    int now = 0;
    bool _isPlaying = false;
    Timer walk;
};
REGISTER_COMPONENT(BoardTap_MainGame);

// The dice-board event: its missions and its board.
class Popup_Board : public EventTabsPopup<EventTap_Mission, BoardTap_MainGame> {};
REGISTER_COMPONENT(Popup_Board);

}  // namespace game
