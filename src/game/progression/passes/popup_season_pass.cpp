/*
 * Runs the season pass: the reward ladder, the quests that feed it, and the sale of missing
 * points. The popups read the same live data through Season(), and GetLvAndMax turns its score
 * into a level and the score where the next level starts, negative at the top. Claims and
 * purchases go out through API or Page_Shop, and their callbacks redraw from the season data or
 * close the popup. The ladder also redraws when the record is saved and when the quest popup calls
 * back.
 */
#include <span>

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/display/hero_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/game_page/ui_mission_element.h"
#include "game/lobby/lobby.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/cost_data.h"
#include "game/player/server/server_manager.h"
#include "game/progression/passes/ui_pass.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// Points in one level. UpdateUi subtracts it from the next level's score to find where the present
// level began, so it has to match the spacing that GetLvAndMax uses.
constexpr int kLevelSpan = 50;
// Diamonds asked for one season point: 30 missing points cost 120.
constexpr int kDiaPerPoint = 4;

// Returns a reference to the live data, not a copy, so the popups share one state. It is the one
// place here that names the season's field.
QuestData::SeasonPass& Season() {
    return QuestData::info().sp24;
}

// The score at which the extra box gauge is full, read from the pass chart on each call.
int ExtraBoxScore() {
    return ChartManager::GetDataInt(Chart::Chart_Pass, QuestData::SeasonPass::EXTRA_BOX_ROW, "Score");
}

// The rungs whose rewards stand out: the first and every tenth, and those before and at every fifth.
int GradeOf(int rung) {
    // Rungs count from 1. The top grade is given to these four by number, so a rung 40 would not
    // get it.
    if (rung == 1 || rung == 10 || rung == 20 || rung == 30) {
        return 2;
    }
    // Rungs 5, 9, 15 and 19 give 1, while 4 and 14 give 0.
    return rung % 10 == 5 || rung % 10 == 9 ? 1 : 0;
}

}  // namespace

