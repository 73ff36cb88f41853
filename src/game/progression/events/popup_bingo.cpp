/*
 * Makes up the bingo event's popup from a mission tab, the card and an exchange. The card and the
 * exchange both read the record that Card returns; their buttons send API calls, and the answers
 * lead back to UpdateUi, which redraws from that record. The cell components only display what
 * they are given. The order of the types in Popup_Bingo is the order of the tabs, and index 1, the
 * card, is the one it opens on. Nodes are found by name, so the template has to keep those names.
 */
#include "engine/platform/preferences.h"
#include "engine/scene/element.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/chart_rows.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/player/catalogue.h"
#include "game/player/item_rules.h"
#include "game/player/quest_data.h"
#include "game/player/quest_rules.h"
#include "game/player/server/server_manager.h"
#include "game/progression/events/event_mission.h"
#include "game/progression/events/event_tabs.h"
#include "game/progression/events/event_tickets.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// With this many full lines the draw button resets the card instead of drawing.
constexpr int kLinesToCollect = 3;
// From this many tickets on, a single draw first brings up the tip, as long as it has not been
// shown.
constexpr int kManyTickets = 10;
constexpr std::string_view kTipShown = "Str_EventTip";

// Methods fetch the reference anew instead of storing it, so a callback that runs after a server
// answer reads the record of that moment.
QuestData::Bingo& Card() {
    return QuestData::info().bingo13;
}

std::string EventLeft(TimeSpan left) {
    return Lan::Format("Str_EventLeft", left.Days(), left.Hours(), left.Minutes(), left.Seconds());
}

// Shows the toast and answers true once the event is over.
bool EventOver(DateTime now) {
    if (QuestRules::IsEventEnd(now)) {
        ToastManager::SetText(Lan::Get("Str_EventEnd"));
        return true;
    }
    return false;
}

}  // namespace

// A cell of the card: empty, or the reward drawn into it.
class BingoCell_Grid : public Component {
public:
    void Load(const Element& element) override {
        uiReward = node()->FindInChildren<UiRewardElement>();
        oEf = node()->Find("oEf");
        oEmpty = node()->Find("oEmpty");
    }
    void SetUi(int id) {
        // Each redraw switches the highlight off, so ShowEf has to be called after UpdateUi, not
        // before.
        oEf->SetActive(false);
        oEmpty->SetActive(id == 0);
        uiReward->node()->SetActive(id != 0);
        // 0 stands for an empty cell and is no reward ID, so it is not looked up.
        if (id != 0) {
            uiReward->SetReward(QuestData::Bingo::GetReward(id));
        }
    }
    void ShowEf() { oEf->SetActive(true); }

private:
    Handle<UiRewardElement> uiReward;
    Handle<Node> oEf;
    Handle<Node> oEmpty;
};
REGISTER_COMPONENT(BingoCell_Grid);

// What a line of the card pays, locked until the line is full.
class BingoCell_Reward : public Component {
public:
    void Load(const Element& element) override {
        uiReward = node()->FindInChildren<UiRewardElement>();
        oLock = node()->Find("oLock");
    }
    void SetUi(int id) {
        // With 0 there is no reward to look up, and the display is left as it was.
        if (id != 0) {
            uiReward->SetReward(QuestData::Bingo::GetReward(id));
        }
    }
    void SetUnLock(bool done) { oLock->SetActive(!done); }

private:
    Handle<UiRewardElement> uiReward;
    Handle<Node> oLock;
};
REGISTER_COMPONENT(BingoCell_Reward);

