/*
 * Runs the roulette event, a popup with a tab for missions and a tab for the wheel. The wheel tab
 * reads tickets, draws and claimed milestones from the one QuestData::Roulette that Wheel()
 * returns. A draw goes to the API first; its answer holds the piece to stop at and the rewards,
 * and a tween then turns the wheel towards that piece. The arrow is told nothing of this: it
 * watches the wheel's rotation and clicks by itself. The numbers on the tab change as soon as the
 * answer arrives, while the reward popup waits for the wheel to stop.
 */
#include <cmath>

#include "engine/animation/tween.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/catalogue/roulette_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/progression/events/event_mission.h"
#include "game/progression/events/event_tickets.h"
#include "game/progression/events/ui_score_reward_element.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// Ten pieces make up the full circle.
constexpr float kPieceDegrees = 36;
constexpr float kSpinSeconds = 2;
// Three turns of 360 degrees, taken off the angle to stop at, so the wheel turns towards negative
// angles.
constexpr float kFullTurns = 1080;
// GaugeWidth counts in this unit, so the gauge lines up with the strip only while each milestone
// takes up this width.
constexpr float kCellWidth = 150;
// The chart row of the first milestone. GaugeWidth counts on from it instead of using the list of
// rows, so the milestone rows must follow one another without a gap.
constexpr int kFirstMilestone = 40;

QuestData::Roulette& Wheel() {
    return QuestData::info().roulette;
}

// Serves the pieces and the milestones alike, since both are rows of the same chart.
Reward RowReward(int row) {
    return Reward::GetReward(ChartManager::GetData(Chart::Chart_Roulette, row, "Reward"));
}

}  // namespace

// One piece of the wheel.
class RoulettePiece : public Component {
public:
    void Load(const Element& element) override {
        uiPackageElement = node()->FindInChildren<UiRewardElement>();
    }
    void SetReward(const Reward& reward) { uiPackageElement->SetReward(reward); }

private:
    Handle<UiRewardElement> uiPackageElement;
};
REGISTER_COMPONENT(RoulettePiece);

// The pointer over the wheel. It has no body of its own: each time a piece passes under it, it is knocked
// aside by `windStrength` degrees and swings back, with a click.
class RouletteArrow : public Component {
public:
    void Load(const Element& element) override {
        windStrength = element.Float("windStrength", windStrength);
        // Looked up from the parent, because the wheel lies outside the arrow's own node.
        wheel = node()->parent()->Find("trRoulette");
    }
    void FixedTick() override {
        // Half a piece is added so that the change falls on the border between two pieces and not
        // on the middle of one: 17 degrees gives piece 0, 19 gives piece 1. The floor keeps this
        // even below zero, where the wheel spends most of a spin: -19 gives -1, while a plain cast
        // would round it to 0 and miss a click.
        const auto piece =
            static_cast<int>(std::floor((wheel->localRotation() + kPieceDegrees / 2) / kPieceDegrees));
        if (piece == lastPiece) {
            return;
        }
        lastPiece = piece;
        Sound_Manager::Play_Sound("Ability");
        // The last swing may still be running. Three turns in two seconds pass a piece about every
        // 0.07 seconds on average, and a full swing takes 0.16, so without this the tweens would
        // pile up on one node.
        Tween::KillAll(node());
        // The knock goes to four times windStrength, 20 degrees at the default of 5, and the way
        // back takes three times as long.
        Tween::Sequence(this)
            .Append(Tween::Rotate(node(), windStrength * 4, 0.04f))
            .Append(Tween::Rotate(node(), 0, 0.12f));
    }

    float windStrength = 5;

private:
    Handle<Node> wheel;
    // Matches a wheel at rest at angle 0, so the first tick makes no click.
    int lastPiece = 0;
};
REGISTER_COMPONENT(RouletteArrow);

// The wheel, its tickets and the strip of rewards for the spins made.
class RouletteTap_MainGame : public Component {
public:
    void Load(const Element& element) override {
        tTicket = node()->Find<Label>("tTicket");
        tDraw = node()->Find<Label>("tDraw");
        _scrollRect = node()->Find<ScrollView>("milestones");
        _uiScoreRewardElement = node()->Find("milestones")->FindInChildren<UiScoreRewardElement>();
        listScoreElements.emplace_back(_uiScoreRewardElement);
        _rectGauge = node()->Find<Widget>("rectGauge");
        trRoulette = node()->Find("trRoulette");
        // The text "all" from the layout spends every ticket held; anything else is a single spin.
        Expose("OnClick_Draw", Action([this](const std::string& all) { OnClick_Draw(all == "all"); }));
        Expose("OnClick_BuyTicket", &RouletteTap_MainGame::OnClick_BuyTicket);
        Expose("OnClick_Tip", &RouletteTap_MainGame::OnClick_Tip);
    }

