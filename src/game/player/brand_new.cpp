/*
 * Keeps lists of things that carry a "new" badge and of things that are locked, with the same few
 * operations for each category. The public methods choose a list and hand it to a shared helper,
 * which edits it and calls Save when needed. Save stores the record and then tells listeners that
 * the inventory changed, so an edit that bypasses the helpers has to save for itself.
 */
#include "game/player/brand_new.h"

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lists.h"

namespace game {

namespace {

// With locks 3, 5 and 9 and only 5 owned, just 5 remains. An empty owned list therefore clears
// every lock, so callers must pass the complete list.
void KeepOnly(BrandNew::Ids& locks, const BrandNew::Ids& owned) {
    std::erase_if(locks, [&](std::int64_t id) { return !Contains(owned, id); });
}

}  // namespace

void BrandNew::Save() {
    // Written before the event, so that listeners run when the change has already been stored.
    Write();
    EventManager::Invoke_Event<UEventType::InventoryChanged>();
}

// Refuses duplicates, and a repeated add causes neither a write nor an event.
template <class T>
void BrandNew::AddBadge(std::vector<T>& badges, T thing) {
    if (!Contains(badges, thing)) {
        badges.push_back(thing);
        Save();
    }
}

template <class T>
void BrandNew::RemoveBadge(std::vector<T>& badges, T thing) {
    // The count of erased entries tells whether anything changed; removing an absent badge stays
    // silent.
    if (std::erase(badges, thing) > 0) {
        Save();
    }
}

// Clears several lists with at most one save and one event, and with none if all were empty.
void BrandNew::RemoveBadges(std::initializer_list<Ids*> lists) {
    bool changed = false;
    for (Ids* badges : lists) {
        // Has to look at the list before it is cleared on the next line.
        changed = changed || !badges->empty();
        badges->clear();
    }
    if (changed) {
        Save();
    }
}

void BrandNew::ToggleLock(Ids& locks, std::int64_t id) {
    // Nothing erased means the id was not locked, so it is added. Either way the list has changed,
    // which is why the save is unconditional.
    if (std::erase(locks, id) == 0) {
        locks.push_back(id);
    }
    Save();
}

void BrandNew::AddItem(ItemType t) {
    if (!Contains(ItemHelper::First_Items(), t)) {
        AddBadge(l_newItem, t);
    }
}

bool BrandNew::IsItemNew(ItemType t) const {
    return Contains(l_newItem, t);
}

void BrandNew::RemoveItem(ItemType t) {
    RemoveBadge(l_newItem, t);
}

void BrandNew::ChangeLock(std::int64_t id) {
    ToggleLock(l_lockItem, id);
}

bool BrandNew::IsLock(std::int64_t id) const {
    return Contains(l_lockItem, id);
}

void BrandNew::CheckRemoved(const Ids& l_item) {
    KeepOnly(l_lockItem, l_item);
}

void BrandNew::AddTower(UnitType t) {
    if (!Contains(TowerHelper::First_Towers(), t)) {
        AddBadge(l_newTower, t);
    }
}

bool BrandNew::IsTowerNew(UnitType t) const {
    return Contains(l_newTower, t);
}

void BrandNew::RemoveTower(UnitType t) {
    RemoveBadge(l_newTower, t);
}

void BrandNew::AddHero(UnitType t) {
    // There is a single starting hero, so a comparison replaces the list lookup used for items and
    // towers.
    if (t != HeroHelper::First_Hero) {
        AddBadge(l_newHero, t);
    }
}

bool BrandNew::IsHeroNew(UnitType t) const {
    return Contains(l_newHero, t);
}

void BrandNew::RemoveHero(UnitType t) {
    RemoveBadge(l_newHero, t);
}

// Pets are tracked by individual id and not by type, so no check against starting things is made.
void BrandNew::AddPet(std::int64_t id) {
    AddBadge(l_newPet, id);
}

bool BrandNew::IsPetNew(std::int64_t id) const {
    return Contains(l_newPet, id);
}

void BrandNew::RemovePet(std::int64_t id) {
    RemoveBadge(l_newPet, id);
}

void BrandNew::RemoveAllPets() {
    RemoveBadges({&l_newPet});
}

void BrandNew::ChangePetLock(std::int64_t id) {
    ToggleLock(l_lockPet, id);
}

bool BrandNew::IsPetLock(std::int64_t id) const {
    return Contains(l_lockPet, id);
}

void BrandNew::CheckPetRemoved(const Ids& l_pet) {
    KeepOnly(l_lockPet, l_pet);
}

void BrandNew::AddRelics(std::int64_t id) {
    AddBadge(l_newRelics, id);
}

bool BrandNew::IsRelicsNew(std::int64_t id) const {
    return Contains(l_newRelics, id);
}

void BrandNew::RemoveRelics(std::int64_t id) {
    RemoveBadge(l_newRelics, id);
}

void BrandNew::RemoveAllRelics() {
    RemoveBadges({&l_newRelics});
}

void BrandNew::ChangeRelicsLock(std::int64_t id) {
    ToggleLock(l_lockRelics, id);
}

bool BrandNew::IsRelicsLock(std::int64_t id) const {
    return Contains(l_lockRelics, id);
}

void BrandNew::CheckRelicsRemoved(const Ids& l_relics) {
    KeepOnly(l_lockRelics, l_relics);
}

// Returns the list itself, so callers edit it in place. Any sort other than Consumable and Bg
// shares the structure list.
BrandNew::Ids& BrandNew::GetSort(HouseSort sort) {
    switch (sort) {
    case HouseSort::Consumable:
        return l_newConsumable;
    case HouseSort::Bg:
        return l_newBg;
    default:
        return l_newStructure;
    }
}

void BrandNew::AddHouse(std::int64_t id, HouseSort sort) {
    AddBadge(GetSort(sort), id);
}

bool BrandNew::IsHouseNew(std::int64_t id, HouseSort sort) {
    return Contains(GetSort(sort), id);
}

void BrandNew::RemoveHouse(std::int64_t id, HouseSort sort) {
    RemoveBadge(GetSort(sort), id);
}

void BrandNew::RemoveAllHouse() {
    RemoveBadges({&l_newStructure, &l_newConsumable, &l_newBg});
}

// Unlike the badges, house locks are not divided by sort: one list holds the ids of all of them.
void BrandNew::ChangeHouseLock(std::int64_t id) {
    ToggleLock(l_lockHouse, id);
}

bool BrandNew::IsHouseLock(std::int64_t id) const {
    return Contains(l_lockHouse, id);
}

void BrandNew::CheckHouseRemoved(const Ids& l_house) {
    KeepOnly(l_lockHouse, l_house);
}

// A list added to the class needs its own entry here, or f is never told of it.
void BrandNew::Describe(Fields& f) {
    f("l_newItem", l_newItem);
    f("l_lockItem", l_lockItem);
    f("l_newTower", l_newTower);
    f("l_newHero", l_newHero);
    f("l_newPet", l_newPet);
    f("l_lockPet", l_lockPet);
    f("l_newRelics", l_newRelics);
    f("l_lockRelics", l_lockRelics);
    f("l_newStructure", l_newStructure);
    f("l_newConsumable", l_newConsumable);
    f("l_newBg", l_newBg);
    f("l_lockHouse", l_lockHouse);
}

}  // namespace game
