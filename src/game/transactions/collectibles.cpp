// Selling, merging, levelling and rerolling pets, relics and houses.

#include "game/catalogue/house_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/foundation/lists.h"
#include "game/player/brand_new.h"
#include "game/player/house_rules.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_rules.h"
#include "game/transactions/salvage.h"

namespace game {
using namespace transaction;

namespace {

using PetEntry = PetData::Pet;
using House = HouseData::House;
using Relics = RelicsData::Relics;

// Where pets and houses differ in a merge.
struct Pets {
    using Entry = PetEntry;
    static constexpr RewardType kType = RewardType::Pet;

    // Null when the player has no pet with this id, which Merge relies on to skip it.
    static const PetEntry* Find(std::int64_t id) { return PetData::info().GetPet(id); }
    static int Worth(const PetEntry& pet) { return PetHelper::GetSellGold(pet.g, pet._l()); }
    static auto Sets(int grade) { return PetRules::GetPetMixAbleList(PetData::info().l_p, PetGrade{grade}); }
    static void Remove(const API::Ids& ids) { PetData::info().RemovePet(ids); }
};

// Must offer the same names as Pets, because Merge and MergeAll reach either kind through these
// members alone.
struct Houses {
    using Entry = House;
    static constexpr RewardType kType = RewardType::House;

