#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "game/catalogue/unit_type.h"
#include "game/foundation/prelude.h"
#include "game/player/item_data.h"

namespace game {

class BattleUnit;
class HeroItem_InGame;
class HeroWeapon;

// The picture of a hero or of its double: the way it faces, and the items that it wears.
class HeroFigure {
public:
    // Finds the template's picture and its four mounts.
    void Load(const Node& root);

    // Shows one item on each mount, in slot order. Items that were worn before are reused.
    void EquipItem(const std::vector<ItemData::Item>& items, BattleUnit* wearer);
    void ShowItems(bool shown);
    const std::vector<Handle<HeroItem_InGame>>& items() const { return _l_heroItems; }
    // Throws while none is worn.
    HeroWeapon& weapon() const;

    void Look(Dir dir);
    Dir dir() const { return _dir; }
    // The way to face for something at that offset.
    static Dir DirTowards(Vec2 offset) { return offset.x >= 0 ? Dir::Right : Dir::Left; }

    void Flash();

private:
    Handle<Node> trImage;
    std::vector<Handle<Node>> l_trWeapons;
    std::vector<Handle<HeroItem_InGame>> _l_heroItems;
    Handle<HeroWeapon> _heroWeapon;
    Dir _dir = Dir::Right;
};

}  // namespace game
