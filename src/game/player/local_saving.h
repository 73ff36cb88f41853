#pragma once

namespace game {

class BrandNew;
class Etc;
class Inventory;
class Tutorial;
class UserOption;

// Keeps the device-local records, each read on first use. Ask again each time: SetNull ends the references.
class LocalSaving {
public:
    static Inventory& GetInventory();
    static UserOption& GetOption();
    static BrandNew& GetBrandNew();
    static Tutorial& GetTutorial();
    static Etc& GetEtc();

    // Forgets all five, so that the next account reads its own.
    static void SetNull();
    static void RemoveInventory();
};

}  // namespace game