    static const House* Find(std::int64_t id) { return HouseData::info().GetHouse(id); }
    static int Worth(const House& house) { return HouseHelper::GetSellGold(house.g, house.l); }
    static auto Sets(int grade) {
        return HouseRules::GetMixAbleList(HouseData::info().l_h, HouseGrade{grade});
    }
    static void Remove(const API::Ids& ids) { HouseData::info().RemoveHouse(ids); }
};

// The result is not clamped, so the grade passed in must have another one above it.
template <class Grade>
Grade NextGrade(Grade grade) {
    return Grade{ToInt(grade) + 1};
}

// What the player merges by hand keeps the basic stat of the first one chosen.
template <class Kind>
Rewards Merge(const API::Ids& ids) {
    // Each entry that is found pays its selling price in Gold, on top of the merged result. Ids
    // that are not owned are skipped.
    Rewards lines;
    for (const std::int64_t id : ids) {
        if (const auto* entry = Kind::Find(id)) {
            lines.push_back(Line(RewardType::Gold, Kind::Worth(*entry)));
        }
    }
    // The empty check has to come first, as front() on an empty list is undefined. The type and
    // grade of the result also come from the first entry, so the order of the ids matters.
    if (const auto* first = ids.empty() ? nullptr : Kind::Find(ids.front())) {
        lines.push_back(Reward::GetReward(
            Kind::kType, typename Kind::Entry().Init(first->t, NextGrade(first->g), first->b)));
    }
    // The lines are granted here, so the caller must return them as they are. Granting them again
    // would pay twice.
    lines = API::GetRewards(lines);
    Kind::Remove(ids);
    return lines;
}

// The results are granted last, so none of them is merged again in the same go.
template <class Kind>
Rewards MergeAll(int highestGrade) {
    Rewards lines;
    API::Ids merged;
    // Goes from grade 0 up to and including the highest. Each set gives one Gold line per entry
    // and one result: two sets of three make six Gold lines, two results and six ids to remove.
    for (int grade = 0; grade <= highestGrade; ++grade) {
        for (const auto& set : Kind::Sets(grade)) {
            for (const auto& entry : set) {
                lines.push_back(Line(RewardType::Gold, Kind::Worth(entry)));
                merged.push_back(entry.id);
            }
            // Built from type and grade alone, so unlike a merge by hand it carries nothing else
            // over from the first entry. Sets must not be empty, since front() is read.
            lines.push_back(Reward::GetReward(Kind::kType, 1, set.front().t, NextGrade(set.front().g)));
        }
    }
    // Done after the loop, so the owned list that Sets reads stays unchanged while the sets are
    // being collected.
    Kind::Remove(merged);
    return API::GetRewards(lines);
}

// Throws for an id that is not owned, or given twice.
template <class Entry>
std::vector<Entry> WithIds(std::vector<Entry> owned, const API::Ids& ids) {
    std::vector<Entry> found;
    for (const std::int64_t id : ids) {
        // The copy must be made before the erase below, which shifts or destroys the entry that
        // Require returned.
        found.push_back(Require(FindEntry(owned, &Entry::id, id), "id"));
        std::erase_if(owned, [id](const Entry& entry) { return entry.id == id; });
    }
    return found;
}

// What selling all up to a grade may take.
template <class Entry, class Grade>
std::vector<Entry> Spare(std::vector<Entry> owned, Grade grade, const API::Ids& locked,
                         const API::Ids& equipped) {
    std::erase_if(owned, [&](const Entry& entry) {
        return entry.g > grade || Contains(locked, entry.id) || Contains(equipped, entry.id);
    });
    return owned;
}

// The ids in those slots of every preset of every hero.
API::Ids InAnyPreset(Inventory::Slots Inventory::Hero::HPreset::*slots) {
    API::Ids ids;
    for (const Inventory::Hero& hero : LocalSaving::GetInventory().l_heroes) {
        for (const Inventory::Hero::HPreset& preset : hero.l_p) {
            ids.insert(ids.end(), (preset.*slots).begin(), (preset.*slots).end());
        }
    }
    return ids;
}

// Unlike SellPets and SellRelics, this grants the Gold itself, so its result must not go through
// GetRewards again. Houses yield Gold but no cubes.
Rewards SellHouses(const std::vector<House>& houses) {
    std::int64_t gold = 0;
    for (const House& house : houses) {
        gold += Houses::Worth(house);
    }
    Houses::Remove(KeysOf(houses, &House::id));
    return API::GetRewards({Line(RewardType::Gold, gold)});
}

// The cube is spent by granting a count of -1, which ends up as a negative addition to the
// balance. A null entry changes nothing: no cube is spent and no mission is reported.
template <class Entry>
void Reroll(Entry* entry, RewardType cube) {
    if (entry) {
        entry->ResetAD();
        API::GetRewards({Line(cube, -1)});
        Report({{MissionType::_35, 1}});
    }
}

}  // namespace

// Removes the pets but only returns the proceeds. The caller must pass them to GetRewards exactly
// once, or the player gets nothing for the sale.
Rewards API::SellPets(const std::vector<PetEntry>& listPets) {
    Salvage salvage(Chart::Chart_PetGrade, {RewardType::Pet_Cube_Select, RewardType::Pet_Cube_Select_Piece},
                    {RewardType::Pet_Cube_Random, RewardType::Pet_Cube_Random_Piece});
    // The Gold line is put first, with 0, so that the loop can add to lines.front(): pets worth 30
    // and 50 end as one line of 80. The salvage lines have to be appended after it.
    Rewards lines{Line(RewardType::Gold, 0)};
    for (const PetEntry& pet : listPets) {
        salvage.Add(pet.g);
        lines.front().count += Pets::Worth(pet);
    }
    Pets::Remove(KeysOf(listPets, &PetEntry::id));
    Append(lines, salvage.Lines());
    return lines;
}

void API::SellPet(const Ids& l_petID, Listener callBack) {
    Grant(callBack, [=] { return GetRewards(SellPets(WithIds(PetData::info().l_p, l_petID))); });
}

void API::SellAllPet(PetGrade grade, Listener callBack) {
    Grant(callBack, [=] {
        // Pets in any preset of any hero are kept, not just those in use at the moment. Locked
        // pets are kept as well.
        const Ids equipped = InAnyPreset(&Inventory::Hero::HPreset::e_pets);
        return GetRewards(
            SellPets(Spare(PetData::info().l_p, grade, LocalSaving::GetBrandNew().l_lockPet, equipped)));
    });
}

void API::MergePet(const Ids& l_id, Listener callBack) {
    Grant(callBack, [=] { return Merge<Pets>(l_id); });
}

void API::MergePetAll(PetGrade grade, Listener callBack) {
    Grant(callBack, [=] { return MergeAll<Pets>(ToInt(grade)); });
}

void API::UpgradePet(std::int64_t petID, int up, Listener callBack) {
    Change(callBack, [=] {
        PetEntry* pet = PetData::info().GetPet(petID);
        // The price covers every level gained: from level 3 with 2 up, it is the cost of going
        // from 3 to 5. TryPay comes last in the condition, so Gold is taken only for a pet that
        // exists, and the level rises only once it is paid.
        if (pet && TryPay(RewardType::Gold, PetHelper::GetUpgradeGold(pet->g, pet->_l(), pet->_l() + up))) {
            pet->SetLv(pet->_l() + up);
        }
    });
}

void API::ResetPetAD(std::int64_t id, Listener callBack) {
    Change(callBack, [=] { Reroll(PetData::info().GetPet(id), RewardType::Pet_Cube_Random); });
}

// Takes over a result that is already settled on newPet, instead of rolling one. One field is
// copied, the rest of the pet stays as it was, and no cube is spent here.
void API::ResetPetAD(std::int64_t id, const PetEntry& newPet, Listener callBack) {
    Change(callBack, [=] {
        if (PetEntry* pet = PetData::info().GetPet(id)) {
            pet->a = newPet.a;
            Report({{MissionType::_35, 1}});
        }
    });
}

// Follows the same contract as SellPets: the relics are removed here, while the returned lines
// still have to be granted by the caller.
Rewards API::SellRelics(const std::vector<Relics>& listRelics) {
    Salvage salvage(Chart::Chart_RelicsGrade,
                    {RewardType::Relics_Cube_Select, RewardType::Relics_Cube_Select_Piece},
                    {RewardType::Relics_Cube_Random, RewardType::Relics_Cube_Random_Piece});
    Rewards lines{Line(RewardType::Gold, 0)};
    for (const Relics& relic : listRelics) {
        salvage.Add(relic.g);
        lines.front().count += RelicsHelper::GetSellGold(relic.g, relic.l);
    }
    RelicsData::info().RemoveRelics(KeysOf(listRelics, &Relics::id));
    Append(lines, salvage.Lines());
    return lines;
}

void API::SellRelics(const Ids& l_relicsID, Listener callBack) {
    Grant(callBack, [=] { return GetRewards(SellRelics(WithIds(RelicsData::info().l_r, l_relicsID))); });
}

void API::SellAllRelics(RelicsGrade grade, Listener callBack) {
    Grant(callBack, [=] {
        // Relics are worn by the inventory's own presets and not by those of the heroes, so
        // InAnyPreset does not apply and the ids are gathered here.
        Ids worn;
        for (const Inventory::Preset& preset : LocalSaving::GetInventory().l_p) {
            worn.insert(worn.end(), preset.l_relics.begin(), preset.l_relics.end());
        }
        return GetRewards(
            SellRelics(Spare(RelicsData::info().l_r, grade, LocalSaving::GetBrandNew().l_lockRelics, worn)));
    });
}

void API::UpgradeRelics(std::int64_t ID, int up, Listener callBack) {
    Change(callBack, [=] {
        Relics* relic = RelicsData::info().GetRelics(ID);
        // The limit for the relic's grade is tested before TryPay, so a relic already at its limit
        // costs nothing.
        if (relic && relic->l < RelicsHelper::GetUpgradeMax(relic->g) &&
            TryPay(RewardType::Gold, RelicsHelper::GetUpgradeGold(relic->g, relic->l, relic->l + up))) {
            relic->SetLv(relic->l + up);
        }
    });
}

void API::ResetRelicsAD(std::int64_t id, Listener callBack) {
    Change(callBack, [=] { Reroll(RelicsData::info().GetRelics(id), RewardType::Relics_Cube_Random); });
}

void API::ResetRelicsAD(std::int64_t id, const Relics& newRelics, Listener callBack) {
    Change(callBack, [=] {
        if (Relics* relic = RelicsData::info().GetRelics(id)) {
            relic->l_ab = newRelics.l_ab;
            Report({{MissionType::_35, 1}});
        }
    });
}

// Filters the owned houses by the ids instead of looking each id up. An unknown id is therefore
// ignored and a repeated one sells its house once, where the pet and relic sales would throw.
void API::SellHouse(const Ids& l_ID, Listener callBack) {
    Grant(callBack, [=] {
        std::vector<House> houses = HouseData::info().l_h;
        std::erase_if(houses, [&](const House& house) { return !Contains(l_ID, house.id); });
        return SellHouses(houses);
    });
}

void API::SellAllHouse(HouseSort sort, HouseGrade grade, Listener callBack) {
    Grant(callBack, [=] {
        const Ids placed = InAnyPreset(&Inventory::Hero::HPreset::e_house);
        std::vector<House> houses =
            Spare(HouseData::info().l_h, grade, LocalSaving::GetBrandNew().l_lockHouse, placed);
        // Spare knows nothing of sorts, so houses of the other sorts are taken out of the sale
        // here.
        std::erase_if(houses, [=](const House& house) { return HouseHelper::GetSort(house.t) != sort; });
        return SellHouses(houses);
    });
}

void API::MergeHouse(const Ids& l_id, Listener callBack) {
    Grant(callBack, [=] { return Merge<Houses>(l_id); });
}

void API::MergeHouseAll(HouseGrade grade, Listener callBack) {
    Grant(callBack, [=] { return MergeAll<Houses>(ToInt(grade)); });
}

void API::UpgradeHouse(std::int64_t ID, int up, Listener callBack) {
    Change(callBack, [=] {
        House* house = HouseData::info().GetHouse(ID);
        if (house &&
            TryPay(RewardType::Gold, HouseHelper::GetUpgradeGold(house->g, house->l, house->l + up))) {
            house->SetLv(house->l + up);
        }
    });
}

}  // namespace game
