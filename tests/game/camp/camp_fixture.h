/*
 * Prepares a player for tests of the camp and gives them short ways to read the outcome. Furnish
 * writes level, gold, houses and pets through the server's storage and waits for the answer;
 * OpenCamp then loads the lobby and taps through to the camp. Whatever a test wants to see on the
 * page as it opens, such as placed houses or locks, belongs between these two calls. The readers
 * go to the player's records and the loadout of the equipped hero, not to the screen.
 */
#pragma once

#include "game/foundation/chart.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/lobby/back_in_the_lobby.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"

namespace game {

// A player whose camp is open, with the houses and pets that a test gives.
class CampTest : public BackInTheLobby {
protected:
    // Type and grade are plain numbers, converted to the house or pet enums only when the thing is
    // given, so one list format serves both.
    struct Thing {
        int type;
        int grade;
        int level = 0;
    };

    // Gives the houses and pets, in the order given (the record lists the newest first), to a player of
    // that account level who has played enough to open the camp.
    void Furnish(const std::vector<Thing>& houses, const std::vector<Thing>& pets = {}, int accountLv = 40) {
        // All changes go into a single storage change, and the test waits until it has been
        // answered, so the page never opens on half a camp.
        ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                        server().StorageChange(
                            [&] {
                                QuestData::info().p = 20;
                                SetAccountLv(accountLv);
                                // Pays for upgrades. Tests read the gold they hold after
                                // furnishing and compare with that, not with this number.
                                CostData::info().AddReward(
                                    Reward::GetReward(RewardType::Gold, std::int64_t{100'000}));
                                for (const Thing& house : houses) {
                                    HouseData::info()
                                        .AddHouse(HouseType{house.type}, HouseGrade{house.grade})
                                        .SetLv(house.level);
                                }
                                for (const Thing& each : pets) {
                                    PetData::Pet pet;
                                    pet.Init(UnitType{each.type}, PetGrade{each.grade});
                                    pet.SetLv(each.level);
                                    PetData::info().AddPet(pet);
                                }
                            },
                            &owner, done);
                    }).success);
    }

    // The level follows from the experience, so this tries the experience of one chart row after
    // another until the level is reached. If no row reaches it, the experience of the last row
    // stays.
    static void SetAccountLv(int lv) {
        HeroData& heroes = HeroData::info();
        for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Lv)) {
            heroes.exp = row.Int("OutGame_Exp");
            if (heroes.GetAccountLv() >= lv) {
                return;
            }
        }
    }

    // Loading the scene again builds the page anew, so a test may furnish and open the camp
    // several times.
    void OpenCamp() { Play(fmt::format("scene {}; wait 1; tap btnCamp; wait 1", SceneManager::kLobby)); }

    static UnitType Hero() { return LocalSaving::GetInventory().e_hero; }
    // Returns the slots by value: a snapshot that later taps do not change, so read it again after
    // each step. An index is a slot, and a free slot holds Inventory::EMPTY.
    static Inventory::Slots Camp() { return LocalSaving::GetInventory().GetEquipHouse(Hero()); }
    static Inventory::Slots Pets() { return LocalSaving::GetInventory().GetEquipPets(Hero()); }
    // The ids of the houses of that type, newest first.
    static std::vector<std::int64_t> HousesOf(int type) {
        std::vector<std::int64_t> ids;
        for (const HouseData::House& house : HouseData::info().l_h) {
            if (house.t == HouseType{type}) {
                ids.push_back(house.id);
            }
        }
        return ids;
    }
    // Ids are given out when the pets are added, so tests find them by type.
    static std::vector<std::int64_t> PetsOf(int type) {
        std::vector<std::int64_t> ids;
        for (const PetData::Pet& pet : PetData::info().l_p) {
            if (pet.t == UnitType{type}) {
                ids.push_back(pet.id);
            }
        }
        return ids;
    }
};

}  // namespace game
