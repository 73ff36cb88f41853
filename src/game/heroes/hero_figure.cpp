/*
 * Finds the mounts in a figure's picture and hangs one item on each, keeping the items it has made
 * so that a later change of equipment can show them again. Load must run first, since EquipItem,
 * Look and Flash work on the picture and the mounts that it finds.
 */
#include "game/heroes/hero_figure.h"

#include "engine/render/figure.h"
#include "game/heroes/weapons/hero_weapon.h"

namespace game {

void HeroFigure::Load(const Node& root) {
    trImage = root.Find("trImage");
    for (const char* slot : {"slotWeapon", "slotSub", "slotBag", "slotHelmet"}) {
        l_trWeapons.emplace_back(trImage->Find(slot));
    }
}

void HeroFigure::EquipItem(const std::vector<ItemData::Item>& items, BattleUnit* wearer) {
    // Everything is hidden first, so an item that the new list leaves out stays hidden.
    for (HeroItem_InGame* worn : _l_heroItems) {
        worn->node()->SetActive(false);
    }
    for (size_t slot = 0; slot < std::min(items.size(), l_trWeapons.size()); ++slot) {
        const ItemData::Item& item = items[slot];
        if (item.t == ItemType::None) {
            continue;
        }
        // The match is by type alone: two slots with the same type share one object, and the later
        // slot's data is set last.
        auto worn =
            std::ranges::find(_l_heroItems, item.t, [](const auto& made) { return made->itemType(); });
        if (worn == _l_heroItems.end()) {
            worn = _l_heroItems.emplace(worn, HeroItem_InGame::Create(item, wearer, l_trWeapons[slot]));
        } else {
            (*worn)->SetWeapon(item, wearer);
        }
        Node* object = (*worn)->node();
        if ((*worn)->itemSort() == ItemSort::MainWeapon) {
            _heroWeapon = object->Get<HeroWeapon>();
        }
        object->SetActive(true);
    }
}

void HeroFigure::ShowItems(bool shown) {
    for (Node* mount : l_trWeapons) {
        mount->SetActive(shown);
    }
}

HeroWeapon& HeroFigure::weapon() const {
    if (!_heroWeapon) {
        Fail("The hero has no main weapon");
    }
    return *_heroWeapon;
}

void HeroFigure::Look(Dir dir) {
    _dir = dir;
    // The pictures face right.
    trImage->SetLocalScale({dir == Dir::Right ? 1.0f : -1.0f, 1});
}

void HeroFigure::Flash() {
    trImage->FindInChildren<Figure>()->Flash();
}

}  // namespace game
