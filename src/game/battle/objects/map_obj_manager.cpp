/*
 * Creates map objects, splits gold into coins and tracks the experience orbs on the field.
 * CreateMapObj takes an object from the pool, places it and only then shows it. The instantiate
 * and destroy events keep the orb list in step, and a repeating timer hides the orbs that have
 * lain too long. The static functions work through `current`, so OnCreate must have run before
 * them.
 */
#include "game/battle/objects/map_obj_manager.h"

#include "engine/scene/timers.h"
#include "game/battle/objects/drops.h"
#include "game/foundation/event_manager.h"

namespace game {

REGISTER_COMPONENT(MapObjManager);

namespace {

constexpr float kOrbLifetime = 60;
constexpr float kOrbCheckPeriod = 5;
constexpr int kLargestCoin = 107374181;

Handle<MapObjManager> current;

}  // namespace

MapObjManager* MapObjManager::instance() {
    return current;
}

MapObj* MapObjManager::CreateMapObj(MapObjType mapObjType, Vec2 vPos) {
    MapObj* object = current->Get(mapObjType);
    object->SetPos(vPos);
    object->Show(mapObjType);
    return object;
}

void MapObjManager::BurstGold(int gold, int coins, Vec2 vPos) {
    for (int i = 0; i < coins; ++i) {
        // The first `gold % coins` coins carry one more, so the parts add up: 17 gold in 5 coins
        // gives 4, 4, 3, 3, 3. With 3 gold in 5 coins the last two parts are 0 and make no coin.
        const int part = gold / coins + (i < gold % coins ? 1 : 0);
        if (part > 0 && part <= kLargestCoin) {
            auto* coin = CreateMapObj(MapObjType::Gold, vPos)->node()->Get<MapObj_Gold>();
            coin->SetEtc(part);
            coin->Scatter();
        }
    }
}

const std::vector<Handle<MapObj_Exp>>& MapObjManager::GetExps() {
    return current->listExpObj;
}

void MapObjManager::OnCreate() {
    current = this;
    EventManager::Add_Event<UEventType::SummonMapObj>(this, &MapObjManager::SummonMapObj);
    EventManager::Add_Event<UEventType::InstantiateMapObj>(this, &MapObjManager::InstantiateMapObj);
    EventManager::Add_Event<UEventType::DestroyMapObj>(this, &MapObjManager::DestroyMapObj);
    Timer::Every(this, kOrbCheckPeriod, [this] { ExpireOrbs(); });
}

void MapObjManager::SummonMapObj(MapObjType type, Vec2 position, const MapObjParams* parameters) {
    CreateMapObj(type, position)->SetParams(parameters);
}

void MapObjManager::InstantiateMapObj(MapObj& object) {
    if (object.mapObjType() == MapObjType::Exp) {
        listExpObj.push_back(object.node()->Get<MapObj_Exp>());
    }
}

void MapObjManager::DestroyMapObj(MapObj& object) {
    Return(&object, object.mapObjType());
    if (object.mapObjType() == MapObjType::Exp) {
        std::erase_if(listExpObj, [&object](const Handle<MapObj_Exp>& orb) { return orb.Get() == &object; });
    }
}

void MapObjManager::ExpireOrbs() {
    // Loops over a copy, because hiding an orb can lead to DestroyMapObj, which erases from the
    // list.
    for (const Handle<MapObj_Exp>& orb : std::vector(listExpObj)) {
        if (Time::Now(Clock::Unscaled) - orb->createTime >= kOrbLifetime) {
            orb->Hide();
        }
    }
}

}  // namespace game
