/*
 * Exercises the records that LocalSaving keeps in the device's preferences: loadouts, badges,
 * options, tutorial steps, timed offers and losing streaks. A typical test changes a record
 * through its own methods, drops the loaded copy, and reads the record again to see what was
 * stored. Some tests write raw JSON under the inventory's key instead, to see how older or damaged
 * data is taken in. Selling pets or houses and adding heroes go through the player's record, and
 * the loadouts have to follow.
 */
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/lists.h"
#include "game/foundation/system_language.h"
#include "game/player/etc.h"
#include "game/player/house_rules.h"
#include "game/player/tutorial.h"
#include "game/player/user_option.h"
#include "support/record_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Hero ids. 101 is also the hero a fresh inventory has equipped, which the account test relies on.
constexpr UnitType kFirst{101};
constexpr UnitType kSecond{102};

class LocalRecords : public RecordTest {
protected:
    // Stands in for closing and reopening the game. SetNull drops the loaded records, so the next
    // accessor has to build them from the reloaded preferences; without it the tests would just
    // read back the objects they changed.
    static void Restart() {
        Preferences::Reload();
        LocalSaving::SetNull();
    }

    // Gives the towers of the hero's current preset as plain ints in slot order, so call SetPreset
    // first to look at another one.
    static std::vector<int> Deck(UnitType hero) {
        std::vector<int> deck;
        std::ranges::transform(inventory().GetEquipTowers(hero), std::back_inserter(deck), ToInt<UnitType>);
        return deck;
    }
};

TEST_F(LocalRecords, EachPresetKeepsItsOwnDeckAndMovingATowerSwaps) {
    // The starting deck is 601, 602, 605, 603, 604. Tower 605 already sits in slot 2, so 601 moves
    // there in exchange.
    inventory().EquipTower(kFirst, UnitType{605}, 0);
    // 606 isn't in the deck, so it simply replaces 602 and preset 0 becomes 605, 606, 601, 603,
    // 604.
    inventory().EquipTower(kFirst, UnitType{606}, 1);
    inventory().SetPreset(kFirst, 2);
    inventory().EquipItem(kFirst, ItemType::Bow);
    // Five slots and three presets make 4 and 2 the last valid indexes. The checks below also show
    // that the failed calls changed nothing.
    EXPECT_ANY_THROW(inventory().EquipTower(kFirst, UnitType{601}, 5));
    EXPECT_ANY_THROW(inventory().SetPreset(kFirst, 3));

    Restart();
    // Preset 2 was never edited and still holds the starting deck; reading it here also shows that
    // the chosen preset was stored.
    EXPECT_THAT(Deck(kFirst), ElementsAre(601, 602, 605, 603, 604));
    EXPECT_THAT(KeysOf(inventory().GetEquipItems(kFirst), &Inventory::Hero::Item::type),
                ElementsAre(ItemType::Bow, ItemType::SubWeapon, ItemType::BasicBag, ItemType::BasicHood));
    inventory().SetPreset(kFirst, 0);
    EXPECT_THAT(Deck(kFirst), ElementsAre(605, 606, 601, 603, 604));
}

TEST_F(LocalRecords, ANewHeroGetsACopyOfTheLoadoutButNoPets) {
    inventory().EquipTower(kFirst, UnitType{606}, 0);
    inventory().EquipPet(kFirst, 0, 0);
    record().hero.AddHero(kSecond, 1);
    // Editing the new hero's deck must leave the first hero's alone, so the loadout has to be
    // copied and not shared.
    inventory().EquipTower(kSecond, UnitType{607}, 1);

    EXPECT_THAT(Deck(kSecond), ElementsAre(606, 607, 605, 603, 604));
    EXPECT_THAT(Deck(kFirst), ElementsAre(606, 602, 605, 603, 604));
    EXPECT_THAT(inventory().GetEquipPets(kSecond), ElementsAre(-1, -1, -1));
}