    void OnCreate() override {
        for (RoulettePiece* piece : trRoulette->AllInChildren<RoulettePiece>(false)) {
            listPieces.emplace_back(piece);
        }
        const std::vector<int> ids = RouletteHelper::GetIds(RouletteHelper::WHEEL);
        // The first piece gets the reward of the first wheel row, and so on, so the order of the
        // pieces in the layout decides what each one shows.
        for (size_t i = 0; i < listPieces.size() && i < ids.size(); ++i) {
            listPieces[i]->SetReward(RowReward(ids[i]));
        }
    }

    void Show(bool shown) {
        node()->SetActive(shown);
        if (shown) {
            // Apart from this, only the end of a turn clears the flag, so a turn that never
            // finished would keep the draw button dead.
            isPlaying = false;
            UpdateUi();
        }
    }

    void UpdateUi() {
        QuestData::Roulette& wheel = Wheel();
        // Must come before the fields are read, so that the tickets and draws shown are those left
        // after the check.
        wheel.CheckTimer(ServerManager::GetServerTime());
        tTicket->SetText(Format("{0}", wheel.ticket));
        const std::vector<int> rows = RouletteHelper::GetIds(1);
        // Every cell is hidden first and ShowCell brings back one for each row, so a cell without
        // a row stays hidden.
        HideCells(listScoreElements);
        int reached = 0;
        std::optional<size_t> firstClaimable;
        for (size_t i = 0; i < rows.size(); ++i) {
            const int need = ChartManager::GetDataInt(Chart::Chart_Roulette, rows[i], "Etc");
            UiScoreRewardElement* cell = ShowCell(listScoreElements, i);
            cell->SetReward(RowReward(rows[i]));
            cell->SetUi(static_cast<int>(i), need, wheel.draw >= need, wheel.IsAlreadyGet(rows[i]),
                        [this](UiScoreRewardElement* claimed) { OnClicked_GetReward(claimed); });
            // A claim needs the chart row, while idx holds just the position in the strip, so the
            // cell carries both.
            cell->parserID = rows[i];
            if (wheel.draw >= need) {
                reached = static_cast<int>(i) + 1;
            }
            // Asks the cell for the state that SetUi has just given it, so it must stay below that
            // call. Only the first hit is kept.
            if (cell->IsGetAble() && !firstClaimable) {
                firstClaimable = i;
            }
        }
        // The first milestone to claim is brought whole into the strip, its button with it.
        if (firstClaimable) {
            _scrollRect->ScrollToShow(listScoreElements.at(*firstClaimable)->node()->Get<Widget>());
        }
        _rectGauge->SetWidth(GaugeWidth(wheel.draw, reached, rows));
        tDraw->SetText(Lan::Format("Str_RouletteDrawCnt", wheel.draw));
    }

    // 150 for each milestone reached, and a share of the next.
    static float GaugeWidth(int draw, int reached, const std::vector<int>& rows) {
        if (rows.empty()) {
            return 0;
        }
        const auto need = [](int row) { return ChartManager::GetDataInt(Chart::Chart_Roulette, row, "Etc"); };
        // This is the need of the highest row number, not the highest need; the two agree as long
        // as needs rise with the rows.
        const int top = need(*std::ranges::max_element(rows));
        // With one milestone reached this reads row 40, the first. With none reached the stretch
        // begins at 0.
        const int prev = reached > 0 ? need(kFirstMilestone - 1 + reached) : 0;
        // With the last milestone reached there is no next row to read, so the width ends at full
        // cells.
        if (prev >= top) {
            return kCellWidth * static_cast<float>(reached);
        }
        const int next = need(kFirstMilestone + reached);
        // With needs of 10, 30 and 50 and 35 draws, two are reached, so the share is (35 - 30) /
        // (50 - 30) = 0.25 and the gauge is 300 + 37.5 = 337.5 wide.
        const float share =
            std::clamp(static_cast<float>(draw - prev) / static_cast<float>(next - prev), 0.f, 1.f);
        return kCellWidth * static_cast<float>(reached) + kCellWidth * share;
    }