// The card: tickets, cells, line rewards, the cards finished towards the two extra boxes, and the clock.
class BingoTap_MainGame : public Component {
public:
    void Load(const Element& element) override {
        tTicketCnt = node()->Find<Label>("tTicketCnt");
        onOff = node()->Find<OnOff>("onOff");
        // A cell's place in this list is its index in the record's l_b and also the index a draw
        // answers with, so the order of the cells under trCell matters.
        for (BingoCell_Grid* cell : node()->Find("trCell")->AllInChildren<BingoCell_Grid>()) {
            listGrids.emplace_back(cell);
        }
        for (BingoCell_Reward* cell : node()->Find("trReward")->AllInChildren<BingoCell_Reward>()) {
            listRewards.emplace_back(cell);
        }
        tResetCnt = node()->Find<Label>("tResetCnt");
        gauge = node()->Find<Image>("gauge");
        tBtnDraw = node()->Find<Label>("draw/text");
        tLeftTime = node()->Find<Label>("tLeftTime");
        uiTimeFlow = node()->Find<UiTimeFlow>("timeFlow");
        trPreview = node()->Find("trPreview");
        // The button's argument selects the kind of draw: "all" spends every ticket, and any other
        // text draws once.
        Expose("OnClick_Draw", Action([this](const std::string& all) { OnClick_Draw(all == "all"); }));
        Expose("OnClick_GetTicket", &BingoTap_MainGame::OnClick_GetTicket);
        Expose("OnClick_GetSuperReward", &BingoTap_MainGame::OnClick_GetSuperReward);
        Expose("OnClick_Info", &BingoTap_MainGame::OnClick_Info);
    }

    void Show(bool shown, DateTime now) {
        node()->SetActive(shown);
        if (shown) {
            UpdateUi(now);
        }
    }

    // Redraws the whole tab. CheckTimer comes first, so that everything below shows the record as
    // it is after the time check.
    void UpdateUi(DateTime now) {
        QuestData::Bingo& card = Card();
        card.CheckTimer(now);
        tTicketCnt->SetText(Format("{0}", card.ticket));
        for (size_t i = 0; i < listGrids.size(); ++i) {
            // If the record has fewer entries than the card has cells, the remaining cells are
            // shown empty.
            listGrids[i]->SetUi(i < card.l_b.size() ? card.l_b[i] : 0);
        }
        const std::vector<int> lines = card.CheckBingo();
        for (size_t i = 0; i < listRewards.size(); ++i) {
            listRewards[i]->SetUi(i < card.l_p.size() ? card.l_p[i] : 0);
            // CheckBingo gives the indices of the full lines: for {0, 4} the rewards 0 and 4 are
            // unlocked and the others stay locked.
            listRewards[i]->SetUnLock(std::ranges::count(lines, static_cast<int>(i)) > 0);
        }
        onOff->Set(std::ssize(lines) < kLinesToCollect);
        // The number of boxes already taken is also the index of the next target in EXTRA. Once
        // all are taken there is no next one, and the check below keeps the index in range.
        const size_t taken = card.l_r.size();
        if (taken < card.EXTRA.size()) {
            tResetCnt->SetText(Format("{0}/{1}", card.r_cnt, card.EXTRA[taken]));
            // Both numbers become floats first, since 3 of 5 would be 0 in integer division
            // instead of 0.6.
            gauge->SetFill(static_cast<float>(card.r_cnt) / static_cast<float>(card.EXTRA[taken]));
        } else {
            tResetCnt->SetText("MAX");
            gauge->SetFill(1);
        }
        // The label follows what Draw does: without tickets the button leads to the purchase.
        tBtnDraw->SetText(Lan::Get(card.ticket == 0 ? "BingoTicket_Purchase" : "Str_Draw"));
        const TimeSpan left = QuestRules::EventTime() - now;
        // Held at zero, so a popup opened after the event's end does not show a negative time. The
        // timer's callback rewrites the same label afterwards.
        tLeftTime->SetText(EventLeft(std::max(left, TimeSpan::Zero())));
        uiTimeFlow->SetTimer(this, left, [this](TimeSpan rest) { tLeftTime->SetText(EventLeft(rest)); });
    }

private:
    // The order of the checks matters: the end of the event stops everything, a finished card is
    // reset, the tip may come in between, and only then is a ticket spent.
    void OnClick_Draw(bool all) {
        const DateTime now = ServerManager::GetServerTime();
        if (EventOver(now)) {
            return;
        }
        QuestData::Bingo& card = Card();
        // Tested before the tickets, so a finished card can be reset with none left.
        if (std::ssize(card.CheckBingo()) >= kLinesToCollect) {
            API::ResetBingo(1, ShopPopups::WaitForRewards(
                                   this, [this] { UpdateUi(ServerManager::GetServerTime()); },
                                   ShopPopups::IfNothing::NoPopup));
            return;
        }
        if (!all && card.ticket >= kManyTickets && !Preferences::HasKey(kTipShown)) {
            // Marked before the dialog opens, so the tip does not come again. The draw then waits
            // for the dialog's callback and is a single one, because "all" does not get here.
            Preferences::SetInt(kTipShown, 1);
            Popup_Common::Show(Lan::Get("Str_EventTip"))->AddCallBack(this, [this] { Draw(false); });
            return;
        }
        Draw(all);
    }

