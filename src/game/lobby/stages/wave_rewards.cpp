/*
 * Lists the wave rewards of the normal stages and lets the player claim them. UpdateUi builds
 * three entries for each map from the saved progress, reloads the list and scrolls to the entry
 * FindFocus picks. Each cell copies its entry and sends a claim back to the list, which asks the
 * server and hands over UpdateUi as the follow-up, so the marks are built anew from the progress.
 */
#include "game/lobby/stages/wave_rewards.h"

#include "engine/scene/node.h"
#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/player/quest_data.h"
#include "game/transactions/api.h"

namespace game {
namespace {

constexpr int kRewardsPerStage = 3;
constexpr float kCellWidth = 156.8f;

class UiDungeonClearRewardElement : public Component {
public:
    void Load(const Element& element) override {
        _uiReward = node()->FindInChildren<UiRewardElement>();
        tWave = node()->Find<Label>("tWave");
        oAbleToGet = node()->Find("oAbleToGet");
        oAlreadyGet = node()->Find("oAlreadyGet");
        Expose("OnClick_Reward", &UiDungeonClearRewardElement::OnClick_Reward);
    }

    void SetUi(const UiDungeonReward::Data& shown, UiDungeonReward* list) {
        data = shown;
        list_ = list;
        // Shows the stage counted from 1 and the wave needed: stage index 4 with wave 20 reads "5
        // - 20".
        tWave->SetText(Format("{0} - {1}", MapHelper::GetStage(data.parserID) + 1,
                              MapHelper::GetNeedWaveForReward(data.parserID, data.idx)));
        // The chart's reward columns count from 1, so idx 0 to 2 reads Reward_1 to Reward_3.
        _uiReward->SetReward(Reward::GetReward(ChartManager::GetData(Chart::Chart_MapManager, data.parserID,
                                                                     Format("Reward_{0}", data.idx + 1))));
        _uiReward->ShowEf(data.IsClaimable());
        oAbleToGet->SetActive(data.IsClaimable());
        oAlreadyGet->SetActive(data.isAlreadyGet);
    }

private:
    void OnClick_Reward() {
        // A reward that can't be claimed passes the click on to the reward widget's own handler.
        data.IsClaimable() ? list_->OnClick_GetReward(data) : _uiReward->OnClick_Element();
    }

    Handle<UiRewardElement> _uiReward;
    Handle<Label> tWave;
    Handle<Node> oAbleToGet;
    Handle<Node> oAlreadyGet;
    Handle<UiDungeonReward> list_;
    UiDungeonReward::Data data;
};
REGISTER_COMPONENT(UiDungeonClearRewardElement);

}  // namespace

REGISTER_COMPONENT(UiDungeonReward);

void UiDungeonReward::Load(const Element& element) {
    scroller = node()->FindInChildren<RecyclingList>();
    scroller->SetSource(this);
}

void UiDungeonReward::UpdateUi() {
    constexpr int kCellsBeforeFocus = 2;
    constexpr float kScrollSeconds = 0.2f;
    const QuestData::Map* progress = QuestData::info().GetMap(MapType::Stage_1);
    _data.clear();
    for (const int id : MapHelper::GetMapIds(MapType::Stage_1)) {
        // Null for a stage without a record; both flags of its three entries are then false.
        const QuestData::Map::Stage* stage = progress ? progress->GetStage(id) : nullptr;
        for (int idx = 0; idx < kRewardsPerStage; ++idx) {
            _data.push_back({id, idx, stage && stage->wave >= MapHelper::GetNeedWaveForReward(id, idx),
                             stage && stage->IsAlreadyGet(idx)});
        }
    }
    scroller->ReloadData();
    // Starts two cells early, so earlier rewards stay in view. The second reward of the third map
    // is entry 2 * 3 + 1 = 7, and the list jumps to 5.
    scroller->JumpToIndex(FindFocus() - kCellsBeforeFocus, 0, 0, kScrollSeconds);
}

// A claimable entry wins over one that is merely not taken yet. If 4 is the first not taken and 6
// the first claimable, open becomes 4 but 6 is returned; without a claimable one the answer is 4.
// When nothing is left, it is 0.
int UiDungeonReward::FindFocus() const {
    int open = 0;
    for (int i = 1; i < std::ssize(_data); ++i) {
        const Data& entry = _data[static_cast<size_t>(i)];
        if (entry.IsClaimable()) {
            return i;
        }
        if (open == 0 && !entry.isAlreadyGet) {
            open = i;
        }
    }
    return open;
}

void UiDungeonReward::OnClick_GetReward(const Data& data) {
    // The request names the map alone, not which of its three rewards was clicked.
    API::GetStageClearReward(data.parserID, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
}

float UiDungeonReward::GetCellViewSize(int index) {
    return kCellWidth;
}

Node* UiDungeonReward::GetCellView(int index) {
    auto* cell = scroller->TakeCell<UiDungeonClearRewardElement>();
    cell->node()->SetName(Format("Cell {0}", index));
    cell->SetUi(_data.at(static_cast<size_t>(index)), this);
    return cell->node();
}

}  // namespace game
