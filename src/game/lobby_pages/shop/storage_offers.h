#pragma once

namespace game {

// The offers of larger storage, which the pet and house screens make.
class PetStorage {
public:
    // Offers the package that enlarges the pet storage.
    static void TryAddInventory();
};

class HouseStorage {
public:
    // Offers the package that enlarges the storage of consumables.
    static void TryAddInventory();
};

}  // namespace game
