/*
 * One cell of the grid: it shows its grid mark and effects, and asks TileManager about its own
 * middle to tell whether it is empty.
 */
#include "game/battle/grid/tile_walk.h"

#include "engine/scene/node.h"
#include "game/battle/effects/ef.h"
#include "game/battle/grid/tile_manager.h"

namespace game {

REGISTER_COMPONENT(TileWalk);

void TileWalk::Load(const Element& element) {
    grid = node()->Find("grid");
}

Vec2 TileWalk::GetPos() const {
    return node()->position();
}

bool TileWalk::IsEmpty() const {
    return TileManager::IsEmpty(GetPos());
}

void TileWalk::ShowGrid(bool on) {
    grid->SetActive(on && !CannotBuild);
}

EffectBase* TileWalk::ShowEf(Ef_Type type) {
    return Effects().ShowEf(type);
}

bool TileWalk::IsEf(Ef_Type type) {
    // Asking does not create the holder; without one the answer is false.
    return _ef && _ef->IsEf(type);
}

// Few cells ever show an effect, so the holder is made on first use.
Ef& TileWalk::Effects() {
    if (!_ef) {
        _ef = node()->Add<Ef>();
    }
    return *_ef;
}

Vec2 TileWalk::GetClosest(int width, int height, Vec2 point) const {
    const Vec2 centre = GetPos();
    // The corner of the cell nearest to the point. With the middle at (2.5, 3.5) and the point at
    // (2.9, 3.2) it is (3, 3); a width of 2 returns that, a width of 1 gives (2.5, 3).
    const Vec2 corner = centre + Vec2{point.x < centre.x ? -0.5f : 0.5f, point.y > centre.y ? 0.5f : -0.5f};
    return {width % 2 == 1 ? centre.x : corner.x, corner.y};
}

}  // namespace game
