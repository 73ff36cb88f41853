#pragma once

#include "game/player/game_data.h"

namespace game {

// The heroes' equipment. One item of each type is in use; further ones wait in the storage (the "lamp") and
// can take its place. Inventory chooses which types a hero wears.
class ItemData : public GameData {
public:
    struct Item {
        struct Ability {
            StatType t{};
            int i = 0;  // the tower it strengthens, when it is about one tower
            int r = 0;  // roll, 1 to 100

            void Init(ItemGrade g);
            void Describe(Fields& f);
        };

        static constexpr int MAX_LV = 320;

        Item() = default;
        // Not yet rolled: that happens when it enters the record.
        Item(ItemType type, ItemGrade grade, int level) : t(type), g(grade), lv(level) {}

        // Rolls quality, main stat and abilities.
        void Init();
        // Gives a main stat to an item that has none.
        void Check();
        StatType GetRandStat() const;
        // Rolls the abilities afresh.
        const std::vector<Ability>& ResetAD();
        // Takes away the main stat and the abilities.
        void ResetItem();
        void LvUp(int levels) { lv += levels; }
        int GetLv() const;
        // An item without a main stat rolls one at every call.
        StatType GetStat() const;
        int GetRand() const;
        void Describe(Fields& f);

        std::int64_t id = 0;
        ItemType t{};
        ItemGrade g{};
        int lv = 0;
        StatType stat{};  // main stat
        int rand = 0;     // quality, 1 to 100
        std::vector<Ability> l_ab;
    };

    // Not enforced here: only the item box refuses to open when the storage is full.
    static constexpr int Storage = 200;

    static ItemData& info();
    void Check() override;
    void Describe(Fields& f);

    // Numbers and rolls the item, then puts it to use or, when its type is in use, into the storage.
    Item& AddItem(Item item);
    // Takes a stored item into use. The item it replaces is gone.
    Item& LampItem(Item lamp);
    Item& HeritageItem(Item lamp);
    void DiscardItem(std::int64_t itemID);
    // The item of that type in use.
    Item* GetItem(ItemType t);
    const Item* GetItem(ItemType t) const;
    int GetStorageLeft() const;

    std::int64_t seq = 0;      // last id given out
    std::vector<Item> l_i;     // in use
    std::vector<Item> l_lamp;  // stored, newest first
};

}  // namespace game
