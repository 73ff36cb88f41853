/*
 * Shows the normal stages as cards in a recycling list and starts, sweeps or scrolls to them.
 * UpdateUi turns the player's progress into one Data entry for each map, and GetCellView hands an
 * entry to a card, which keeps a copy and passes its clicks back to the list. The tutorial lock is
 * held in the oLock node: UpdateUi sets it, and the click handlers read it before they act. The
 * opening time of late stages is checked by the card itself, before a start reaches the list.
 */
#include "game/lobby/stages/ui_dungeon_stage.h"

#include "engine/scene/element.h"
#include "engine/scene/timers.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/stages/wave_rewards.h"
#include "game/player/cost_data.h"
#include "game/player/map_rules.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Serves both as the size reported to the list and as the divisor in CellInView, so it has to
// match the real width of a card.
constexpr float kCellWidth = 816;
constexpr float kScrollSeconds = 0.2f;
// From this stage on, the server says when they open.
constexpr int kFirstTimedStage = 690;

// The card of one stage.
class UiDungeonStageElement : public Component {
public:
    void Load(const Element& element) override {
        tName = node()->Find<Label>("tName");
        tTicket = node()->Find<Label>("ticket/amount");
        oBtnStart = node()->Find("oBtnStart");
        oBtnSotang = node()->Find("oBtnSotang");
        bg = node()->Find<Image>("bg");
        _inputField = node()->Find<InputField>("stageInput");
        oBtn_Prev = node()->Find("oBtn_Prev");
        oBtn_Next = node()->Find("oBtn_Next");
        oTimer = node()->Find("oTimer");
        tLeftTime = node()->Find<Label>("tLeftTime");
        uiTimeFlow = node()->Get<UiTimeFlow>();
        Expose("OnClick_GameStart", &UiDungeonStageElement::OnClick_GameStart);
        Expose("OnClick_Sotang", [this] { list_->OnClick_Sotang(data); });
        Expose("OnClick_Prev", [this] { list_->OnClick_Prev(); });
        Expose("OnClick_Next", [this] { list_->OnClick_Next(); });
        Expose("OnEndEdit", &UiDungeonStageElement::OnEndEdit);
        Expose("OnClick_ItemList", &UiDungeonStageElement::OnClick_ItemList);
    }

    // Sets each part for both outcomes, shown or hidden, so a card that is given another stage
    // carries nothing over from the one before.
    void SetUi(const UiDungeon_Stage_1::Data& shown, UiDungeon_Stage_1* list) {
        data = shown;
        list_ = list;
        const ChartRow& map = ChartManager::GetRow(Chart::Chart_MapManager, data.parserID);
        const int stageNo = MapHelper::GetStage(data.parserID);
        tName->SetKey(map.Text("Name"));
        // Empty text lets the placeholder show through, and that carries the stage number. Stages
        // count from 0 in the code and from 1 on the screen, so stage 4 reads as 5.
        _inputField->SetText("");
        _inputField->placeholder()->SetText(Lan::Format("Str_StageNumber", stageNo + 1));
        tTicket->SetText(map.Text("Ticket"));
        bg->SetSprite(map.Text("Image"));
        oBtnStart->SetActive(data.ableToPlay);
        oBtnSotang->SetActive(data.ableToSotang);
        node()->Find("cleared")->SetActive(data.clear);
        node()->Find("locked")->SetActive(!data.ableToPlay);
        oBtn_Prev->SetActive(data.stage > 0);
        // Hidden on the last card and from the furthest stage on. With 10 cards the last has stage
        // 9, and 9 + 1 < 10 fails.
        oBtn_Next->SetActive(data.stage + 1 < list->GetNumberOfCells() &&
                             data.parserID < MapRules::GetMaxStageID(data.mapType));
        ShowOpeningTime(stageNo);
    }

private:
    void ShowOpeningTime(int stageNo) {
        const TimeSpan left = MainUiHelper::StringToDateTime(AssetManager::GetConfig().stage_start) -
                              ServerManager::GetServerTime();
        // stageNo counts from 0, so the first stage that can be closed is the one shown as number
        // 691. Once the start time has passed, left is zero or less and the stage counts as open.
        const bool isClosed = stageNo >= kFirstTimedStage && left > TimeSpan::Zero();
        oTimer->SetActive(isClosed);
        // Stops a countdown left from the stage this card showed before. It comes ahead of the
        // test because an open stage must not keep the old timer either.
        uiTimeFlow->Dispose();
        if (isClosed) {
            const auto show = [this](TimeSpan remaining) {
                tLeftTime->SetText(Lan::Format("Str_OpenTimer", UiTexts::GetLeftDate(remaining)));
            };
            // Fills the label at once, so it does not show an old text until the timer first
            // reports.
            show(left);
            uiTimeFlow->SetTimer(this, left, show, {}, [this] { oTimer->SetActive(false); });
        }
    }

