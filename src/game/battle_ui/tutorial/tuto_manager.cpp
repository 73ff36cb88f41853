/*
 * Leads the first battle through a chain of steps, each started by the end of the one before or by
 * an event. The closed comic zooms the camera in and leads to the joystick hint; the first closed
 * buff choice leads to the build hint, and a tower built after that restores the camera. StartStep
 * and EndStep time the steps by name in `_dictTimer` and report them, together with waves and
 * bosses. Separately, a repeating timer brings the build hint back while no tower stands.
 */
#include "game/battle_ui/tutorial/tuto_manager.h"

#include <algorithm>

#include "engine/scene/timers.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/move_pad.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle_ui/tutorial/popup_tuto.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/text_format.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

constexpr float kZoom = 77;
constexpr float kMoveHintDelay = 2;
constexpr float kBuildHintDelay = 1;
constexpr float kZoomOutDelay = 1;
constexpr float kReminderPeriod = 30;

void Report(ProgressionStatus status, const std::string& step, int milliseconds = 0) {
    AnalyticsManager::ProgressionEvent(status, Format("Map_{0}", GameManager::MapID()),
                                       Format("Stage_{0}", GameManager::Stage()), step, milliseconds);
}

// A step that the player needed no hint for.
void ReportSkipped(const std::string& step) {
    Report(ProgressionStatus::Start, step);
    Report(ProgressionStatus::Complete, step);
}

// Start and end of a boss fight must give the same name, since the name is the key under which the
// start time is kept.
std::string BossStep(const Monster& boss) {
    return Format("FightWithBoss_{0}", EnumName(boss.unitType));
}

Popup_Tuto* ShowHint(InGameTutoType type) {
    return PopUpManager::Show<Popup_Tuto>()->SetState(type);
}

// The build hint stops time until a tower card is dragged, so without one it would never close.
bool HoldsTowerCard() {
    // Cards that are still ripening do not count.
    return std::ranges::any_of(InGameShop::GetShopCards(ShopGoodsSort::Tower),
                               [](const InGameShop::Card& card) { return !InGameShop::IsRipening(*card); });
}

}  // namespace

REGISTER_COMPONENT(TutoManager);

bool TutoManager::IsTuto() {
    return GameManager::_outGameData().IsTuto();
}

bool TutoManager::IsTuto(std::initializer_list<int> stages) {
    return GameManager::_outGameData().IsTuto(stages);
}

void TutoManager::Load(const Element& element) {
    efTouchHandInGame = node()->Find("efTouchHandInGame");
}

void TutoManager::OnCreate() {
    efTouchHandInGame->SetActive(false);
    // Leaves before any listener is added, so that other battles report no steps from here.
    if (!IsTuto()) {
        node()->SetActive(false);
        node()->Destroy();
        return;
    }
    EventManager::Add_Event<UEventType::OnClickShopUI>(this, [this] { efTouchHandInGame->SetActive(false); });
    EventManager::Add_Event<UEventType::ShowPopup>(this, &TutoManager::ShowPopup);
    // Waves are only ever completed here, never started, so they carry no duration.
    EventManager::Add_Event<UEventType::WaveChanged>(
        this, [](int wave) { Report(ProgressionStatus::Complete, Format("wave_{0}", wave)); });
    EventManager::Add_Event<UEventType::InstantiateMon>(this, [this](const Monster& monster) {
        if (monster.data().IsBoss) {
            StartStep(BossStep(monster));
        }
    });
    EventManager::Add_Event<UEventType::DestroyMon>(this, [this](const Monster& monster) {
        if (monster.data().IsBoss) {
            EndStep(BossStep(monster));
        }
    });
}

void TutoManager::OnBegin() {
    // Runs for the whole battle; RemindToBuild decides each time whether a hint is due.
    Timer::Every(this, kReminderPeriod, [this] { RemindToBuild(); });
    StartStep("Cartoon");
    PopUpManager::Show(PopUpState::Popup_Comic)->AddCallBack(this, [this] { ComicClosed(); });
}

