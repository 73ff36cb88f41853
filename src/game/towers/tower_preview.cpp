/*
 * Colours the cells under a dragged tower and derives from their states whether a drop builds,
 * merges or is refused. CheckRoute tests the footprint's tiles and the route first, and only then
 * lets each cell look at what stands beneath it. The states are the only record of the result, so
 * IsAbleToBuild and IsAbleToUpgrade speak of the last check and not of a later position.
 */
#include "game/towers/tower_preview.h"

#include "engine/physics/collider.h"
#include "engine/render/shapes.h"
#include "engine/scene/element.h"
#include "game/battle/grid/tile_manager.h"
#include "game/towers/tower.h"

namespace game {

REGISTER_COMPONENT(TowerPreviewTile);
REGISTER_COMPONENT(TowerPreview);

void TowerPreviewTile::SetState(State newState) {
    // Indexed by State, so the order must follow the enum: green, white, red and, for Hide, fully
    // transparent.
    constexpr std::array<Color, 4> kColors{{{0, 1, 0, 0.2f}, {1, 1, 1, 0.4f}, {1, 0, 0, 0.2f}, {0, 0, 0, 0}}};
    state = newState;
    const Color color = kColors.at(static_cast<size_t>(state));
    // The pale tint alone would vanish on grass or lava, so the cell has a solid edge of its colour.
    node()->SetActive(state != State::Hide);
    node()->Get<ShapeRenderer>()->SetColor(color);
    node()->Find<SortingGroup>("edge")->SetColor(color.WithAlpha(1));
}

Tower* TowerPreviewTile::tileTower() const {
    return _tileTower;
}

void TowerPreviewTile::CheckPreview() {
    const TileManager::Buildable spot = TileManager::IsAbleToBuildTower(node()->position());
    // Renewed on each look, so a tower from an earlier position does not linger and upset the
    // comparison in CheckCells.
    _tileTower = spot.blocker ? UnitOf<Tower>(spot.blocker) : nullptr;
    if (spot.able) {
        SetState(State::AbleToBuild);
    } else if (_tileTower && _tileTower->unitType == towerType && !_tileTower->IsMaxLv()) {
        SetState(State::SameTower);
    } else {
        SetState(State::CannotBuild);
    }
}

void TowerPreview::Load(const Element& element) {
    x = element.Int("x");
    y = element.Int("y");
    isTowerThrough = element.Bool("isTowerThrough");
    for (TowerPreviewTile* cell : node()->AllInChildren<TowerPreviewTile>()) {
        listTiles.emplace_back(cell);
    }
}

void TowerPreview::SetType(UnitType type) {
    for (TowerPreviewTile* cell : listTiles) {
        cell->SetTowerType(type);
    }
}

void TowerPreview::SetState(State state) {
    for (TowerPreviewTile* cell : listTiles) {
        cell->SetState(state);
    }
}

bool TowerPreview::AllAre(State state) const {
    // For an empty list all_of is true, so the answers mean something only once Load has found
    // cells.
    return std::ranges::all_of(listTiles, [state](const auto& cell) { return cell->GetState() == state; });
}

bool TowerPreview::CheckRoute(Vec2 position) {
    const std::vector<TileWalk*> tiles = GetOverlapTiles(position);
    // For a tower that monsters walk through the tile list is empty, so no tile can refuse it here
    // and the cells decide. A refusal turns the whole footprint red, whatever single cells would
    // allow.
    if (std::ranges::any_of(tiles, &TileWalk::CannotBuild) || !TileManager::CheckIsRouteAvailable(tiles)) {
        SetState(State::CannotBuild);
    } else {
        CheckCells();
    }
    return IsAbleToBuild();
}

// A card merges only when all its cells lie on one and the same tower.
void TowerPreview::CheckCells() {
    const auto isSame = [](const auto& cell) { return cell->GetState() == State::SameTower; };
    for (TowerPreviewTile* cell : listTiles) {
        cell->CheckPreview();
    }
    if (IsAbleToUpgrade()) {
        // Two like towers side by side could fill all cells with SameTower. Comparing with the
        // first cell's tower rules that out.
        const auto onAnother = [this](const auto& cell) {
            return cell->tileTower() != listTiles.front()->tileTower();
        };
        if (std::ranges::any_of(listTiles, onAnother)) {
            SetState(State::CannotBuild);
        }
    } else if (std::ranges::any_of(listTiles, isSame)) {
        // Here only part of the footprint lies on a like tower. Those cells keep their colour and
        // the others turn red, even free ones, so a drop neither builds nor merges.
        for (TowerPreviewTile* cell : listTiles) {
            cell->SetState(isSame(cell) ? State::SameTower : State::CannotBuild);
        }
    }
}

std::vector<TileWalk*> TowerPreview::GetOverlapTiles(Vec2 position) const {
    if (isTowerThrough) {
        return {};
    }
    std::vector<Vec2> offsets;
    for (const TowerPreviewTile* cell : listTiles) {
        offsets.push_back(cell->node()->localPosition());
    }
    // Works from local offsets, so it can answer for a position where the tower does not stand.
    // GetOverlapPositions uses the cells' present places instead.
    return TileManager::GetNearTiles(position + node()->localPosition(), offsets);
}

std::vector<IntPair> TowerPreview::GetOverlapPositions() const {
    std::vector<IntPair> positions;
    for (const TowerPreviewTile* cell : listTiles) {
        // A cell with no tile near it is left out, so the result can be shorter than the number of
        // cells.
        if (const TileWalk* tile = TileManager::GetClosestTile(cell->node()->position())) {
            positions.push_back({RoundToInt(tile->GetPos().x), RoundToInt(tile->GetPos().y)});
        }
    }
    return positions;
}

}  // namespace game
