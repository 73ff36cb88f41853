/*
 * Shows two event popups and sends the claims made in them. Both take their state from QuestData
 * and draw it in UpdateUi, which ShowUI runs at each opening, while Load and OnCreate have
 * gathered and filled the cells before. A press goes to an API call, and its callback changes the
 * display: the first popup hides just the button pressed, the second draws everything again. In
 * the first popup, position is the link between reward cell, button and quest row, so the layout
 * must keep the order of QuestHelper::GetChartQuests.
 */
#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/hero_display.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby/game_page/ui_mission_element.h"
#include "game/player/quest_data.h"
#include "game/player/reward_tables.h"
#include "game/progression/events/ui_score_reward_element.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// The score needed rises by this much from one reward to the next. A fifth reward would need 100,
// the score at which the gauges are full.
constexpr int kGrowthScoreStep = 20;
constexpr int kGrowthScoreMax = 100;
constexpr int kGrowthRewards = 901;

}  // namespace

// One shared count and a reward at each of its milestones.
class Popup_200Event : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        for (UiRewardElement* cell : node()->Find("rewards")->AllInChildren<UiRewardElement>()) {
            listRewards.emplace_back(cell);
        }
        // Each in a place of its own, so that it stays below its reward when the others are hidden.
        for (const Node* place : node()->Find("buttons")->children()) {
            // A place must hold at least one child, and the button must be the first of them.
            l_oBtnGets.emplace_back(place->children().front());
        }
        fillGauge = node()->Find<Image>("fillGauge");
        tCount = node()->Find<Label>("tCount");
        // The index comes from the layout as text. The handler is empty until UpdateUi has run
        // once, so a press before that does nothing.
        Expose("OnClick_GetReward", Action([this](const std::string& idx) {
                   if (onClickGet) {
                       onClickGet(RequireInt(idx));
                   }
               }));
    }

    void OnCreate() override {
        UIPopUp::OnCreate();
        QuestData::Quest& quest = *QuestData::info().GetQuest(QuestSort::Event2M);
        const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::Event2M);
        // Stops at the shorter of the two lists: a row without a cell is skipped, and a cell
        // without a row keeps what the layout gave it.
        for (size_t i = 0; i < rows.size() && i < listRewards.size(); ++i) {
            listRewards[i]->SetReward(quest.GetReward(rows[i], 0));
        }
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi();
    }

    void UpdateUi() {
        QuestData::Quest& quest = *QuestData::info().GetQuest(QuestSort::Event2M);
        const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::Event2M);
        int count = 0;
        // Starts at 1 so that the division for the gauge never meets a zero, even with no rows at
        // all.
        int largest = 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QuestData::QuestElement& element = quest.GetElement(rows[i]);
            const int target = quest.GetTargetValue(rows[i]);
            if (i < l_oBtnGets.size()) {
                l_oBtnGets[i]->SetActive(!element.g && element.c >= target);
            }
            // Each row overwrites the value of the one before, so the last row decides the number
            // shown. That is enough because the rows share one count. With targets of 10, 20 and
            // 50 and a count of 25, the gauge is half full.
            count = element.c;
            largest = std::max(largest, target);
        }
        fillGauge->SetFill(static_cast<float>(count) / static_cast<float>(largest));
        tCount->SetText(Format("{0}", count));
        // Set again at each update to the same handler. It lives in the popup itself, so the
        // captured pointer stays valid for as long as the handler can be called through it.
        onClickGet = [this](int idx) { Claim(idx); };
    }

private:
    // The index is checked against rows fetched at the time of the press, because it comes from
    // the layout and not from this code.
    void Claim(int idx) {
        const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::Event2M);
        if (idx < 0 || idx >= std::ssize(rows)) {
            return;
        }
        // The callback hides the claimed button without reading the quest again; the next ShowUI
        // works out all the buttons from the data.
        API::GetQuestElementReward(
            QuestSort::Event2M, rows[idx],
            ShopPopups::WaitForRewards(this, [this, idx] { l_oBtnGets.at(idx)->SetActive(false); }));
    }

    std::vector<Handle<UiRewardElement>> listRewards;
    std::vector<Handle<Node>> l_oBtnGets;
    Handle<Image> fillGauge;
    Handle<Label> tCount;
    std::function<void(int)> onClickGet;
};
REGISTER_COMPONENT(Popup_200Event);