TEST_F(LocalRecords, WhatIsSoldLeavesEveryPresetAndLosesItsLock) {
    // The two pets get ids 0 and 1. The first hero holds them in slots 0 and 1, the second in
    // slots 1 and 2, and both are locked.
    for (int slot = 0; slot < 2; ++slot) {
        const std::int64_t id = record().pet.AddPet(PetData::Pet().Init(UnitType{901}, PetGrade::Normal)).id;
        badges().ChangePetLock(id);
        inventory().EquipPet(kFirst, id, slot);
        inventory().EquipPet(kSecond, id, slot + 1);
    }
    inventory().EquipHouse(kFirst, record().house.AddHouse(HouseType{302}, HouseGrade::Epic).id,
                           Inventory::BG_SLOT);
    EXPECT_EQ(HouseRules::GetEquipBG(inventory().GetEquipHouse(kFirst)), HouseType{302});
    // Moves the first hero off the preset that holds the pets and the house, so the removals must
    // reach presets that aren't in use.
    inventory().SetPreset(kFirst, 1);

    record().pet.RemovePet({0});
    record().house.RemoveHouse({0});
    inventory().SetPreset(kFirst, 0);
    // Only id 0 is gone. Pet 1 stays in its slot and isn't moved up to fill the gap.
    EXPECT_THAT(inventory().GetEquipPets(kFirst), ElementsAre(-1, 1, -1));
    EXPECT_THAT(inventory().GetEquipPets(kSecond), ElementsAre(-1, -1, 1));
    EXPECT_THAT(badges().l_lockPet, ElementsAre(1));
    EXPECT_FALSE(inventory().IsHouseEquipped(kFirst, 0));
    // With the house gone, the background falls back to _301.
    EXPECT_EQ(HouseRules::GetEquipBG(inventory().GetEquipHouse(kFirst)), HouseType::_301);
}

TEST_F(LocalRecords, ALoadoutFromBeforePresetsBecomesTheFirstPreset) {
    // Hero 101 has its towers and pets directly on the hero, as before presets. Hero 102 has two
    // presets, one with an empty deck and one with no deck at all.
    Preferences::SetString(Inventory::key(),
                           R"({"l_heroes":[{"heroType":101,"e_towers":[609,608],"e_pets":[4]},
                                                {"heroType":102,"l_p":[{"e_towers":[]},{}]}]})");
    LocalSaving::SetNull();
    EXPECT_EQ(inventory().e_hero, kFirst);
    // The old deck is taken as it is, with two towers, while the pet list is filled up to three
    // slots with -1.
    EXPECT_THAT(Deck(kFirst), ElementsAre(609, 608));
    EXPECT_THAT(inventory().GetEquipPets(kFirst), ElementsAre(4, -1, -1));
    EXPECT_THAT(Deck(kSecond), IsEmpty()) << "only a missing deck is filled";
    inventory().SetPreset(kSecond, 1);
    EXPECT_EQ(inventory().GetEquipTowers(kSecond), TowerHelper::First_Towers());
}

TEST_F(LocalRecords, ADamagedRecordIsSetAsideAndReplaced) {
    // The first text breaks off and can't be parsed; the second is valid JSON but an array where
    // an object is expected.
    for (const char* damage : {R"({"l_heroes":[{"her)", "[]"}) {
        Preferences::SetString(Inventory::key(), damage);
        LocalSaving::SetNull();
        // This call loads the damaged record, which sets it aside, and then stores a new one in
        // its place.
        inventory().EquipHero(kSecond);
    }
    Restart();
    EXPECT_EQ(inventory().e_hero, kSecond);
    EXPECT_EQ(Preferences::GetString(Inventory::key() + ".damaged"), R"({"l_heroes":[{"her)");
    // The second damaged text gets a further + on its key, so the one set aside earlier isn't
    // overwritten.
    EXPECT_EQ(Preferences::GetString(Inventory::key() + ".damaged+"), "[]");
}

TEST_F(LocalRecords, SettingsBelongToTheDeviceAndTheRestToTheAccount) {
    LocalSaving::GetOption().SetBgm(0.3f);
    LocalSaving::GetOption().SetAuto(MapType{2}, true);
    LocalSaving::GetTutorial().DoTuto(TutoType::Shop);
    LocalSaving::GetEtc().SetPair(MapType{41}, 3, {{1, 2}});
    badges().AddTower(UnitType{606});
    Restart();

    // Compared exactly, so storing and reading must give back the very same float.
    EXPECT_EQ(LocalSaving::GetOption().bgm, 0.3f);
    EXPECT_TRUE(LocalSaving::GetOption().GetAuto(MapType{2}));
    EXPECT_TRUE(LocalSaving::GetTutorial().IsTutoFinished(TutoType::Shop));
    EXPECT_THAT(LocalSaving::GetEtc().GetPair(MapType{41}, 3), ElementsAre(IntPair{1, 2}));
    // Pairs are kept by map and number together, so 4 finds nothing of what was stored under 3.
    EXPECT_THAT(LocalSaving::GetEtc().GetPair(MapType{41}, 4), IsEmpty());
    EXPECT_TRUE(badges().IsTowerNew(UnitType{606}));

    inventory().EquipHero(kSecond);
    // The loaded records are dropped before signing in, so the checks below read what the
    // signed-in account has. Only the options carry over.
    LocalSaving::SetNull();
    driver().SignIn();
    EXPECT_EQ(LocalSaving::GetOption().bgm, 0.3f);
    EXPECT_EQ(inventory().e_hero, kFirst);
    EXPECT_FALSE(LocalSaving::GetTutorial().IsTutoFinished(TutoType::Shop));
    EXPECT_THAT(LocalSaving::GetEtc().GetPair(MapType{41}, 3), IsEmpty());
    EXPECT_FALSE(badges().IsTowerNew(UnitType{606}));
}

