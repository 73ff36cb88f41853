/*
 * Lays the field's cells and answers what stands on them and whether routes stay open. Load reads
 * the sizes and route points, then OnCreate publishes the grid in current, through which the
 * static functions work, and creates the cells. Occupancy is asked of the physics layers at each
 * call. Route questions turn the present colliders into a fresh TilePathFinder by RouteGrid, block
 * further cells on it where needed, and search that.
 */
#include "game/battle/grid/tile_manager.h"

#include "engine/physics/physics.h"
#include "engine/scene/templates.h"
#include "game/battle/grid/tile_path_finder.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popup_state.h"
#include "game/towers/tower.h"

namespace game {
namespace {

Handle<TileManager> current;

Collider* NavObstacleAt(Vec2 point) {
    static const Layer layer_NavObstacle = Layer::Named("NavObstacle");
    return Physics::OverlapPoint(point, layer_NavObstacle);
}

// A blocking tower before a walk-through one.
Collider* TowerAt(Vec2 point) {
    static const Layer layer_Tower = Layer::Named("Tower");
    static const Layer layer_Tower_Through = Layer::Named("Tower_Through");
    Collider* blocking = Physics::OverlapPoint(point, layer_Tower);
    return blocking ? blocking : Physics::OverlapPoint(point, layer_Tower_Through);
}

// The grid of the long mine shaft.
class TileManager_G2 : public TileManager {
protected:
    // Replaces the size that Load has read. It must do so before the base lays the cells, since
    // their count and the top left corner both follow from it: 14 * 120 makes 1680 cells.
    void SettingTiles() override {
        size_x = 14;
        size_y = 120;
        TileManager::SettingTiles();
    }
};

// A help for laying out templates: it snaps its children to the middles of cells, or to their corners.
class TileSetting : public Component {
public:
    void Load(const Element& element) override {
        if (element.Choice("snap", "cells corners") == 0) {
            AdjustToGrid();
        } else {
            AdjustToGrid2();
        }
    }

private:
    void AdjustToGrid() {
        // 2.3 becomes (2 + 3) / 2 = 2.5. Without the added 0.1 a whole value such as 2 would have
        // equal floor and ceil and stay on the line between two cells; with it, 2 becomes 2.5.
        Snap([](float value) { return (std::floor(value + 0.1f) + std::ceil(value + 0.1f)) / 2; });
    }

    void AdjustToGrid2() {
        Snap([](float value) { return static_cast<float>(RoundToInt(value)); });
    }