// The growth missions of the featured new hero, and the rewards that their claimed score pays.
class Popup_NewHeroGrowth : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        // The one row found in the layout opens the list that OnCreate hands to ShowCell, with one
        // index for each quest.
        uiElement = node()->Find("list")->FindInChildren<UiMissionElement>();
        listElements.emplace_back(uiElement);
        tName = node()->Find<Label>("tName");
        rewardGauge.emplace_back(node()->Find<Image>("rewardGauge"));
        rewardGauge.emplace_back(node()->Find<Image>("rewardGauge2"));
        // The order of these two matters, since UpdateUi picks them by index: the first shows the
        // score with its maximum, such as "60/100", the second the score alone, "60".
        rewardCnt.emplace_back(node()->Find<Label>("tScoreOf"));
        rewardCnt.emplace_back(node()->Find<Label>("tScore"));
        oBtnGetAll = node()->Find("oBtnGetAll");
        Expose("OnClick_GetAllReward", &Popup_NewHeroGrowth::OnClick_GetAllReward);
    }

    void OnCreate() override {
        UIPopUp::OnCreate();
        QuestData::Quest& quest = Growth();
        const std::vector<QuestType> rows = QuestHelper::GetChartQuests(QuestSort::HNewGrowth);
        for (size_t i = 0; i < rows.size(); ++i) {
            UiMissionElement* row = ShowCell(listElements, i);
            // This ties the row to its quest. Later updates find the quest through the row's
            // questType and not through its position, so the pairing holds wherever the row stands
            // in the list.
            row->SetUi(quest, quest.GetElement(rows[i]));
            row->SetCallBack(
                this, [this](UiMissionElement* claimed) { OnClick_GetReward(claimed); },
                &UiMissionElement::CloseAllAndGo);
        }
        tName->SetText(Lan::Format("Str_HeroGrowthMission", HeroDisplay::GetHeroName(HeroHelper::NEW_HERO)));
        for (UiScoreRewardElement* cell : node()->AllInChildren<UiScoreRewardElement>()) {
            _listRewardElements.emplace_back(cell);
        }
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        UpdateUi();
    }

    // Safe to call at any time after OnCreate: it reads everything again from the quest and keeps
    // no earlier result. The callbacks of all three kinds of claim end here.
    void UpdateUi() {
        QuestData::Quest& quest = Growth();
        for (const Handle<UiMissionElement>& row : listElements) {
            row->SetUi(quest, quest.GetElement(row->questType));
        }
        // Comes after the loop, so that the rows are sorted by the state they have just been
        // given.
        SortClaimRows(listElements, ClaimWalk::FromLast);
        const int score = quest.GetScore();
        const std::vector<Reward> rewards = RewardTables::GetContentsReward(kGrowthRewards);
        for (size_t k = 0; k < _listRewardElements.size() && k < rewards.size(); ++k) {
            // The threshold follows from the position: the first cell needs 20, the third 60. At a
            // score of 60 the first three count as reached and the fourth, at 80, does not.
            const int need = kGrowthScoreStep * static_cast<int>(k + 1);
            _listRewardElements[k]->SetReward(rewards[k]);
            // The position k is also the key under which the quest remembers a paid reward, and it
            // comes back as the cell's idx when ClaimScore sends the claim.
            _listRewardElements[k]->SetUi(static_cast<int>(k), need, score >= need,
                                          quest.IsRewardGet(static_cast<int>(k)),
                                          [this](UiScoreRewardElement* cell) { ClaimScore(cell->idx); });
        }
        for (const Handle<Image>& gauge : rewardGauge) {
            // The cast keeps the fraction that a division of two integers would lose: a score of
            // 45 fills 0.45 of the gauge.
            gauge->SetFill(static_cast<float>(score) / kGrowthScoreMax);
        }
        rewardCnt[0]->SetText(Format("{0}/{1}", score, kGrowthScoreMax));
        rewardCnt[1]->SetText(Format("{0}", score));
        oBtnGetAll->SetActive(quest.IsQuestGetAble());
    }

private:
    // The result is used without a check, so QuestData must hold a quest of this sort before the
    // popup is created.
    static QuestData::Quest& Growth() { return *QuestData::info().GetQuest(QuestSort::HNewGrowth); }

    // Claims a single mission. The network indicator is raised here by hand, so the callback
    // lowers it before anything else, on success and on failure alike; otherwise it would stay up
    // after an error.
    void OnClick_GetReward(const UiMissionElement* row) {
        PopUpManager::Network(true);
        API::GetQuestElementReward(QuestSort::HNewGrowth, row->questType,
                                   {this, [this](const ApiCallBack& result) {
                                        PopUpManager::Network(false);
                                        if (!result.success) {
                                            ShopPopups::NetworkError();
                                            return;
                                        }
                                        UpdateUi();
                                    }});
    }

    void OnClick_GetAllReward() {
        API::GetQuestAllReward(QuestSort::HNewGrowth,
                               ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    }

    // The call takes a list of reward positions, and one press sends a list of one.
    void ClaimScore(int idx) {
        API::GetQuestScoreReward(QuestSort::HNewGrowth, {idx},
                                 ShopPopups::WaitForRewards(
                                     this, [this] { UpdateUi(); }, ShopPopups::IfNothing::NoPopup));
    }

    Handle<UiMissionElement> uiElement;
    std::vector<Handle<UiMissionElement>> listElements;
    Handle<Label> tName;
    std::vector<Handle<Image>> rewardGauge;
    std::vector<Handle<Label>> rewardCnt;
    Handle<Node> oBtnGetAll;
    std::vector<Handle<UiScoreRewardElement>> _listRewardElements;
};
REGISTER_COMPONENT(Popup_NewHeroGrowth);

}  // namespace game
