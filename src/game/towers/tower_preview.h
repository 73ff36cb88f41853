#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/int_pair.h"
#include "game/foundation/prelude.h"

namespace game {

class TileWalk;
class Tower;

// One cell of a footprint, coloured by what a drop would do there.
class TowerPreviewTile : public Component {
public:
    enum class State { AbleToBuild, SameTower, CannotBuild, Hide };

    void OnCreate() override { SetState(State::Hide); }

    State GetState() const { return state; }
    void SetState(State newState);
    void SetTowerType(UnitType type) { towerType = type; }
    // Looks at what stands under the cell.
    void CheckPreview();
    // The tower that the last look found; null when there was none.
    Tower* tileTower() const;

private:
    State state = State::Hide;
    UnitType towerType = UnitType::None;
    Handle<Tower> _tileTower;
};

// The cells that a tower covers. While it is dragged they show whether it can be built, would merge, or would
// be refused, as it is where it would seal the monsters' route.
class TowerPreview : public Component {
public:
    using State = TowerPreviewTile::State;

    void Load(const Element& element) override;

    void SetType(UnitType type);
    void SetState(State state);
    // Colours the cells for a tower at that position, and answers IsAbleToBuild.
    bool CheckRoute(Vec2 position);
    bool IsAbleToBuild() const { return AllAre(State::AbleToBuild); }
    bool IsAbleToUpgrade() const { return AllAre(State::SameTower); }

    // The tiles that a tower at that position would block.
    std::vector<TileWalk*> GetOverlapTiles(Vec2 position) const;
    // The rounded world positions of the tiles that it covers now.
    std::vector<IntPair> GetOverlapPositions() const;

    // Its width and height in cells.
    int x = 0;
    int y = 0;
    // Monsters walk through the tower, so it blocks nothing.
    bool isTowerThrough = false;

private:
    bool AllAre(State state) const;
    void CheckCells();

    std::vector<Handle<TowerPreviewTile>> listTiles;
};

}  // namespace game
