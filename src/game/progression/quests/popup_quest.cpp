/*
 * Lists the quests of one QuestSort at a time in a popup and claims their rewards singly or all at
 * once. ShowSort does the drawing: opening the popup, changing tab, a claim's refresh and the end
 * of the countdown all lead to it, and _sort remembers which tab to draw. Row cells are reused
 * between tabs, so ShowSort resets their contents, their order and the timer.
 */
#include <span>

#include "engine/scene/element.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/catalogue/quest_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/game_page/ui_mission_element.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {

// The daily and weekly quests and the achievements, one tab each. Finished quests rise to the top, claimed
// ones sink to the bottom.
class Popup_Quest : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        tabs_ = node()->Get<TabView>();
        // The tab index is used directly as a QuestSort, so the tabs must stand in the order of
        // its values.
        tabs_->changed.Add(this, [this](int tab) { ShowSort(QuestSort{tab}); });
        _uiTimeFlow = node()->Find<UiTimeFlow>("timeFlow");
        tLeftTime = node()->Find<Label>("tLeftTime");
        oLeftTime = node()->Find("oLeftTime");
        _uiMissionElement = node()->Find("list")->FindInChildren<UiMissionElement>();
        listElements.emplace_back(_uiMissionElement);
        oBtnGetAll = node()->Find("oBtnGetAll");
        Expose("OnClick_GetAllRewards", &Popup_Quest::OnClick_GetAllRewards);
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        ShowSort(_sort);
    }

    void ShowSort(QuestSort sort) {
        _sort = sort;
        const DateTime now = ServerManager::GetServerTime();
        QuestData::Quest& quest = *QuestData::info().GetQuest(sort);
        // Runs before any row is read, with the same `now` that later measures the time left.
        quest.CheckTimer(now);

        HideCells(listElements);
        const std::vector<QuestType> rows = QuestHelper::GetChartQuests(sort);
        for (size_t i = 0; i < rows.size(); ++i) {
            UiMissionElement* row = ShowCell(listElements, i);
            row->SetUi(quest, quest.GetElement(rows[i]));
            row->SetCallBack(
                this, [this](UiMissionElement* claimed) { OnClickedGetReward(claimed); },
                [this](PageType page, int tab) { OnMove(page, tab); });
        }
        // Back in chart order first, whatever the last showing moved.
        for (const Handle<UiMissionElement>& row : listElements) {
            // Moving each row to the end in list order restores that order: C, A, B becomes A, B,
            // C.
            row->node()->SetAsLastSibling();
        }
        // The list may be longer than this tab needs, so only the rows just filled are sorted.
        SortClaimRows(std::span(listElements).first(rows.size()), ClaimWalk::FromFirst);
        // Placed after the sort, so that a row the sort moved to the front does not end up before
        // the button.
        oBtnGetAll->SetAsFirstSibling();
        oBtnGetAll->SetActive(quest.IsQuestGetAble());

        // Drops the countdown of the tab shown before; achievements start no new one.
        _uiTimeFlow->Dispose();
        oLeftTime->SetActive(sort != QuestSort::Achievement);
        if (sort != QuestSort::Achievement) {
            const TimeSpan left = quest.GetLeftTime(now);
            tLeftTime->SetText(UiTexts::GetLeftDate(left));
            const auto again = [this] { ShowSort(_sort); };
            _uiTimeFlow->SetTimer(
                this, left, [this](TimeSpan rest) { tLeftTime->SetText(UiTexts::GetLeftDate(rest)); }, again,
                again);
        }
        // Notifying here would fire `changed` and call ShowSort again from within itself.
        tabs_->SelectWithoutNotify(ToInt(sort));
    }

private:
    void OnClickedGetReward(const UiMissionElement* row) {
        API::GetQuestElementReward(row->questSort, row->questType, Claimed());
    }

    void OnClick_GetAllRewards() { API::GetQuestAllReward(_sort, Claimed()); }

    ApiListener Claimed() {
        // Redraws the tab open when the refresh runs, which need not be the one the claim came
        // from.
        return ShopPopups::WaitForRewards(this, [this] { ShowSort(_sort); });
    }

    void OnMove(PageType page, int tab) {
        HideUI();
        PageManager::GoTo(page, tab);
    }

    QuestSort _sort = QuestSort::Daily;
    Handle<TabView> tabs_;
    Handle<UiTimeFlow> _uiTimeFlow;
    Handle<Label> tLeftTime;
    Handle<Node> oLeftTime;
    Handle<UiMissionElement> _uiMissionElement;
    std::vector<Handle<UiMissionElement>> listElements;
    Handle<Node> oBtnGetAll;
};
REGISTER_COMPONENT(Popup_Quest);

}  // namespace game
