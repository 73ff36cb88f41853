#pragma once

#include "game/player/local_data.h"

namespace game {

// What is equipped: three presets per hero, the account's relic presets, the selected hero, and how the
// inventory lists are ordered. Every change saves at once and raises InventoryChanged.
class Inventory : public LocalData<Inventory> {
public:
    static constexpr std::string_view NAME = "Inventory";

    // Slots hold the ids of pets, houses and relics, or EMPTY.
    using Slots = std::vector<std::int64_t>;
    static constexpr std::int64_t EMPTY = -1;
    static constexpr int PET_SLOTS = 3;
    // Structures, then consumables, and last the background.
    static constexpr int HOUSE_SLOTS = 7;
    static constexpr int BG_SLOT = 6;

    struct Hero {
        struct Item {
            ItemSort sort{};
            ItemType type{};
            void Describe(Fields& f);
        };

        // One loadout. Putting an equipped tower, pet or house into another slot swaps the two slots.
        struct HPreset {
            // Starts with the first towers as its deck.
            HPreset();

            void CheckInit();
            void Copy(const HPreset& other) { *this = other; }
            void EquipItem(ItemType itemType);
            void EquipTower(UnitType towerType, int idx);
            void EquipPet(std::int64_t petID, int idx);
            void UnEquipPet(std::int64_t petID);
            void EquipHouse(std::int64_t id, int idx);
            void UnEquipHouse(std::int64_t id);
            void Describe(Fields& f);

            std::vector<Item> e_Items;
            std::vector<UnitType> e_towers;
            Slots e_pets;
            Slots e_house;
        };

        static constexpr int MAX = 3;  // presets

        void CheckInit();
        HPreset& GetPreset();
        void SetPreset(int preset);
        void EquipSkin(int skinID) { skin = skinID; }
        void Describe(Fields& f);

        UnitType heroType{};
        int skin = 0;  // 0 is the hero's own look
        int p = 0;     // selected preset
        std::vector<HPreset> l_p;
        // The one loadout of a record from before presets; it becomes the first preset.
        std::vector<Item> e_Items;
        std::vector<UnitType> e_towers;
        Slots e_pets;
        Slots e_house;
    };

    // A set of four relics, one of each piece, worn by every hero.
    struct Preset {
        int idx = 0;
        Slots l_relics;

        void Check();
        void AddRelics(std::int64_t id, int piece);
        void RemoveRelics(std::int64_t id);
        // Empties the slots that hold none of the ids; returns how many slots are then empty.
        int CheckRelics(const std::vector<std::int64_t>& allIds);
        void Describe(Fields& f);
    };

    void Init() override;
    void Check() override;
    void Save() override;
    // Throws the stored loadouts away, and this object with them.
    static void Delete();
    void Describe(Fields& f);

    // The hero's entry, made when missing. All that act on a hero's selected preset go through it.
    Hero& AddHero(UnitType heroType);
    Hero* GetHero(UnitType heroType);
    void EquipHero(UnitType t);
    void SetPreset(UnitType t, int p);
    // Gives a new hero the selected hero's items, decks and camps, but not the pets.
    void CopyHero(UnitType newHero);
    void EquipSkin(UnitType heroType, int skinID);
    int GetEquippedSkin(UnitType heroType) const;

    void EquipItem(UnitType heroType, ItemType itemType);
    std::vector<Hero::Item> GetEquipItems(UnitType heroType);
    void EquipTower(UnitType heroType, UnitType towerType, int idx);
    std::vector<UnitType> GetEquipTowers(UnitType heroType);
    void EquipPet(UnitType heroType, std::int64_t petID, int idx);
    void UnEquipPet(UnitType heroType, std::int64_t petID);
    Slots GetEquipPets(UnitType heroType);
    bool IsPetEquipped(UnitType heroType, std::int64_t petID);
    void EquipHouse(UnitType heroType, std::int64_t id, int idx);
    void UnEquipHouse(UnitType heroType, std::int64_t id);
    Slots GetEquipHouse(UnitType heroType);
    bool IsHouseEquipped(UnitType heroType, std::int64_t id);

    // The selected relic preset, made when missing.
    Preset& GetPreset();
    void SetPreset(int p);
    void EquipRelics(std::int64_t id, int piece);
    void UnEquipRelics(std::int64_t id);
    bool IsRelicsEquipped(std::int64_t id);

    void SetSort(ItemInventorySort order);
    void SetSort(ItemInventoryShow filter);
    void SetSort(HousingInventorySort order);
    void SetSort(PetInventorySort order);
    void SetSort(RelicsInventorySort order);

    // Each empties, in every preset, the slots that hold none of the owned ids.
    void CheckPetRemoved(const std::vector<std::int64_t>& allIds);
    void CheckHouseRemoved(const std::vector<std::int64_t>& allIds);
    void CheckRelicsRemoved(const std::vector<std::int64_t>& allIds);

    std::vector<Hero> l_heroes;
    std::vector<Preset> l_p;
    int p_idx = 0;  // `idx` of the selected relic preset
    ItemInventorySort sort{};
    ItemInventoryShow show{};
    HousingInventorySort houseSort{};
    PetInventorySort petSort{};
    RelicsInventorySort relicsSort{};
    UnitType e_hero{};  // selected hero

private:
    void CheckRemoved(Slots Hero::HPreset::*slots, const std::vector<std::int64_t>& allIds);
};

}  // namespace game
