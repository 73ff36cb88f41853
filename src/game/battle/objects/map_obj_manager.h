#pragma once

#include "game/battle/objects/map_obj.h"
#include "game/foundation/pool_generic.h"

#include <vector>

namespace game {

class MapObj_Exp;

// The pool of map objects. It also clears away experience orbs that have lain for a minute.
class MapObjManager : public PoolGeneric<MapObj, MapObjType> {
public:
    static MapObjManager* instance();
    static MapObj* CreateMapObj(MapObjType mapObjType, Vec2 vPos);
    // Splits an amount of gold into coins that burst from a point.
    static void BurstGold(int gold, int coins, Vec2 vPos);
    // The orbs on the field, oldest first.
    static const std::vector<Handle<MapObj_Exp>>& GetExps();

    void OnCreate() override;

private:
    void SummonMapObj(MapObjType type, Vec2 position, const MapObjParams* parameters);
    void InstantiateMapObj(MapObj& object);
    void DestroyMapObj(MapObj& object);
    void ExpireOrbs();

    std::vector<Handle<MapObj_Exp>> listExpObj;
};

}  // namespace game
