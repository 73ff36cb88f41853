#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/catalogue/item_types.h"
#include "game/catalogue/reward_type.h"

namespace game {

class HouseData;
class ItemData;
class PetData;
class RelicsData;
enum class HouseGrade : int;
enum class HouseType : int;
enum class PetGrade : int;
enum class RelicsGrade : int;
enum class RelicsType : int;
enum class RuneType : int;
enum class UnitType : int;

// Anything that the player gains or spends: an amount of a currency, a box still to be drawn, or one
// particular item, pet, house or relic. A cost is a reward with a negative count.
class Reward {
public:
    static Reward GetReward(RewardType type, std::int64_t count);
    // From the form that charts use: "type/count/id/id2/id3/id4", of which the ids are optional.
    static Reward GetReward(std::string_view text);
    // Keeps the ids that the type has a use for.
    static Reward GetReward(RewardType type, int count, int id, int id2 = -1, int id3 = -1, int id4 = -1);
    // A new item, pet, house or relic.
    static Reward GetReward(RewardType type, int count, ItemType itemType, ItemGrade grade, int lv);
    static Reward GetReward(RewardType type, int count, UnitType petType, PetGrade grade);
    static Reward GetReward(RewardType type, int count, HouseType houseType, HouseGrade grade);
    static Reward GetReward(RewardType type, int count, RelicsType relicsType, RelicsGrade grade,
                            RuneType rune, int piece);
    // One existing item, pet, house or relic.
    template <class Entry>
    requires std::is_class_v<Entry>
    static Reward GetReward(RewardType type, const Entry& entry);

    // A fresh copy of what `data` holds. They are templates only so that this header needs none of the
    // records: call them as `reward.item()`.
    template <class Record = ItemData>
    typename Record::Item item() const;
    template <class Record = PetData>
    typename Record::Pet pet() const;
    template <class Record = HouseData>
    typename Record::House house() const;
    template <class Record = RelicsData>
    typename Record::Relics relics() const;

    // Whether it is an item of a known type.
    bool IsItem() const { return rewardType == RewardType::Item || rewardType == RewardType::ItemLv20; }

    template <class Fields>
    void Describe(Fields& field) {
        field("rewardType", rewardType);
        field("count", count);
        field("id", id);
        field("id2", id2);
        field("id3", id3);
        field("id4", id4);
        field("data", data);
    }
    bool operator==(const Reward&) const = default;

    RewardType rewardType = RewardType::Exp;
    std::int64_t count = 0;
    // Mostly the grade of a box, or the type and then the grade of a particular thing.
    int id = 0;
    int id2 = 0;
    int id3 = 0;
    int id4 = 0;
    // The item, pet, house or relic as JSON.
    std::string data;
};

}  // namespace game
