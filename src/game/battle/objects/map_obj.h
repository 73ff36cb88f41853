#pragma once

#include "game/catalogue/battle_types.h"
#include "game/foundation/base_component.h"

#include <functional>

namespace game {

struct MapObjParams;

// Something pooled that lies on the field without being a unit: a drop, an obstruction, the hero's grave.
class MapObj : public BaseComponent {
public:
    virtual void Show(MapObjType type);
    // What its summoner has to add; null when nothing.
    virtual void SetParams(const MapObjParams* parameters) {}
    // Returns it to its pool.
    virtual void Hide();

    MapObjType mapObjType() const { return _mapObjType; }
    // Hops to a random point up to three units away, as loot does when it bursts out of something.
    void Scatter();

    // Counts its uses, so that whoever remembers it can tell that it has been reused.
    int life = 0;

protected:
    // Announces that it has been collected.
    virtual void BroadCast();
    virtual void ShowScale(std::function<void()> finished);
    // Flies to the target, which may move meanwhile, and is collected there.
    void Fly(Node* target, bool isIndependentUpdate);

    MapObjType _mapObjType{};
};

// The hero's grave, which stands until the hero returns.
class Tombstone : public MapObj {
public:
    // Null while there is no grave.
    static inline Handle<Node> _trTomb;

    void Show(MapObjType type) override;
    void Hide() override;

private:
    void ReviveHero() { Hide(); }
};

}  // namespace game