    bool IsPlaying() const { return isPlaying; }

private:
    void OnClick_Draw(bool all) {
        if (isPlaying) {
            return;
        }
        const int held = Wheel().ticket;
        const int spins = all ? held : 1;
        // With no tickets, "all" asks for 0 spins and the second test alone would let it through;
        // the first one stops it.
        if (held == 0 || held < spins) {
            ShopPopups::NoCost();
            return;
        }
        PopUpManager::Network(true);
        API::DrawRoulette(spins, {this, [this](const ApiCallBack& result) {
                                      PopUpManager::Network(false);
                                      if (!result.success) {
                                          ShopPopups::NetworkError();
                                          return;
                                      }
                                      // Raised only after a success, so a failed draw leaves the
                                      // wheel ready for another try.
                                      isPlaying = true;
                                      // From where it stands within one turn, three turns and more to the
                                      // piece.
                                      const float from = std::fmod(trRoulette->localRotation(), 360.f);
                                      // fmod keeps the sign, so a wheel left at -1044 gives -324
                                      // and is put at 36. It looks the same, and the next spin
                                      // does not start from an ever larger negative angle.
                                      trRoulette->SetLocalRotation(from < 0 ? from + 360 : from);
                                      // For piece 3 this is 108 - 1080 = -972, which shows the
                                      // same position as 108. From 36 the wheel travels 1008
                                      // degrees.
                                      const float to =
                                          static_cast<float>(result.etc) * kPieceDegrees - kFullTurns;
                                      // A copy, because the popup opens two seconds later, when
                                      // the result passed to this callback may be gone.
                                      const std::vector<Reward> granted = result.listRewards;
                                      Tween::Rotate(trRoulette, to, kSpinSeconds)
                                          .SetEase(Ease::OutCubic)
                                          .OnFixedStep()
                                          .OnComplete([this, granted] {
                                              ShopPopups::ShowRewardPopup(granted);
                                              isPlaying = false;
                                              Sound_Manager::Play_Sound("UpgradeFail");
                                          });
                                      // Runs while the wheel is still turning, so the spent
                                      // tickets and the new draw count show at once.
                                      UpdateUi();
                                  }});
    }

    // The row is copied out of the cell first, so the later callbacks do not depend on what the
    // cell holds by then. The claim itself is sent from the callback of CheckSelectionPackage.
    void OnClicked_GetReward(const UiScoreRewardElement* cell) {
        const int row = cell->parserID;
        ShopPopups::CheckSelectionPackage({RowReward(row)}, this, [this, row] {
            API::GetRouletteStackReward(row, {this, [this](const ApiCallBack& result) {
                                                  if (!result.success) {
                                                      ShopPopups::NetworkError();
                                                      return;
                                                  }
                                                  ShopPopups::ShowRewardPopup(result.listRewards);
                                                  UpdateUi();
                                              }});
        });
    }

    void OnClick_BuyTicket() {
        // What can still be bought is the maximum less the tickets already bought, worked out at
        // the moment of the press.
        ShowTicketPurchase(this, Lan::Get("RouletteTicket_Purchase"), RewardType::RouletteTicket,
                           QuestData::Roulette::MAX_TICKET - Wheel().mission.buyTicket,
                           QuestData::Roulette::TICKET_COST, &API::BuyRouletteTicket, [this] { UpdateUi(); });
    }

    static void OnClick_Tip() { Popup_Info::ShowNumbered("Roulette_Info", "Roulette_Info_{0}", 4); }

    Handle<Label> tTicket;
    Handle<Label> tDraw;
    Handle<ScrollView> _scrollRect;
    Handle<UiScoreRewardElement> _uiScoreRewardElement;
    Handle<Widget> _rectGauge;
    std::vector<Handle<UiScoreRewardElement>> listScoreElements;
    Handle<Node> trRoulette;
    std::vector<Handle<RoulettePiece>> listPieces;
    // While this is set, OnClick_Draw ignores presses.
    bool isPlaying = false;
};
REGISTER_COMPONENT(RouletteTap_MainGame);

// The roulette event: its missions and its wheel.
class Popup_Roulette : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        mission = node()->FindInChildren<EventTap_Mission>();
        mainGame = node()->FindInChildren<RouletteTap_MainGame>();
        tabs_ = node()->Get<TabView>();
        tabs_->changed.Add(this, [this](int tab) { OnClick_ShowTap(tab); });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        OnClick_ShowTap(tap);
    }

    // Handles both a tab press and the opening of the popup. The tab view is set without a
    // notification, since a notification would call this method again.
    void OnClick_ShowTap(int shown) {
        tap = shown;
        mission->Show(tap == 0, ServerManager::GetServerTime());
        mainGame->Show(tap == 1);
        tabs_->SelectWithoutNotify(tap);
    }

private:
    Handle<EventTap_Mission> mission;
    Handle<RouletteTap_MainGame> mainGame;
    Handle<TabView> tabs_;
    // The wheel comes first. The choice is kept, so showing this popup again returns to the tab
    // last used.
    int tap = 1;
};
REGISTER_COMPONENT(Popup_Roulette);

}  // namespace game
