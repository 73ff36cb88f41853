// A tower's way from its card to the field.

#include "engine/animation/animator.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/platform/input.h"
#include "engine/render/figure.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "game/towers/tower_manager.h"
#include "game/towers/tower_preview.h"

namespace game {
namespace {

// A dragged tower hangs above the finger, where the finger does not hide it.
constexpr Vec2 vOffset{0, 2};
// It hides part of its own footprint, so it turns red itself where it would be refused.
constexpr Color kHeldTint = Color::Hex(0xFFFFFF, 0.85f);
constexpr Color kRefusedTint = Color::Hex(0xFF7070, 0.7f);

void UseCard(const Tower::Card& card) {
    EventManager::Invoke_Event<UEventType::ModifyShopCard>(card, false);
}

void EndDrag() {
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::TowerBuild, false);
}

}  // namespace

void Tower::ShowTower(Card card) {
    data = std::move(card);
    // Position and vPrevious start out equal, so CheckRoute does no search until the tower has
    // left its parking place.
    SetPos(kParking);
    vPrevious = kParking;
    SetPreview(true);
    ShowUpgrade(false, unitType);
    // The tower must be listed before auto-play runs, because RandomBuiltOrUpgrade dereferences
    // the list of its type without a check.
    EventManager::Invoke_Event<UEventType::InstantiateTower>(*this);
    // A tower without a card, as from BuildTower, is left to its caller even when auto-play is on.
    if (data && LocalSaving::GetOption().GetAuto(GameManager::MapType())) {
        RandomBuiltOrUpgrade();
    }
}

// Switches between the dragged and the standing tower. While it is on, the collider and the
// obstacle are off, so the tower takes no part in physics or navigation until it is built.
void Tower::SetPreview(bool on) {
    _isDragging = on;
    node()->SetLayer(on ? Layer() : layer_tower);
    _collider2D->SetEnabled(!on);
    if (_navObstacle) {
        _navObstacle->SetEnabled(!on);
    }
    built_->SetActive(!on);
    figure_->SetSortLayer(on ? SortLayer::Overlay : SortLayer::Units);
    figure_->SetColor(on ? kHeldTint : Color::White());
    if (on) {
        SetState(UnitState::Idle);
    } else {
        _towerPreview->SetState(TowerPreview::State::Hide);
    }
    ShowRange(on);
    TowerManager::ShowTowerUpgrade(on, unitType);
    EventManager::Invoke_Event<UEventType::OnTowerPreview>(*this, on);
}

// Does not test the ground: the caller has checked the position, or accepts it as it is, like
// TowerManager::BuildTower.
void Tower::Build() {
    SetPreview(false);
    flourish_->Play("Build");
    Sound_Manager::Play_Sound("Build");
    EventManager::Invoke_Event<UEventType::TowerBuilt>(*this, true);
}

void Tower::UpdateDrag() {
    // A second finger gives the drag up without using the card. It is tested first, so lifting a
    // finger in the same frame does not drop the tower.
    if (Input::touches().size() >= 2) {
        MyDestroyed();
        EndDrag();
    } else if (Input::PointerReleased()) {
        Drop();
        EndDrag();
    } else if (Input::PointerHeld()) {
        FollowFinger();
        // These answers come from the cell states that the last route check left, so FollowFinger
        // has to run first.
        const bool welcome = _towerPreview->IsAbleToBuild() || _towerPreview->IsAbleToUpgrade();
        figure_->SetColor(welcome ? kHeldTint : kRefusedTint);
    }
}

void Tower::FollowFinger() {
    const Vec2 point = MainCamera::ScreenToWorld(Input::pointerPosition()) + vOffset;
    const TileWalk* tile = TileManager::GetClosestTile(point);
    if (!tile) {
        SetPos(point);
        // Remembering the point off the grid makes the return to a tile count as a move, so
        // CheckRoute runs again and replaces the CannotBuild state set here.
        vPrevious = point;
        _towerPreview->SetState(TowerPreview::State::CannotBuild);
        return;
    }
    SetPos(tile->GetClosest(_towerPreview->x, _towerPreview->y, point));
    const Tower* below = TileManager::RayCastTower(GetPos());
    if (below && below->unitType == unitType && !below->IsMaxLv()) {
        // Taking the other tower's exact position lays the whole footprint on it. CheckCells
        // allows a merge only when all cells lie on one tower.
        SetPos(below->GetPos());
    }
    CheckRoute();
}

