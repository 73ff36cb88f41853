/*
 * Builds rewards from amounts, chart text, ids or whole records, and turns the stored JSON back
 * into records. Chart text is split into numbers, and the overload that takes ids sends particular
 * items, pets, houses and relics on to the typed overloads. Those create the record, let the entry
 * overload serialise it with a count of 1, and then set the real count. The other types keep only
 * the ids they use and hold no JSON.
 */
#include "game/player/reward.h"

#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/player/fields.h"
#include "game/player/house_data.h"
#include "game/player/item_rules.h"
#include "game/player/pet_data.h"
#include "game/player/relics_data.h"

namespace game {
namespace {

// Types listed here keep id and id2. A type missing from both this list and the next one loses its
// ids, which become 0.
bool KeepsTwoIds(RewardType type) {
    using enum RewardType;
    return type == RandPieceRelics || type == RandItemSort || type == RandItemDungeon;
}

bool KeepsOneId(RewardType type) {
    using enum RewardType;
    constexpr std::array kTypes{RandItem,    RandHero,     RandTower,    RandPet,        RandHouse,
                                RandRelics,  SelectItem,   RandItemLv20, SelectItemLv20, Tower,
                                SelectTower, Hero,         SelectHero,   Skin,           SelectPet,
                                SelectHouse, SelectRelics, Box_Item,     Box_Tower,      Box_Pet};
    return std::ranges::find(kTypes, type) != kTypes.end();
}

Reward WithCount(Reward reward, int count) {
    reward.count = count;
    return reward;
}

}  // namespace

// Requiring a class type keeps plain numbers out: with an int count this template would otherwise
// be an exact match and win over the std::int64_t overload.
template <class Entry>
requires std::is_class_v<Entry> Reward Reward::GetReward(RewardType type, const Entry& entry) {
    Reward reward{
        .rewardType = type, .count = 1, .id = ToInt(entry.t), .id2 = ToInt(entry.g), .data = ToJson(entry)};
    // Only items have a level to record; the test is made at compile time because the other
    // entries need not have GetLv.
    if constexpr (std::is_same_v<Entry, ItemData::Item>) {
        reward.id3 = entry.GetLv();
    }
    return reward;
}
// The header only declares the template, so other files can link just these four instantiations; a
// new kind of entry needs a line of its own.
template Reward Reward::GetReward(RewardType, const ItemData::Item&);
template Reward Reward::GetReward(RewardType, const PetData::Pet&);
template Reward Reward::GetReward(RewardType, const HouseData::House&);
template Reward Reward::GetReward(RewardType, const RelicsData::Relics&);

Reward Reward::GetReward(RewardType type, std::int64_t count) {
    return {.rewardType = type, .count = count};
}

Reward Reward::GetReward(std::string_view text) {
    constexpr size_t kPartsInUse = 6;
    std::vector<int> parts = MainUiHelper::ConvertLStringToLInt(Split(text, '/'));
    // A type and a count are the least a reward needs; anything shorter is an error, not an empty
    // reward.
    if (parts.size() < 2) {
        Fail("The reward '{}' has no count", text);
    }
    // Missing ids become -1 and parts past the sixth are dropped: "5/100" turns into 5, 100, -1,
    // -1, -1, -1.
    parts.resize(kPartsInUse, -1);
    return GetReward(RewardType{parts[0]}, parts[1], parts[2], parts[3], parts[4], parts[5]);
}

Reward Reward::GetReward(RewardType type, int count, int id, int id2, int id3, int id4) {
    switch (type) {
    case RewardType::Item:
        // A positive id3 is the item's level; 0 or a missing id takes the level that goes with the
        // account's.
        return GetReward(type, count, ItemType{id}, ItemGrade{id2},
                         id3 > 0 ? id3 : ItemRules::GetItemLvByAccountLv());
    case RewardType::ItemLv20:
        // Here id3 is added to the account's item level instead of replacing it: 20 on top of 30
        // makes level 50.
        return GetReward(type, count, ItemType{id}, ItemGrade{id2}, id3 + ItemRules::GetItemLvByAccountLv());
    case RewardType::Pet:
        return GetReward(type, count, UnitType{id}, PetGrade{id2});
    case RewardType::House:
        return GetReward(type, count, HouseType{id}, HouseGrade{id2});
    case RewardType::Relics:
        return GetReward(type, count, RelicsType{id}, RelicsGrade{id2}, RuneType{id3}, id4);
    default:
        return {.rewardType = type,
                .count = count,
                .id = KeepsOneId(type) || KeepsTwoIds(type) ? id : 0,
                .id2 = KeepsTwoIds(type) ? id2 : 0};
    }
}

Reward Reward::GetReward(RewardType type, int count, ItemType itemType, ItemGrade grade, int lv) {
    // The count belongs to the reward only: the JSON describes one item, however many are given.
    Reward reward = WithCount(GetReward(type, ItemData::Item(itemType, grade, lv)), count);
    reward.id3 = lv;
    return reward;
}

Reward Reward::GetReward(RewardType type, int count, UnitType petType, PetGrade grade) {
    return WithCount(GetReward(type, PetData::Pet().Init(petType, grade)), count);
}

Reward Reward::GetReward(RewardType type, int count, HouseType houseType, HouseGrade grade) {
    return WithCount(GetReward(type, HouseData::House().Init(houseType, grade)), count);
}

Reward Reward::GetReward(RewardType type, int count, RelicsType relicsType, RelicsGrade grade, RuneType rune,
                         int piece) {
    Reward reward =
        WithCount(GetReward(type, RelicsData::Relics().Init(relicsType, rune, grade, piece)), count);
    // The ids are rewritten because the entry overload has put the grade in id2. A relic built
    // here holds its rune there, with the grade in id3 and the piece in id4.
    reward.id2 = ToInt(rune);
    reward.id3 = ToInt(grade);
    reward.id4 = piece;
    return reward;
}

// Parses the JSON anew at each call, so changing the result leaves the reward as it was. Rewards
// made from a bare count have no JSON to read.
template <class Record>
typename Record::Item Reward::item() const {
    return FromJson<typename Record::Item>(data);
}
// The default template argument makes reward.item() use this instantiation, the only one other
// files can link.
template ItemData::Item Reward::item<ItemData>() const;

template <class Record>
typename Record::Pet Reward::pet() const {
    return FromJson<typename Record::Pet>(data);
}
template PetData::Pet Reward::pet<PetData>() const;

template <class Record>
typename Record::House Reward::house() const {
    return FromJson<typename Record::House>(data);
}
template HouseData::House Reward::house<HouseData>() const;

template <class Record>
typename Record::Relics Reward::relics() const {
    return FromJson<typename Record::Relics>(data);
}
template RelicsData::Relics Reward::relics<RelicsData>() const;

}  // namespace game