// The season's ladder: a free track and two bought ones, a level made of season points, and past the top
// the extra boxes that spare points buy.
class Popup_SeasonPass : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        uiPassElement = node()->Find("list")->FindInChildren<UiPassElement>();
        // The row from the template is also the first cell, so the list starts with one entry.
        listElements.emplace_back(uiPassElement);
        trSpecialReward = node()->Find("trSpecialReward");
        tPassLv = node()->Find<Label>("tPassLv");
        tPassExp = node()->Find<Label>("tPassExp");
        lvGauge = node()->Find<Image>("lvGauge");
        _scrollRect = node()->Find<ScrollView>("list");
        oBtnBuyBattle = node()->Find<Widget>("oBtnBuyBattle");
        oBtnBuyDark = node()->Find<Widget>("oBtnBuyDark");
        oBtnBuyBattle->node()->Find<Label>("tPrice")->SetText(
            ShopHelper::GetInAppPrice(ShopID::SeasonPass_1));
        oBtnBuyDark->node()->Find<Label>("tPrice")->SetText(ShopHelper::GetInAppPrice(ShopID::SeasonPass_2));
        oBtnGetAll = node()->Find("oBtnGetAll");
        extraReward = node()->Find<Image>("extraReward");
        extraReward2 = node()->Find<Image>("extraReward2");
        oExtraBoxTicker = node()->Find("oExtraBoxTicker");
        extraGauge = node()->Find<Image>("extraGauge");
        tExtraExp = node()->Find<Label>("tExtraExp");
        trExtra = node()->Find("trExtra");
        trPreview = node()->Find("trPreview");
        // Looks up onClickGetAll at the click. UpdateUi replaces that function on each redraw, so
        // handing it over here would fix the empty one it holds at load.
        Expose("OnClick_GetAllReward", [this] { onClickGetAll(); });
        Expose("OnClick_GetExtraBox", &Popup_SeasonPass::OnClick_GetExtraBox);
        Expose("OnClick_Super", [this] { BuyPass(ShopID::SeasonPass_1); });
        Expose("OnClick_Hyper", [this] { BuyPass(ShopID::SeasonPass_2); });
        Expose("OnClick_ExtraReward", [] { ShowHero(HeroHelper::NEW_HERO); });
        Expose("OnClick_ExtraReward2", [] { ShowHero(HeroHelper::SUB_HERO); });
        Expose("OnClick_SeasonMission", &Popup_SeasonPass::OnClick_SeasonMission);
        Expose("OnClick_Info", &Popup_SeasonPass::OnClick_Info);
    }

    void OnCreate() override {
        UIPopUp::OnCreate();
        int rung = 0;
        for (const int id : QuestHelper::GetPassIds(PassKind::Season)) {
            // The index counts from 0 and the grade from 1: the first id goes to cell 0 and is
            // graded as rung 1, the tenth goes to cell 9 and is graded as rung 10.
            UiPassElement* row = ShowCell(listElements, rung++);
            row->SetPass(id);
            row->SetPassGrade(GradeOf(rung));
        }
        // Moved once the rows exist, so that the special reward heads the list and the extra box
        // closes it; rows added after these moves could end up behind the box.
        trSpecialReward->SetAsFirstSibling();
        trSpecialReward->SetActive(true);
        extraReward->SetSprite(HeroDisplay::GetHeroRewardIcon(HeroHelper::NEW_HERO));
        extraReward2->SetSprite(HeroDisplay::GetHeroRewardIcon(HeroHelper::SUB_HERO));
        trExtra->SetAsLastSibling();
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi();
    }

    void OnRecordSaved() override { UpdateUi(); }

    void Tick() override {
        // The buy buttons fade out over the last tenth of the ladder.
        const float y = 1 - _scrollRect->NormalizedPosition();
        // At y = 0.1 and beyond the buttons are fully visible. At 0.05 the opacity is 1 - 0.5
        // squared, which is 0.75, and at 0 it is 0. The square makes the fade start gently and end
        // quickly.
        const float faded = y <= 0.1f ? 1 - std::pow((0.1f - y) * 10, 2.f) : 1;
        oBtnBuyBattle->SetOpacity(faded);
        oBtnBuyDark->SetOpacity(faded);
    }

    void UpdateUi() {
        const QuestData::SeasonPass& season = Season();
        const QuestData::Pass& pass = season.p;
        const int score = pass.score;
        const auto [lv, next] = season.GetLvAndMax();
        tPassLv->SetText(Format("{0}", lv));
        // No level is left to reach, so there is no span to measure and the gauge is simply full.
        if (next == -1) {
            tPassExp->SetText("Max");
            lvGauge->SetFill(1);
        } else {
            // With a score of 120 and the next level at 150, the level began at 100: the label
            // reads 20/50 and the gauge is filled to 0.4.
            const int base = next - kLevelSpan;
            tPassExp->SetText(Format("{0}/{1}", score - base, next - base));
            // The casts keep this from being an integer division, which would show every
            // unfinished level as empty.
            lvGauge->SetFill(static_cast<float>(score - base) / static_cast<float>(next - base));
        }
        for (const Handle<UiPassElement>& row : listElements) {
            row->SetPass(pass, PassKind::Season, lv, score);
        }
        // Each buy button goes once its own track is owned: the one priced as SeasonPass_1 with
        // isB, the one priced as SeasonPass_2 with isD.
        oBtnBuyBattle->node()->SetActive(!pass.isB);
        oBtnBuyDark->node()->SetActive(!pass.isD);

        const int x = ExtraBoxScore();
        // The mark needs both enough points and a box still left under the maximum.
        oExtraBoxTicker->SetActive(score >= x && season.extraBox < QuestData::SeasonPass::EXTRA_BOX_MAX);
        tExtraExp->SetText(Format("{0}/{1}", score, x));
        extraGauge->SetFill(static_cast<float>(score) / static_cast<float>(x));

        oBtnGetAll->SetActive(season.IsPassRewardAble());
        // The score is copied, so the claim sends the score this redraw showed. Each redraw builds
        // the handler again, which keeps the two in step.
        onClickGetAll = [this, score] {
            API::GetAllPassReward(PassKind::Season, score,
                                  ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
        };
    }

private:
    static void ShowHero(UnitType hero) {
        PopUpManager::Show<Popup_RewardInfo>()->SetReward(
            Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
    }

    void OnClick_GetExtraBox() {
        const QuestData::SeasonPass& season = Season();
        // The maximum is tested before the points, so a player who has taken every box gets the
        // message and not a preview.
        if (season.extraBox >= QuestData::SeasonPass::EXTRA_BOX_MAX) {
            ToastManager::SetText(Lan::Format("Str_WarningMaxAcquire", QuestData::SeasonPass::EXTRA_BOX_MAX));
            return;
        }
        // With no box to claim yet, the same tap shows what a box holds.
        if (!season.IsAbleToGetExtraBox()) {
            Lobby::ShowItemPreview(trPreview, season.GetExtraBoxRewards());
            return;
        }
        API::GetSeasonPassExtraBox(ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }

    void BuyPass(ShopID shop) {
        Page_Shop::BuyInApp(shop, this, [this](const ApiCallBack& bought) {
            // A purchase that did not go through leaves the screen as it is, without a message
            // from here.
            if (!bought.success) {
                return;
            }
            // A purchase may bring no rewards of its own. The popup is then skipped, but the
            // redraw below still has to run to hide the button of the track just bought.
            if (!bought.listRewards.empty()) {
                ShopPopups::ShowRewardPopup(bought.listRewards);
            }
            UpdateUi();
        });
    }

    void OnClick_SeasonMission() {
        // Quest claims raise the season score, so the ladder is redrawn when the quest popup calls
        // back.
        PopUpManager::Show(PopUpState::Popup_SeasonPassQuest)->AddCallBack(this, [this] { UpdateUi(); });
    }

    static void OnClick_Info() { Popup_Info::ShowNumbered("SeasonPass_Info", "SeasonPass_Info_{0}", 5); }

    Handle<UiPassElement> uiPassElement;
    std::vector<Handle<UiPassElement>> listElements;
    Handle<Node> trSpecialReward;
    Handle<Label> tPassLv;
    Handle<Label> tPassExp;
    Handle<Image> lvGauge;
    Handle<ScrollView> _scrollRect;
    Handle<Widget> oBtnBuyBattle;
    Handle<Widget> oBtnBuyDark;
    Handle<Node> oBtnGetAll;
    std::function<void()> onClickGetAll;
    Handle<Image> extraReward;
    Handle<Image> extraReward2;
    Handle<Node> oExtraBoxTicker;
    Handle<Image> extraGauge;
    Handle<Label> tExtraExp;
    Handle<Node> trExtra;
    Handle<Node> trPreview;
};
REGISTER_COMPONENT(Popup_SeasonPass);

// The day's season quests, whose claims raise the season pass.
class Popup_SeasonPassQuest : public UIPopUp {
public:
    // Chooses both the rows read from the chart and the quests that the claims name, so the two
    // cannot drift apart.
    static constexpr QuestSort qSort = QuestSort::SeasonPass;

    void Load(const Element& element) override {
        UIPopUp::Load(element);
        uiElement = node()->Find("list")->FindInChildren<UiMissionElement>();
        listElements.emplace_back(uiElement);
        oBtnGetAll = node()->Find("oBtnGetAll");
        tLeftTime = node()->Find<Label>("tLeftTime");
        timeFlow = node()->Find<UiTimeFlow>("timeFlow");
        scroll = node()->Find<ScrollView>("list");
        Expose("OnClick_GetRewardAll", &Popup_SeasonPassQuest::OnClick_GetRewardAll);
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi();
        // Comes after UpdateUi, so the rows are in place before the list scrolls to its start.
        scroll->ScrollTo(0, 0.1f);
    }

    void UpdateUi() {
        const DateTime now = ServerManager::GetServerTime();
        // Binds to the quest part of the live season, so CheckTimer works on the real data and not
        // on a copy.
        QuestData::Quest& quest = Season();
        // Runs before the rows are filled, so that they show the state it leaves behind.
        quest.CheckTimer(now);
        const std::vector<QuestType> rows = QuestHelper::GetChartQuests(qSort);
        // Hiding all cells first covers a list that has become shorter: with 8 cells and 6 quests,
        // the last 2 stay hidden.
        HideCells(listElements);
        for (size_t i = 0; i < rows.size(); ++i) {
            UiMissionElement* row = ShowCell(listElements, i);
            row->SetUi(quest, quest.GetElement(rows[i]));
            row->SetCallBack(
                this, [this](UiMissionElement* claimed) { OnClick_GetReward(claimed); },
                &UiMissionElement::CloseAllAndGo);
        }
        // The nodes go back into list order first, so the order left by an earlier sort does not
        // carry over into this one.
        for (const Handle<UiMissionElement>& row : listElements) {
            row->node()->SetAsLastSibling();
        }
        // Only the cells filled in this round are sorted; the hidden ones behind them are left
        // out.
        SortClaimRows(std::span(listElements).first(rows.size()), ClaimWalk::FromLast);
        oBtnGetAll->SetActive(quest.IsQuestGetAble());
        const TimeSpan left = quest.GetLeftTime(now);
        ShowLeft(left);
        // UpdateUi also runs after each claim, so the countdown already going is dropped before a
        // new one is set.
        timeFlow->Dispose();
        // Runs the whole redraw again from the timer, with a new server time, a new CheckTimer and
        // the next countdown.
        const auto again = [this] { UpdateUi(); };
        timeFlow->SetTimer(
            this, left, [this](TimeSpan rest) { ShowLeft(rest); }, again, again);
    }

private:
    void ShowLeft(TimeSpan left) {
        tLeftTime->SetText(Lan::Get("Str_LeftTime") + " : " + UiTexts::GetLeftDate(left));
    }

    void OnClick_GetReward(const UiMissionElement* row) {
        // Claimed makes the matching Network(false) call, for a single claim as well as for all of
        // them.
        PopUpManager::Network(true);
        API::GetQuestElementReward(qSort, row->questType,
                                   {this, [this](const ApiCallBack& r) { Claimed(r); }});
    }

    void OnClick_GetRewardAll() {
        PopUpManager::Network(true);
        API::GetQuestAllReward(qSort, {this, [this](const ApiCallBack& r) { Claimed(r); }});
    }

    void Claimed(const ApiCallBack& result) {
        PopUpManager::Network(false);
        // A failed claim leaves the rows as they were, so the player can tap again.
        if (!result.success) {
            ShopPopups::NetworkError();
            return;
        }
        UpdateUi();
    }

    Handle<UiMissionElement> uiElement;
    std::vector<Handle<UiMissionElement>> listElements;
    Handle<Node> oBtnGetAll;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> timeFlow;
    Handle<ScrollView> scroll;
};
REGISTER_COMPONENT(Popup_SeasonPassQuest);

// Sells, for diamonds, the season points missing to the next level.
class Popup_SPassBuyScore : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        tExplain = node()->Find<Label>("tExplain");
        tPrice = node()->Find<Label>("amount");
        Expose("OnClick_Buy", [this] {
            // Empty when there is no next level to buy, and the button then does nothing.
            if (onClicked) {
                onClicked();
            }
        });
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        const QuestData::SeasonPass& season = Season();
        const auto [lv, next] = season.GetLvAndMax();
        // Cleared before the early return, so that at the top level the button cannot run the
        // handler of an earlier opening with its old numbers.
        onClicked = {};
        if (next < 0) {
            return;
        }
        // With a score of 120 and the next level at 150, 30 points are missing and the price is
        // 120 diamonds.
        const int needScore = next - season.p.score;
        const int needDia = needScore * kDiaPerPoint;
        tPrice->SetText(Format("{0}", needDia));
        tExplain->SetText(Lan::Format("SeasonUnLockWithDia", needScore));
        // Both numbers are copied, so the player buys and pays exactly what the popup showed, even
        // if the score changes while it is open.
        onClicked = [this, needScore, needDia] {
            // Checked at the click and not on opening, since the diamonds may have changed in
            // between. Without enough of them no request is sent.
            if (!CostData::info().IsCost(RewardType::Dia, needDia)) {
                ShopPopups::NoCost();
                return;
            }
            PopUpManager::Network(true);
            API::BuySeasonPassScore(needScore, needDia, {this, [this](const ApiCallBack& result) {
                                                             PopUpManager::Network(false);
                                                             if (!result.success) {
                                                                 ShopPopups::NetworkError();
                                                                 return;
                                                             }
                                                             // Closes on success only; after a network error the
                                                             // popup stays open with the same offer.
                                                             HideUI();
                                                         }});
        };
    }

private:
    Handle<Label> tExplain;
    Handle<Label> tPrice;
    std::function<void()> onClicked;
};
REGISTER_COMPONENT(Popup_SPassBuyScore);

}  // namespace game