    void OnClick_GameStart() {
        // The visible timer is what marks the stage as closed. When the countdown ends its last
        // callback hides the node, and from then on the button works without a new SetUi.
        if (!oTimer->IsActiveSelf()) {
            list_->OnClick_Start(data);
        }
    }

    void OnEndEdit() {
        if (const std::optional<int> number = ParseInt(_inputField->text())) {
            // Clearing the field brings the placeholder back, also when the number is refused
            // below. A typed 5 goes on as index 4, and 0 or less is dropped here.
            _inputField->SetText("");
            if (*number > 0) {
                list_->OnEndEdit(*number - 1);
            }
        }
    }

    void OnClick_ItemList() {
        if (auto* drops = OpenPopup<DropListScreen>(PopUpState::Popup_ItemList)) {
            drops->SetMapID(data.parserID);
        }
    }

    Handle<Label> tName;
    Handle<Label> tTicket;
    Handle<Node> oBtnStart;
    Handle<Node> oBtnSotang;
    Handle<Image> bg;
    Handle<InputField> _inputField;
    Handle<Node> oBtn_Prev;
    Handle<Node> oBtn_Next;
    Handle<Node> oTimer;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> uiTimeFlow;
    Handle<UiDungeon_Stage_1> list_;
    UiDungeon_Stage_1::Data data;
};
REGISTER_COMPONENT(UiDungeonStageElement);

// Only the latest stage that was won can be swept; 0 when there is none.
int SweepableMap(const QuestData::Map* progress) {
    const QuestData::Map::Stage* latest = progress ? progress->GetMaxMapID() : nullptr;
    if (!latest || !Lobby::IsNormalStageOpen(TutoType::Dungeon_Sotang)) {
        return 0;
    }
    // A latest stage without a win falls back to the one before it, taken as id - 1, which relies
    // on neighbouring stages having neighbouring ids. With latest id 12, a win gives 12 and no win
    // gives 11. If the very first stage is not won yet, the result is below the smallest id and
    // matches no card.
    return latest->w > 0 ? latest->id : latest->id - 1;
}

}  // namespace

REGISTER_COMPONENT(UiDungeon_Stage_1);

void UiDungeon_Stage_1::Load(const Element& element) {
    oLock = node()->Find("oLock");
    _uiDungeonReward = node()->Find<UiDungeonReward>("waveRewards");
    scroller = node()->Find<RecyclingList>("stages");
    scroller->SetSource(this);
}

void UiDungeon_Stage_1::UpdateUi() {
    const bool isOpen = MapRules::IsTutoMapFinished();
    oLock->SetActive(!isOpen);
    scroller->SetScrollable(isOpen);

    const QuestData::Map* progress = QuestData::info().GetMap(MapType::Stage_1);
    // A player without a record for these maps has won nothing, so a null progress gives false for
    // each id.
    const auto isWon = [progress](int id) { return progress && progress->GetClearCount(id) > 0; };
    const std::vector<int> ids = MapHelper::GetMapIds(MapType::Stage_1);
    const int first = std::ranges::min(ids);
    const int sweepId = SweepableMap(progress);

    // Read before the entries are rebuilt and handed to ReloadData, so a refresh leaves the player
    // at the same place in the row.
    const float position = scroller->NormalizedPosition();
    _data.clear();
    for (const int id : ids) {
        // A stage can be played once the one in its "Prev" column is won. The smallest id has no
        // earlier stage to wait for, so it is open from the start.
        const bool isReached =
            id == first || isWon(ChartManager::GetDataInt(Chart::Chart_MapManager, id, "Prev"));
        // The entry is built before it is added, so GetNumberOfCells still gives the count of
        // earlier ones: 0 for the first, 1 for the second.
        _data.push_back({.parserID = id,
                         .stage = GetNumberOfCells(),
                         .clear = isWon(id),
                         .ableToPlay = isOpen && isReached,
                         .ableToSotang = isOpen && id == sweepId});
    }
    scroller->ReloadData(position);

    _uiDungeonReward->node()->SetActive(isOpen);
    _uiDungeonReward->UpdateUi();
}