TEST_F(LocalRecords, TheGameStartsInTheDevicesLanguageIfItSpeaksIt) {
    using enum SystemLanguage;
    // A locale must match as a whole code: kok_IN begins with ko but isn't Korean, and zh_CN isn't
    // taken for zh_TW. Locales without a match get English.
    for (const auto& [locale, language] : {std::pair{"ko_KR", Korean},
                                           {"de", German},
                                           {"zh_TW", ChineseTraditional},
                                           {"zh_CN", English},
                                           {"kok_IN", English}}) {
        Device::SetLocale(locale);
        EXPECT_EQ(UserOption::GetLanguage(), language) << locale;
    }
    // A stored choice wins over the locale, which is still kok_IN here and would give English.
    Preferences::SetInt("Lan", 22);
    EXPECT_EQ(UserOption::GetLanguage(), Japanese);

    // 42 and 55 have flags while their neighbours 43 and 56 don't, which catches a range that is
    // off by one.
    for (const auto& [country, flag] :
         {std::pair{10, "us"}, {42, "in"}, {43, "DefaultFlag"}, {55, "au"}, {56, "DefaultFlag"}}) {
        EXPECT_EQ(UserOption::GetCountryResource(SystemLanguage{country}), flag);
    }
}

TEST_F(LocalRecords, ATimedOfferEndsWithItsHoursOrItsLevel) {
    ChartManager::UseText(Chart::Chart_Shop, "ID,Limit_Lv\n1,30\n2,99\n");
    Etc& etc = LocalSaving::GetEtc();
    const auto open = [&etc](DateTime now, int lv) {
        return KeysOf(etc.GetPackHours(now, lv), &Etc::LocalShop::Pack_Hour::shopID);
    };
    etc.AddP2(ShopID{1}, wednesday, 48);
    etc.AddP2(ShopID{2}, wednesday, 24);
    // Offering shop 2 again doesn't renew it. With a renewal it would last until hour 29, but it
    // is gone one second after hour 24.
    etc.AddP2(ShopID{2}, wednesday.AddHours(5), 24);
    // The last moment still counts: at exactly 24 hours shop 2 is open.
    EXPECT_THAT(open(wednesday.AddHours(24), 30), ElementsAre(ShopID{2}, ShopID{1}));
    EXPECT_THAT(open(wednesday.AddHours(24).AddSeconds(1), 30), ElementsAre(ShopID{1}));
    // The order of these calls matters. Level 31 is over shop 1's limit of 30 but not over shop
    // 2's 99, and the clock is back at the start, so the list is empty only because the call
    // before dropped shop 2 for good.
    EXPECT_THAT(open(wednesday, 31), IsEmpty());
    EXPECT_TRUE(etc.IsAlreadyShown(ShopID{2}));
}

TEST_F(LocalRecords, AWinEndsThatStagesLosingStreak) {
    Etc& etc = LocalSaving::GetEtc();
    for (const int stage : {4, 4, 5, 4}) {
        etc.Play(MapType{2}, stage, false);
    }
    // The loss at stage 5 doesn't interrupt the count for stage 4, which stands at 3.
    EXPECT_EQ(etc.GetLoseCnt(MapType{2}, 4), 3);
    etc.Play(MapType{2}, 4, true);
    EXPECT_EQ(etc.GetLoseCnt(MapType{2}, 4), 0);
    EXPECT_EQ(etc.GetLoseCnt(MapType{2}, 5), 1);
}

}  // namespace
}  // namespace game