// The test searches the whole grid, so it runs only when the tower has moved.
void Tower::CheckRoute() {
    // Stores the new position and compares the old one with it in a single step.
    if (std::exchange(vPrevious, GetPos()) != GetPos()) {
        _towerPreview->CheckRoute(GetPos());
    }
}

void Tower::Drop() {
    if (MainUiHelper::IsOnUI("ShopArea")) {
        MyDestroyed();
    } else if (MainUiHelper::IsOnUI("SellArea")) {
        // The card is copied because the tower that holds it is given up before the event is
        // raised. Over the shop area the card is not used, so it stays in the hand.
        const Card card = data;
        MyDestroyed();
        EventManager::Invoke_Event<UEventType::AutoC_SellTower>(card);
    } else {
        OnTryBuiltTower();
    }
}

void Tower::OnTryBuiltTower() {
    // The dragged tower is already in the count, hence the minus 1. With a limit of 5 and 4 built,
    // 5 - 1 = 4 still passes; with 5 built, 6 - 1 = 5 is full.
    const bool full = TowerManager::GetTowerCnt() - 1 >= TowerManager::GetTowerMax();
    // CheckRoute must stay on the left of &&: it also refreshes the cells that IsAbleToUpgrade
    // reads below, even when the field is full. A full field still allows a merge, which adds no
    // tower.
    if (_towerPreview->CheckRoute(GetPos()) && !full) {
        // Under auto-play a change of the hand places the next card at once, so this one takes its cells
        // first.
        SetPreview(false);
        UseCard(data);
        Build();
        const auto ownStat = [this](StatType stat) { return BuffManager::GetTowerStatValue(unitType, stat); };
        // The general chance and the type's own are added and drawn for once, so at most one level
        // is gained.
        if (MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::Tower_Build_Lv2) +
                                   ownStat(StatType::Tower_Build_Lv2))) {
            LvUp(1);
        }
        if (MainUiHelper::Is_Lotto(ownStat(StatType::Tower_Card_Duplicate))) {
            InGameShop::AddTowerCard(unitType, 0);
        }
        EventManager::Invoke_Event<UEventType::PlayerBuildTower>(*this);
    } else if (_towerPreview->IsAbleToUpgrade()) {
        // The dropped card's level counts as well: a card of level 0 raises the target by 1, one
        // of level 2 by 3.
        Merge(*TileManager::RayCastTower(GetPos()), lv + 1);
    } else {
        if (full) {
            EventManager::Invoke_Event<UEventType::TowerRefused>(TowerRefusal::Full);
        } else if (IsMergeHeldBackByTraining()) {
            EventManager::Invoke_Event<UEventType::TowerRefused>(TowerRefusal::MergeAfterTraining);
        }
        MyDestroyed();
    }
}

// The first trainings teach building alone: a tower dropped on its like is not merged there, and says why.
bool Tower::IsMergeHeldBackByTraining() const {
    const Tower* below = TileManager::RayCastTower(GetPos());
    return below && below != this && below->unitType == unitType &&
           GameManager::_outGameData().IsTuto({0, 1}) && below->lv < below->GetMaxLv() - 1;
}

// The card is copied first, and this tower is gone before the hand changes, because under
// auto-play that change can place the next card at once. After MyDestroyed only the local copy and
// the parameters are used.
void Tower::Merge(Tower& target, int levels) {
    const Card card = data;
    MyDestroyed();
    UseCard(card);
    target.LvUp(levels);
}

void Tower::RandomBuiltOrUpgrade() {
    if (!TryBuildOnRandomTile()) {
        // A copy, so the filter does not touch the live list. This tower is in it too, and drops
        // out because it is still being dragged.
        TowerManager::Towers partners = *TowerManager::GetTowers(unitType);
        std::erase_if(partners, [](const Tower* tower) { return tower->_isDragging || tower->IsMaxLv(); });
        if (!partners.empty()) {
            Merge(*MainUiHelper::PickOne(partners), 1);
        } else if (!Input::PointerHeld()) {
            // There is no finger to hand it to.
            MyDestroyed();
        }
    }
    EndDrag();
}

bool Tower::TryBuildOnRandomTile() {
    for (const TileWalk* tile : MainUiHelper::Shuffle(TileManager::GetEmptyTiles(), Random::Shared())) {
        SetPos(tile->GetClosest(_towerPreview->x, _towerPreview->y, tile->GetPos()));
        // Asks the preview directly because the answer is needed here, and Tower::CheckRoute gives
        // none. The first spot that passes ends the search.
        if (_towerPreview->CheckRoute(GetPos())) {
            OnTryBuiltTower();
            return true;
        }
    }
    return false;
}

}  // namespace game