void UiDungeon_Stage_1::GoToLatest() {
    Timer::NextFrame(this, [this] {
        // A frame has passed since the request, and the component may have stopped running in
        // between.
        if (!IsRunning()) {
            return;
        }
        int target = MapRules::GetMaxStageID(MapType::Stage_1);
        const QuestData::Map* progress = QuestData::info().GetMap(MapType::Stage_1);
        // p_s wins over the furthest stage unless it leads straight to it. With 12 as the
        // furthest, p_s 11 has 12 as its "Next", so the view moves on to 12; p_s 5 has 6, so the
        // view returns to 5.
        if (progress && progress->p_s > 0 &&
            ChartManager::GetDataInt(Chart::Chart_MapManager, progress->p_s, "Next") != target) {
            target = progress->p_s;
        }
        ScrollTo(MapHelper::GetStage(target), 0);
    });
}

// Reads the state from the node, so it is right only after UpdateUi has set it.
bool UiDungeon_Stage_1::IsLocked() const {
    return oLock->IsActiveSelf();
}

void UiDungeon_Stage_1::ScrollTo(int index, float seconds) {
    scroller->JumpToIndex(index, 1, 1, seconds);
}

// After a swipe two cards share the view: this is the one that has more of it.
int UiDungeon_Stage_1::CellInView() const {
    // Rounds to the nearest card: an offset of 1000 is about 1.2 widths and gives 1, while 1300 is
    // about 1.6 and gives 2.
    return RoundToInt(scroller->offset() / kCellWidth);
}

void UiDungeon_Stage_1::OnClick_Start(const Data& data) {
    if (!IsLocked() && Lobby::CheckTickets(data.parserID)) {
        Lobby::StartGame(data.parserID, data.stage);
    }
}

void UiDungeon_Stage_1::OnClick_Sotang(const Data& data) {
    if (IsLocked()) {
        return;
    }
    const DateTime now = ServerManager::GetServerTime();
    // A sweep needs at least one Sotang and the full ticket price. One time value serves both
    // checks and the request, so they all speak of the same moment.
    if (CostData::info().GetSotang(now) <= 0 || CostData::info().GetTicket(now) < MapHelper::SOTANG) {
        ShopPopups::NoCost();
        return;
    }
    API::Sotang(data.parserID, MapHelper::GetStage(data.parserID), now, ShopPopups::WaitForRewards(this));
}

void UiDungeon_Stage_1::OnClick_Prev() {
    if (!IsLocked()) {
        ScrollTo(CellInView() - 1, kScrollSeconds);
    }
}

void UiDungeon_Stage_1::OnClick_Next() {
    if (!IsLocked()) {
        ScrollTo(CellInView() + 1, kScrollSeconds);
    }
}

void UiDungeon_Stage_1::OnEndEdit(int stage) {
    // The index comes from typed text, so it can lie past the furthest stage. Such a number is
    // ignored and the view stays where it is.
    if (!IsLocked() && stage >= 0 &&
        stage <= MapHelper::GetStage(MapRules::GetMaxStageID(MapType::Stage_1))) {
        ScrollTo(stage, kScrollSeconds);
    }
}

float UiDungeon_Stage_1::GetCellViewSize(int index) {
    return kCellWidth;
}

Node* UiDungeon_Stage_1::GetCellView(int index) {
    auto* cell = scroller->TakeCell<UiDungeonStageElement>();
    cell->node()->SetName(Format("Cell {0}", index));
    cell->SetUi(_data.at(static_cast<size_t>(index)), this);
    return cell->node();
}

}  // namespace game
