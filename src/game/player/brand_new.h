#pragma once

#include "game/player/local_data.h"

namespace game {

// The "new" badges of things not yet looked at, and the locks that keep things from being sold, merged or
// discarded. What every player starts with gets no badge. Every change saves at once, except the
// Check...Removed operations, which drop the locks of all but the given ids.
class BrandNew : public LocalData<BrandNew> {
public:
    static constexpr std::string_view NAME = "BrandNew";
    using Ids = std::vector<std::int64_t>;

    // Also raises InventoryChanged and updates the new-hero red dot.
    void Save() override;
    void Describe(Fields& f);

    void AddItem(ItemType t);
    bool IsItemNew(ItemType t) const;
    void RemoveItem(ItemType t);
    void ChangeLock(std::int64_t id);
    bool IsLock(std::int64_t id) const;
    void CheckRemoved(const Ids& l_item);

    void AddTower(UnitType t);
    bool IsTowerNew(UnitType t) const;
    void RemoveTower(UnitType t);

    void AddHero(UnitType t);
    bool IsHeroNew(UnitType t) const;
    bool IsHeroNew() const { return !l_newHero.empty(); }
    void RemoveHero(UnitType t);

    void AddPet(std::int64_t id);
    bool IsPetNew(std::int64_t id) const;
    void RemovePet(std::int64_t id);
    void RemoveAllPets();
    void ChangePetLock(std::int64_t id);
    bool IsPetLock(std::int64_t id) const;
    void CheckPetRemoved(const Ids& l_pet);

    void AddRelics(std::int64_t id);
    bool IsRelicsNew(std::int64_t id) const;
    void RemoveRelics(std::int64_t id);
    void RemoveAllRelics();
    void ChangeRelicsLock(std::int64_t id);
    bool IsRelicsLock(std::int64_t id) const;
    void CheckRelicsRemoved(const Ids& l_relics);

    // The badges of one sort of house.
    Ids& GetSort(HouseSort sort);
    void AddHouse(std::int64_t id, HouseSort sort);
    bool IsHouseNew(std::int64_t id, HouseSort sort);
    void RemoveHouse(std::int64_t id, HouseSort sort);
    void RemoveAllHouse();
    void ChangeHouseLock(std::int64_t id);
    bool IsHouseLock(std::int64_t id) const;
    void CheckHouseRemoved(const Ids& l_house);

    std::vector<ItemType> l_newItem;
    Ids l_lockItem;
    std::vector<UnitType> l_newTower;
    std::vector<UnitType> l_newHero;
    Ids l_newPet;
    Ids l_lockPet;
    Ids l_newRelics;
    Ids l_lockRelics;
    Ids l_newStructure;
    Ids l_newConsumable;
    Ids l_newBg;
    Ids l_lockHouse;

private:
    template <class T>
    void AddBadge(std::vector<T>& badges, T thing);
    template <class T>
    void RemoveBadge(std::vector<T>& badges, T thing);
    void RemoveBadges(std::initializer_list<Ids*> lists);
    void ToggleLock(Ids& locks, std::int64_t id);
};

}  // namespace game
