#pragma once

#include "engine/scene/component.h"
#include "game/battle/grid/tile_walk.h"

#include <span>
#include <vector>

namespace game {

class Obstruction;
class TilePathFinder;
class Tower;

// The field's grid. It tells what stands on a point, and keeps the monsters' way open: nothing may be placed
// where it would seal the route. Cells store nothing; whatever has a collider on one of the layers
// "NavObstacle" and "Tower" blocks them from that moment.
//
// Route questions are asked on a grid with a free margin row above and below the cells, so cell (x, y) lies
// in grid row y + 1. The route ends in the lower margin.
class TileManager : public Component {
public:
    struct Buildable {
        bool able = false;
        Collider* blocker = nullptr;  // the tower in the way, if it is one
    };

    static TileManager* instance();
    // Throws when there is no field.
    static TileManager& Get();

    static TileWalk* GetTile(int idx);
    // -1 for a cell of no grid.
    static int GetIdx(const TileWalk* tile);
    // The cell under a point; null outside the field.
    static TileWalk* GetClosestTile(Vec2 point);
    // The cells under point + each offset, as far as there are any.
    static std::vector<TileWalk*> GetNearTiles(Vec2 point, std::span<const Vec2> offsets);
    // The four cells that a block on a whole-numbered point covers.
    static std::vector<TileWalk*> GetBlockTiles(Vec2 point);

    // On the field, and free of obstructions and blocking towers.
    static bool IsEmpty(Vec2 point);
    static TileWalk* GetEmptyTile(Vec2 point);
    static std::vector<TileWalk*> GetEmptyTiles();
    // Empty, and free of walk-through towers too.
    static Buildable IsAbleToBuildTower(Vec2 point);
    static Tower* RayCastTower(Vec2 point);
    static Obstruction* RayCastObstruction(Vec2 point);

    // Whether the route stays open with these cells blocked as well.
    static bool CheckIsRouteAvailable(const std::vector<TileWalk*>& extra);
    static bool CheckIsHeroLocked(const TileWalk* heroTile);
    // The nearest empty cell that is not walled in; null when there is none.
    static TileWalk* FindNearestEmpty(const TileWalk* heroTile);

    void Load(const Element& element) override;
    void OnCreate() override;

    int size_x = 0;
    int size_y = 0;
    // Where the route starts, and a point that it must pass when both of those are set, on the route grid.
    int start_x = 0;
    int start_y = 0;
    int end_x = 0;
    int end_y = 0;

protected:
    // Lays the cells, centred on the node, row by row from the top.
    virtual void SettingTiles();

private:
    bool HasWaypoint() const { return end_x != 0 && end_y != 0; }
    Vec2 TopLeft() const;
    TilePathFinder RouteGrid() const;
    bool IsLocked(const TilePathFinder& finder, const TileWalk& tile) const;
    void ShowGrid(bool on);

    std::vector<Handle<TileWalk>> listWalkTiles;
    std::vector<Vec2> reserved;  // points whose cells cannot be built on
};

}  // namespace game
