#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

class Ef;
class EffectBase;
enum class Ef_Type;

// One cell of the field, a unit square about its node.
class TileWalk : public Component {
public:
    void Load(const Element& element) override;

    Vec2 GetPos() const;
    // No obstruction or blocking tower stands on it.
    bool IsEmpty() const;
    // The outline shown while a tower is placed.
    void ShowGrid(bool on);
    EffectBase* ShowEf(Ef_Type type);
    bool IsEf(Ef_Type type);
    // Where a footprint of that many cells snaps to: the cell's corner nearest to `point`, or for an odd
    // width the middle of that edge.
    Vec2 GetClosest(int width, int height, Vec2 point) const;

    // Column and row, from the top left.
    int x = 0;
    int y = 0;
    // Monsters may cross it, but nothing may be built on it.
    bool CannotBuild = false;

private:
    Ef& Effects();

    Handle<Node> grid;
    Handle<Ef> _ef;
};

}  // namespace game
