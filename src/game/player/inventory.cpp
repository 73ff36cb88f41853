/*
 * Stores each hero's equipment in a fixed number of presets, and the relics in separate presets
 * shared by the account. Most equipment calls go through AddHero, which creates and fills a
 * missing hero, then work on its selected preset; the setters end in Save. An unused slot holds
 * EMPTY instead of being erased, so a slot's index keeps its meaning. Check brings loaded data
 * into this shape, and the CheckRemoved family clears ids whose pet, house or relic is gone.
 */
#include "game/player/inventory.h"

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lists.h"
#include "game/player/local_saving.h"
#include "game/player/relics_data.h"

namespace game {

namespace {

using HPreset = Inventory::Hero::HPreset;
using Slots = Inventory::Slots;

// Only lengthens the list, so slots already filled are never cut off.
void PadSlots(Slots& slots, int count) {
    if (std::ssize(slots) < count) {
        slots.resize(count, Inventory::EMPTY);
    }
}

// Keeps a value from sitting in two slots by swapping: putting C into slot 0 of A, B, C gives C,
// B, A. An index outside the list throws before anything changes.
template <class T>
void PutInSlot(std::vector<T>& slots, T value, int idx) {
    T& slot = slots.at(idx);
    if (const auto previous = std::find(slots.begin(), slots.end(), value); previous != slots.end()) {
        *previous = slot;
    }
    slot = value;
}

void EmptySlotOf(Slots& slots, std::int64_t id) {
    if (const auto slot = std::find(slots.begin(), slots.end(), id); slot != slots.end()) {
        *slot = Inventory::EMPTY;
    }
}

// Returns how many slots are empty afterwards.
int KeepOnly(Slots& slots, const std::vector<std::int64_t>& owned) {
    int empty = 0;
    for (std::int64_t& slot : slots) {
        // Slots that were empty before are counted along with those cleared now.
        if (!Contains(owned, slot)) {
            slot = Inventory::EMPTY;
            ++empty;
        }
    }
    return empty;
}

}  // namespace

HPreset::HPreset() : e_towers(TowerHelper::First_Towers()) {}

// Can be run repeatedly: starting items go in only when there are none, and padding leaves
// full-length lists alone. Towers need no step here because the constructor sets them.
void HPreset::CheckInit() {
    if (e_Items.empty()) {
        for (const ItemType type : ItemHelper::First_Items()) {
            EquipItem(type);
        }
    }
    PadSlots(e_pets, PET_SLOTS);
    PadSlots(e_house, HOUSE_SLOTS);
}

// Items are keyed by sort, so a new one replaces the item of the same sort and leaves the others
// equipped.
void HPreset::EquipItem(ItemType itemType) {
    FindOrAddEntry(e_Items, &Item::sort, ItemHelper::GetItemSort(itemType)).type = itemType;
}

void HPreset::EquipTower(UnitType towerType, int idx) {
    PutInSlot(e_towers, towerType, idx);
}

void HPreset::EquipPet(std::int64_t petID, int idx) {
    PutInSlot(e_pets, petID, idx);
}

void HPreset::UnEquipPet(std::int64_t petID) {
    EmptySlotOf(e_pets, petID);
}

void HPreset::EquipHouse(std::int64_t id, int idx) {
    PutInSlot(e_house, id, idx);
}

void HPreset::UnEquipHouse(std::int64_t id) {
    EmptySlotOf(e_house, id);
}

// Ensures MAX presets and a valid selection, which GetPreset and CopyHero rely on when they index
// l_p.
void Inventory::Hero::CheckInit() {
    if (l_p.empty()) {
        // The first preset takes over the equipment held directly on the hero. Towers are copied
        // only if there are some, since an empty list would wipe the starting towers set by the
        // constructor.
        HPreset& first = l_p.emplace_back();
        first.e_Items = e_Items;
        first.e_pets = e_pets;
        first.e_house = e_house;
        if (!e_towers.empty()) {
            first.e_towers = e_towers;
        }
    }
    if (std::ssize(l_p) < MAX) {
        l_p.resize(MAX);
    }
    // Runs after the resize so that the newly added presets get their items and slots too.
    for (HPreset& preset : l_p) {
        preset.CheckInit();
    }
    p = std::clamp(p, 0, MAX - 1);
}

HPreset& Inventory::Hero::GetPreset() {
    return l_p.at(p);
}

// An index outside 0 to MAX - 1 is reported through Fail, while CheckInit quietly clamps a stored
// one.
void Inventory::Hero::SetPreset(int preset) {
    if (preset < 0 || preset >= MAX) {
        Fail("A hero has no preset {}", preset);
    }
    p = preset;
}

void Inventory::Preset::Check() {
    PadSlots(l_relics, RelicsData::Relics::PIECES);
}

// The slot index is the relic's piece, so the relic there is simply replaced, with no swap as in
// PutInSlot. The list must have been padded by Check, or at() throws.
void Inventory::Preset::AddRelics(std::int64_t id, int piece) {
    l_relics.at(piece) = id;
}

void Inventory::Preset::RemoveRelics(std::int64_t id) {
    EmptySlotOf(l_relics, id);
}

int Inventory::Preset::CheckRelics(const std::vector<std::int64_t>& allIds) {
    return KeepOnly(l_relics, allIds);
}

void Inventory::Init() {
    Check();
}

// The first hero is added before the loop, so it goes through CheckInit like the rest.
void Inventory::Check() {
    for (Preset& preset : l_p) {
        preset.Check();
    }
    if (e_hero == UnitType{}) {
        e_hero = HeroHelper::First_Hero;
    }
    if (l_heroes.empty()) {
        AddHero(HeroHelper::First_Hero);
    }
    for (Hero& hero : l_heroes) {
        hero.CheckInit();
    }
}

// Writes before raising the event, so handlers of InventoryChanged run after the new state has
// been handed to storage.
void Inventory::Save() {
    Write();
    EventManager::Invoke_Event<UEventType::InventoryChanged>();
}

void Inventory::Delete() {
    Erase(key());
    LocalSaving::RemoveInventory();
}

// Serves as lookup and creation in one, which is why even the getters built on it are not const.
// Adding a hero may move l_heroes, so a reference from an earlier call must not be kept across
// this one.
Inventory::Hero& Inventory::AddHero(UnitType heroType) {
    Hero& hero = FindOrAddEntry(l_heroes, &Hero::heroType, heroType);
    if (hero.l_p.empty()) {
        hero.CheckInit();
    }
    return hero;
}

Inventory::Hero* Inventory::GetHero(UnitType heroType) {
    return FindEntry(l_heroes, &Hero::heroType, heroType);
}

void Inventory::EquipHero(UnitType t) {
    e_hero = t;
    Save();
}

void Inventory::SetPreset(UnitType t, int p) {
    AddHero(t).SetPreset(p);
    Save();
}

void Inventory::CopyHero(UnitType newHero) {
    Hero& target = AddHero(newHero);
    // Looked up after AddHero, because adding the target may reallocate the list and leave an
    // earlier pointer dangling.
    const Hero* source = GetHero(e_hero);
    if (!source) {
        return;
    }
    for (int idx = 0; idx < Hero::MAX; ++idx) {
        // Needs to be a copy, not a reference, since Copy writes to the same preset. Putting it
        // back keeps the selected hero's pets from passing to the new hero.
        const Slots ownPets = target.l_p.at(idx).e_pets;
        target.l_p[idx].Copy(source->l_p.at(idx));
        target.l_p[idx].e_pets = ownPets;
    }
    Save();
}

// A hero without an entry is left out and not created, unlike in EquipItem and its siblings.
void Inventory::EquipSkin(UnitType heroType, int skinID) {
    if (Hero* hero = GetHero(heroType)) {
        hero->EquipSkin(skinID);
    }
    Save();
}

int Inventory::GetEquippedSkin(UnitType heroType) const {
    const Hero* hero = FindEntry(l_heroes, &Hero::heroType, heroType);
    return hero ? hero->skin : 0;
}

void Inventory::EquipItem(UnitType heroType, ItemType itemType) {
    AddHero(heroType).GetPreset().EquipItem(itemType);
    Save();
}

// Returns a copy of the selected preset's items; changes must go through EquipItem to be kept.
std::vector<Inventory::Hero::Item> Inventory::GetEquipItems(UnitType heroType) {
    return AddHero(heroType).GetPreset().e_Items;
}

void Inventory::EquipTower(UnitType heroType, UnitType towerType, int idx) {
    AddHero(heroType).GetPreset().EquipTower(towerType, idx);
    Save();
}

std::vector<UnitType> Inventory::GetEquipTowers(UnitType heroType) {
    return AddHero(heroType).GetPreset().e_towers;
}

void Inventory::EquipPet(UnitType heroType, std::int64_t petID, int idx) {
    AddHero(heroType).GetPreset().EquipPet(petID, idx);
    Save();
}

void Inventory::UnEquipPet(UnitType heroType, std::int64_t petID) {
    AddHero(heroType).GetPreset().UnEquipPet(petID);
    Save();
}

Slots Inventory::GetEquipPets(UnitType heroType) {
    return AddHero(heroType).GetPreset().e_pets;
}

bool Inventory::IsPetEquipped(UnitType heroType, std::int64_t petID) {
    return Contains(GetEquipPets(heroType), petID);
}

void Inventory::EquipHouse(UnitType heroType, std::int64_t id, int idx) {
    AddHero(heroType).GetPreset().EquipHouse(id, idx);
    Save();
}

void Inventory::UnEquipHouse(UnitType heroType, std::int64_t id) {
    AddHero(heroType).GetPreset().UnEquipHouse(id);
    Save();
}

Slots Inventory::GetEquipHouse(UnitType heroType) {
    return AddHero(heroType).GetPreset().e_house;
}

bool Inventory::IsHouseEquipped(UnitType heroType, std::int64_t id) {
    return Contains(GetEquipHouse(heroType), id);
}

// A preset comes into being the first time its index is used, and Check pads it at once so that
// AddRelics can index any piece.
Inventory::Preset& Inventory::GetPreset() {
    Preset& preset = FindOrAddEntry(l_p, &Preset::idx, p_idx);
    preset.Check();
    return preset;
}

// Only the index is stored here; the preset itself is made by the next GetPreset.
void Inventory::SetPreset(int p) {
    p_idx = p;
    Save();
}

void Inventory::EquipRelics(std::int64_t id, int piece) {
    GetPreset().AddRelics(id, piece);
    Save();
}

void Inventory::UnEquipRelics(std::int64_t id) {
    GetPreset().RemoveRelics(id);
    Save();
}

bool Inventory::IsRelicsEquipped(std::int64_t id) {
    return Contains(GetPreset().l_relics, id);
}

// The SetSort overloads are told apart by the enum type alone, and each sets its own field.
void Inventory::SetSort(ItemInventorySort order) {
    sort = order;
    Save();
}

void Inventory::SetSort(ItemInventoryShow filter) {
    show = filter;
    Save();
}

void Inventory::SetSort(HousingInventorySort order) {
    houseSort = order;
    Save();
}

void Inventory::SetSort(PetInventorySort order) {
    petSort = order;
    Save();
}

void Inventory::SetSort(RelicsInventorySort order) {
    relicsSort = order;
    Save();
}

void Inventory::CheckPetRemoved(const std::vector<std::int64_t>& allIds) {
    CheckRemoved(&HPreset::e_pets, allIds);
}

void Inventory::CheckHouseRemoved(const std::vector<std::int64_t>& allIds) {
    CheckRemoved(&HPreset::e_house, allIds);
}

// The member pointer lets pets and houses share one walk. It covers every preset of every hero,
// since CopyHero can leave the same house id in several of them, and saves at most once at the
// end.
void Inventory::CheckRemoved(Slots HPreset::*slots, const std::vector<std::int64_t>& allIds) {
    int empty = 0;
    for (Hero& hero : l_heroes) {
        for (HPreset& preset : hero.l_p) {
            empty += KeepOnly(preset.*slots, allIds);
        }
    }
    if (empty > 0) {
        Save();
    }
}

// Relics sit in the account's own presets, so they need a separate walk from the heroes' slots.
void Inventory::CheckRelicsRemoved(const std::vector<std::int64_t>& allIds) {
    int empty = 0;
    for (Preset& preset : l_p) {
        empty += preset.CheckRelics(allIds);
    }
    if (empty > 0) {
        Save();
    }
}

void Inventory::Describe(Fields& f) {
    f("l_heroes", l_heroes);
    f("l_p", l_p);
    f("p_idx", p_idx);
    f("sort", sort);
    f("show", show);
    f("houseSort", houseSort);
    f("petSort", petSort);
    f("relicsSort", relicsSort);
    f("e_hero", e_hero);
}

void Inventory::Hero::Describe(Fields& f) {
    f("heroType", heroType);
    f("skin", skin);
    f("p", p);
    f("l_p", l_p);
    // These fields are listed beside l_p because CheckInit fills the first preset from them when a
    // hero has no presets.
    f("e_Items", e_Items);
    f("e_towers", e_towers);
    f("e_pets", e_pets);
    f("e_house", e_house);
}

void Inventory::Hero::Item::Describe(Fields& f) {
    f("sort", sort);
    f("type", type);
}

void HPreset::Describe(Fields& f) {
    f("e_Items", e_Items);
    f("e_towers", e_towers);
    f("e_pets", e_pets);
    f("e_house", e_house);
}

void Inventory::Preset::Describe(Fields& f) {
    f("idx", idx);
    f("l_relics", l_relics);
}

}  // namespace game