    // With 12 tickets "all" asks for 12 draws, otherwise for 1. At 0 tickets it turns to the
    // purchase, so a draw of 0 is not requested.
    void Draw(bool all) {
        QuestData::Bingo& card = Card();
        if (card.ticket == 0) {
            OnClick_GetTicket();
            return;
        }
        PopUpManager::Network(true);
        API::DrawBingo(all ? card.ticket : 1,
                       {this, [this, all](const ApiCallBack& result) {
                            // Undoes the Network(true) above before the result is looked at, so a
                            // failed draw clears it too.
                            PopUpManager::Network(false);
                            if (!result.success) {
                                ShopPopups::NetworkError();
                                return;
                            }
                            // Copied out of the result, because the effect may run later, from the
                            // reward popup's callback.
                            const int drawn = result.etc;
                            UpdateUi(ServerManager::GetServerTime());
                            const auto effect = [this, drawn] {
                                // An index outside the card's cells gets no highlight.
                                if (drawn >= 0 && drawn < std::ssize(listGrids)) {
                                    listGrids[drawn]->ShowEf();
                                }
                            };
                            // After drawing all, the highlight waits for the reward popup's
                            // callback; a single draw has no popup here and shows it at once.
                            if (all) {
                                ShopPopups::ShowRewardPopup(result.listRewards)->AddCallBack(this, effect);
                            } else {
                                effect();
                            }
                        }});
    }

    void OnClick_GetTicket() {
        // Checked here as well, because the ticket button comes straight to this method without
        // passing OnClick_Draw.
        if (EventOver(ServerManager::GetServerTime())) {
            return;
        }
        // The amount left is the limit minus what was bought: with a limit of 10 and 3 bought, 7
        // would remain.
        ShowTicketPurchase(this, Lan::Get("BingoTicket_Purchase"), RewardType::BingoTicket,
                           QuestData::Bingo::MAX_TICKET - Card().mission.buyTicket,
                           QuestData::Bingo::TICKET_COST, &API::BuyBingoTicket,
                           [this] { UpdateUi(ServerManager::GetServerTime()); });
    }

    void OnClick_GetSuperReward() {
        QuestData::Bingo& card = Card();
        // The first box is Epic; once one has been taken, the next is Legendary.
        const ItemGrade grade = card.l_r.empty() ? ItemGrade::Epic : ItemGrade::Legendary;
        // Before the box is earned, a tap only previews an item of its grade.
        if (!card.IsAbleToGetExtraBox()) {
            Lobby::ShowItemPreview(trPreview, {Reward::GetReward(RewardType::SelectItem, 1, ToInt(grade))});
            return;
        }
        auto* choice = OpenPopup<RewardChoiceScreen>(PopUpState::Popup_SelectReward);
        // If the screen does not open, nothing is claimed and the box stays available.
        if (!choice) {
            return;
        }
        choice->SetCount(1, 1);
        // The grade is captured with the choice, so the claim names the grade the player was
        // shown, even if l_r has changed by then.
        choice->SetGrade(grade, ItemRules::GetItemLvByAccountLv(), [this, grade](ItemType item) {
            API::GetExtraBoxReward(item, grade, ShopPopups::WaitForRewards(this, [this] {
                                       UpdateUi(ServerManager::GetServerTime());
                                   }));
        });
    }

    static void OnClick_Info() { Popup_Info::ShowNumbered("Bingo_Info", "Bingo_Info_{0}", 7); }

    Handle<Label> tTicketCnt;
    Handle<OnOff> onOff;
    std::vector<Handle<BingoCell_Grid>> listGrids;
    std::vector<Handle<BingoCell_Reward>> listRewards;
    Handle<Label> tResetCnt;
    Handle<Image> gauge;
    Handle<Label> tBtnDraw;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<Node> trPreview;
};
REGISTER_COMPONENT(BingoTap_MainGame);