void TutoManager::ComicClosed() {
    EndStep("Cartoon");
    // The size from before the zoom is kept for ZoomOut to restore.
    camPreviousSize = MainCamera::SetSize(kZoom);
    Timer::After(this, kMoveHintDelay, [this] { TeachMoving(); });
}

void TutoManager::TeachMoving() {
    // A player already dragging needs no hint: the step is reported as started and completed with
    // a time of 0.
    if (MovePad::IsDragging()) {
        ReportSkipped("Learn_Move");
        return;
    }
    EventManager::Invoke_Event<UEventType::InGameTuto>(InGameTutoType::MovePad);
    ShowHint(InGameTutoType::MovePad)->AddCallBack(this, [this] { EndStep("Learn_Move"); });
    StartStep("Learn_Move");
}

void TutoManager::ShowPopup(PopUpState state, bool shown) {
    if (state != PopUpState::Popup_BuffSelect) {
        return;
    }
    if (shown) {
        StartStep("Select_Buff");
        return;
    }
    EndStep("Select_Buff");
    // The pause of one second separates the closing of the buff choice from the next hint.
    Timer::After(this, kBuildHintDelay, [this] { TeachBuilding(); });
    // Only the first buff choice is a step; without this, each later one would report again and
    // bring back the build hint.
    EventManager::Remove_Event<UEventType::ShowPopup>(this);
}

void TutoManager::TeachBuilding() {
    // The one tower is the map's own.
    if (TowerManager::GetExistTowers().size() == 1 && HoldsTowerCard()) {
        EventManager::Invoke_Event<UEventType::InGameTuto>(InGameTutoType::BuyShop);
        efTouchHandInGame->SetActive(true);
        // The hint also closes when a preview ends without a tower or when the battle ends, so the
        // tower count decides between Complete and Fail.
        ShowHint(InGameTutoType::BuyShop)->AddCallBack(this, [this] {
            EndStep("Learn_Build", TowerManager::GetTowerCnt() > 0);
        });
        StartStep("Learn_Build");
    } else {
        ReportSkipped("Learn_Build");
    }
    // Added on both paths, because the camera is still zoomed in even when the hint was not
    // needed.
    EventManager::Add_Event<UEventType::TowerBuilt>(
        this, [this] { Timer::After(this, kZoomOutDelay, [this] { ZoomOut(); }); });
}

void TutoManager::RemindToBuild() {
    if (TowerManager::GetTowerCnt() == 0 && HoldsTowerCard()) {
        // The reminder has no closing callback and starts no step, so analytics sees only the
        // first build hint.
        ShowHint(InGameTutoType::BuyShop);
        efTouchHandInGame->SetActive(true);
    }
}

void TutoManager::ZoomOut() {
    MainCamera::SetSize(camPreviousSize);
    // Later towers must not set the camera again. A second tower within the delay has its own
    // timer, which merely sets the same size once more.
    EventManager::Remove_Event<UEventType::TowerBuilt>(this);
}

void TutoManager::StartStep(const std::string& step) {
    Report(ProgressionStatus::Start, step);
    // Starting a step again replaces its earlier time, as when a second boss of the same type
    // appears.
    _dictTimer[step] = Time::Now(Clock::Real);
}

void TutoManager::EndStep(const std::string& step, bool passed) {
    const auto start = _dictTimer.find(step);
    // A step that was never started reports 0 instead of failing. The real clock keeps counting
    // while a hint stops the battle's time, so 2.5 s of reading is sent as 2500.
    const double seconds = start == _dictTimer.end() ? 0 : Time::Now(Clock::Real) - start->second;
    Report(passed ? ProgressionStatus::Complete : ProgressionStatus::Fail, step,
           static_cast<int>(seconds * 1000));
}

}  // namespace game