    void Snap(float (*snapped)(float)) {
        for (Node* child : node()->children()) {
            // Local positions are snapped, so the children line up with the field only if this
            // node does.
            child->SetLocalPosition({snapped(child->localPosition().x), snapped(child->localPosition().y)});
        }
    }
};

}  // namespace

REGISTER_COMPONENT(TileManager);
REGISTER_COMPONENT(TileManager_G2);
REGISTER_COMPONENT(TileSetting);

TileManager* TileManager::instance() {
    return current;
}

TileManager& TileManager::Get() {
    return *current;
}

void TileManager::Load(const Element& element) {
    const auto read = [&element](std::string_view name, int& x, int& y) {
        const Vec2 value = element.Vector(name, {});
        x = RoundToInt(value.x);
        y = RoundToInt(value.y);
    };
    read("size", size_x, size_y);
    read("start", start_x, start_y);
    read("end", end_x, end_y);
    reserved = element.Points("reserved");
}

void TileManager::OnCreate() {
    // Must come before SettingTiles, which looks up the reserved cells through GetClosestTile and
    // so through current.
    current = this;
    SettingTiles();
    EventManager::Add_Event<UEventType::OnTowerPreview>(this,
                                                        [this](Tower&, bool shown) { ShowGrid(shown); });
    EventManager::Add_Event<UEventType::ShowPopup>(this, [this](PopUpState state, bool shown) {
        // The tutorial popup leaves the grid as it is.
        if (state != PopUpState::Popup_Tuto) {
            ShowGrid(shown);
        }
    });
}

void TileManager::SettingTiles() {
    for (int y = 0; y < size_y; ++y) {
        for (int x = 0; x < size_x; ++x) {
            // Rows count downwards while world y grows upwards. For a 4 by 6 field around the
            // origin the top left is (-2, 3), and cell (0, 0) has its middle at (-1.5, 2.5).
            const Vec2 centre = TopLeft() + Vec2{static_cast<float>(x) + 0.5f, -static_cast<float>(y) - 0.5f};
            TileWalk* tile = Instantiate("Tile", node(), centre)->Get<TileWalk>();
            tile->x = x;
            tile->y = y;
            // The index of a cell is y * size_x + x. GetClosestTile and RouteGrid compute it that
            // way, so the order of these loops must not change.
            listWalkTiles.push_back(tile);
        }
    }
    // Runs after all cells are laid, since it searches among them. Each point marks up to four
    // cells, whose grid ShowGrid then keeps off.
    for (const Vec2 point : reserved) {
        for (TileWalk* tile : GetBlockTiles(point)) {
            tile->CannotBuild = true;
        }
    }
}

Vec2 TileManager::TopLeft() const {
    return node()->position() + Vec2{static_cast<float>(-size_x), static_cast<float>(size_y)} / 2;
}

void TileManager::ShowGrid(bool on) {
    for (const Handle<TileWalk>& tile : listWalkTiles) {
        tile->ShowGrid(on);
    }
}

TileWalk* TileManager::GetTile(int idx) {
    // An index out of range throws, and so does the -1 that GetIdx gives for an unknown cell.
    return current->listWalkTiles.at(idx);
}

int TileManager::GetIdx(const TileWalk* tile) {
    const std::vector<Handle<TileWalk>>& tiles = current->listWalkTiles;
    const auto found = std::ranges::find(tiles, tile, &Handle<TileWalk>::Get);
    return found == tiles.end() ? -1 : static_cast<int>(found - tiles.begin());
}

TileWalk* TileManager::GetClosestTile(Vec2 point) {
    const TileManager& self = Get();
    const float x = point.x - self.TopLeft().x;
    const float y = self.TopLeft().y - point.y;
    // Tested before the casts, which cut towards zero: an x of -0.5 would otherwise land in column
    // 0. The right and lower edges are already outside. On a field 14 wide, x = 3.7 and y = 2.2
    // give index 2 * 14 + 3 = 31.
    const bool inside =
        x >= 0 && x < static_cast<float>(self.size_x) && y >= 0 && y < static_cast<float>(self.size_y);
    return inside ? GetTile(static_cast<int>(y) * self.size_x + static_cast<int>(x)) : nullptr;
}

// The result follows the order of the offsets and may be shorter than they are. Two offsets that
// fall into one cell list it twice.
std::vector<TileWalk*> TileManager::GetNearTiles(Vec2 point, std::span<const Vec2> offsets) {
    std::vector<TileWalk*> tiles;
    for (const Vec2 offset : offsets) {
        if (TileWalk* tile = GetClosestTile(point + offset)) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

std::vector<TileWalk*> TileManager::GetBlockTiles(Vec2 point) {
    // Where cell borders lie on whole numbers, the point (3, 2) is the corner shared by four
    // cells, and these offsets hit their middles, such as (2.5, 1.5). At the edge of the field
    // fewer cells come back.
    static constexpr Vec2 kCorners[]{{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    return GetNearTiles(point, kCorners);
}

bool TileManager::IsEmpty(Vec2 point) {
    // Tower_Through is left out, so a cell under a walk-through tower still counts as empty here,
    // unlike in IsAbleToBuildTower.
    static const LayerMask blockers = LayerMask::Of("NavObstacle Tower");
    return GetClosestTile(point) && !Physics::OverlapPoint(point, blockers);
}

TileWalk* TileManager::GetEmptyTile(Vec2 point) {
    return IsEmpty(point) ? GetClosestTile(point) : nullptr;
}

std::vector<TileWalk*> TileManager::GetEmptyTiles() {
    std::vector<TileWalk*> tiles;
    for (const Handle<TileWalk>& tile : current->listWalkTiles) {
        // One physics query for each cell inside the field, so a call grows costly with the size
        // of the grid.
        if (tile->IsEmpty()) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

TileManager::Buildable TileManager::IsAbleToBuildTower(Vec2 point) {
    Collider* tower = TowerAt(point);
    // When able is false and the blocker is null, the point is off the field or on an obstruction.
    return {GetClosestTile(point) && !tower && !NavObstacleAt(point), tower};
}

Tower* TileManager::RayCastTower(Vec2 point) {
    const Collider* hit = TowerAt(point);
    // The collider may sit on a child node, so the tower is searched upwards from it.
    return hit ? hit->node()->FindInParents<Tower>() : nullptr;
}

Obstruction* TileManager::RayCastObstruction(Vec2 point) {
    const Collider* hit = NavObstacleAt(point);
    return hit ? hit->node()->FindInParents<Obstruction>() : nullptr;
}

// Asking cell by cell costs the long shaft a millisecond, so the field is asked once for what blocks it, and
// each blocker marks the cells whose middles it covers.
TilePathFinder TileManager::RouteGrid() const {
    static const LayerMask blockers = LayerMask::Of("NavObstacle Tower");
    // The two extra rows are the margins, and no blocker is ever entered in them here. They link
    // all columns above and below the cells.
    TilePathFinder finder(size_x, size_y + 2);
    const Vec2 topLeft = TopLeft();
    const Vec2 size{static_cast<float>(size_x), static_cast<float>(size_y)};
    const auto column = [&](float x) {
        // Clamped because a blocker may reach past the edge of the field, where there are no cells
        // to look up.
        return std::clamp(static_cast<int>(std::floor(x - topLeft.x)), 0, size_x - 1);
    };
    const auto row = [&](float y) {
        return std::clamp(static_cast<int>(std::floor(topLeft.y - y)), 0, size_y - 1);
    };
    for (const Collider* blocker :
         Physics::OverlapBoxAll(topLeft + Vec2{size.x, -size.y} / 2, size, 0, blockers)) {
        const Rect bounds = blocker->Bounds();
        // The upper bound gives the smaller row. With the top at y = 60, bounds from 56.5 to 58.2
        // cover rows 1 to 3.
        for (int y = row(bounds.max.y); y <= row(bounds.min.y); ++y) {
            for (int x = column(bounds.min.x); x <= column(bounds.max.x); ++x) {
                const TileWalk& tile = *listWalkTiles.at(
                    static_cast<size_t>(y) * static_cast<size_t>(size_x) + static_cast<size_t>(x));
                // The bounds only pick candidates. A cell that is touched without its middle being
                // covered stays free.
                if (blocker->Contains(tile.GetPos())) {
                    finder.Block(tile.x, tile.y + 1);
                }
            }
        }
    }
    return finder;
}

bool TileManager::CheckIsRouteAvailable(const std::vector<TileWalk*>& extra) {
    const TileManager& self = Get();
    TilePathFinder finder = self.RouteGrid();
    for (const TileWalk* tile : extra) {
        // Blocked on this finder alone, so a planned placement can be tried out without any
        // collider for it.
        finder.Block(tile->x, tile->y + 1);
    }
    if (self.HasWaypoint()) {
        // Two separate searches, to the waypoint and from there to the far corner, so both legs
        // may use the same cells. The corner lies in the free lower margin, so reaching any part
        // of that row is enough.
        return finder.CanReachEnd(self.start_x, self.start_y, self.end_x, self.end_y) &&
               finder.CanReachEnd(self.end_x, self.end_y);
    }
    const std::vector<IntPair> targets = MapManager::GetMap()->GetTargets();
    // With two or more targets each of them must reach the end, and start_x and start_y are not
    // used. The targets are taken as route grid cells, without the + 1 for the margin.
    if (targets.size() < 2) {
        return finder.CanReachEnd(self.start_x, self.start_y);
    }
    return std::ranges::all_of(
        targets, [&finder](IntPair cell) { return finder.CanReachEnd(cell.Item1, cell.Item2); });
}

// A cell that is itself blocked counts as locked, since a search from it reaches nothing. With a
// waypoint, only the way to that point is checked.
bool TileManager::IsLocked(const TilePathFinder& finder, const TileWalk& tile) const {
    return HasWaypoint() ? !finder.CanReachEnd(tile.x, tile.y + 1, end_x, end_y)
                         : !finder.CanReachEnd(tile.x, tile.y + 1);
}

bool TileManager::CheckIsHeroLocked(const TileWalk* heroTile) {
    return current->IsLocked(current->RouteGrid(), *heroTile);
}

TileWalk* TileManager::FindNearestEmpty(const TileWalk* heroTile) {
    std::vector<TileWalk*> tiles = GetEmptyTiles();
    // Sorted by steps across and down, so a cell 2 columns and 3 rows away has distance 5. The
    // stable sort keeps equal distances in grid order, upper rows first.
    std::ranges::stable_sort(tiles, {}, [heroTile](const TileWalk* tile) {
        return std::abs(tile->x - heroTile->x) + std::abs(tile->y - heroTile->y);
    });
    // Built once for all candidates. Each check is a search of its own, and because the list is
    // sorted, the first open cell is the nearest and ends the work.
    const TilePathFinder finder = current->RouteGrid();
    const auto open = std::ranges::find_if(
        tiles, [&finder](const TileWalk* tile) { return !current->IsLocked(finder, *tile); });
    return open == tiles.end() ? nullptr : *open;
}

}  // namespace game