// A product of the flower exchange.
class UiBingoShopElement : public Component {
public:
    void Load(const Element& element) override {
        uiReward = node()->FindInChildren<UiRewardElement>();
        price = node()->Find<Label>("price");
        tLeftCnt = node()->Find<Label>("tLeftCnt");
        oExchange = node()->Find("oExchange");
        oComplete = node()->Find("oComplete");
        Expose("OnClick_Exchange", [this] {
            // No handler is set until the first SetUi, so an earlier tap does nothing.
            if (onClicked) {
                onClicked(id);
            }
        });
    }
    // Has to run before SetUi, which looks up the limit and the price by the id stored here.
    void SetProduct(int row) {
        id = row;
        uiReward->SetReward(QuestData::Bingo::GetReward(row));
        price->SetText(Format("{0}", ChartManager::GetDataInt(Chart::Chart_Bingo, row, "Price")));
    }
    void SetUi(const QuestData::Bingo::Shop::P* entry, std::function<void(int)> clicked) {
        // No entry means nothing bought yet. With a limit of 5 that shows "5 / 5", and after 2
        // purchases "3 / 5".
        const int bought = entry ? entry->cnt : 0;
        const int max = ChartManager::GetDataInt(Chart::Chart_Bingo, id, "Max");
        tLeftCnt->SetText(Format("{0} / {1}", max - bought, max));
        // There are three states: exchange while the limit and the seeds allow it, complete once
        // the limit is reached, and neither when only the seeds fall short.
        oExchange->SetActive(bought < max &&
                             Card().seed >= ChartManager::GetDataInt(Chart::Chart_Bingo, id, "Price"));
        oComplete->SetActive(bought >= max);
        onClicked = std::move(clicked);
    }

    int id = 0;

private:
    Handle<UiRewardElement> uiReward;
    Handle<Label> price;
    Handle<Label> tLeftCnt;
    Handle<Node> oExchange;
    Handle<Node> oComplete;
    std::function<void(int)> onClicked;
};
REGISTER_COMPONENT(UiBingoShopElement);

// The exchange paid in the event's flowers.
class BingoTap_Shop : public Component {
public:
    void Load(const Element& element) override {
        uiElement = node()->FindInChildren<UiBingoShopElement>();
        listElements.emplace_back(uiElement);
        tSeed = node()->Find<Label>("tSeed");
    }
    // The products are set once here; UpdateUi later refreshes only the counts and buttons.
    void OnCreate() override {
        size_t shown = 0;
        for (const int row : RowsWhere(Chart::Chart_Bingo, "Sort", 2)) {
            // Cells are numbered by their own counter, because the row IDs from the chart are not
            // positions in the list.
            ShowCell(listElements, shown++)->SetProduct(row);
        }
    }
    // The tab popup passes the time to every body, but nothing in this one depends on it.
    void Show(bool shown, DateTime) {
        node()->SetActive(shown);
        if (shown) {
            UpdateUi();
        }
    }
    void UpdateUi() {
        QuestData::Bingo& card = Card();
        tSeed->SetText(Format("{0}", card.seed));
        for (const Handle<UiBingoShopElement>& cell : listElements) {
            // Purchases are matched by product ID, not by position. The entry's address is used
            // only during SetUi and not kept, so later changes to the list do no harm.
            const auto found = std::ranges::find(card.shop.l_p, cell->id, &QuestData::Bingo::Shop::P::id);
            cell->SetUi(found == card.shop.l_p.end() ? nullptr : &*found, [this](int id) { OnClicked(id); });
        }
    }

private:
    void OnClicked(int id) {
        // The exchange is sent from the callback, so it waits until CheckSelectionPackage runs it.
        ShopPopups::CheckSelectionPackage({QuestData::Bingo::GetReward(id)}, this, [this, id] {
            API::BingoShopExchange(id, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
        });
    }

    Handle<UiBingoShopElement> uiElement;
    std::vector<Handle<UiBingoShopElement>> listElements;
    Handle<Label> tSeed;
};
REGISTER_COMPONENT(BingoTap_Shop);

// The bingo event: its missions, its card and its exchange, one tab each.
class Popup_Bingo : public EventTabsPopup<EventTap_Mission, BingoTap_MainGame, BingoTap_Shop> {};
REGISTER_COMPONENT(Popup_Bingo);

}  // namespace game
