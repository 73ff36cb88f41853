/*
 * Plays scripted taps on the pet tab and checks both the texts on screen and the stored pets and
 * loadout. A test furnishes its pets first and then opens the tab, which loads the lobby scene
 * anew at a chosen hero level. Cards are found by pet id through the list's current order, and
 * slots by their index. Gold, levels and removals are read back from the player's records, and
 * changes that need an answer are waited for before they are checked.
 */
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/control/out_game_data.h"
#include "game/camp/camp_fixture.h"
#include "game/catalogue/pet_helper.h"
#include "game/collection/pets/popup_mix_pet.h"
#include "game/collection/pets/popup_pet_info.h"
#include "game/display/pet_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/lobby/battle_input.h"
#include "game/lobby_pages/inventory_pets/inventory_sub_pet.h"
#include "game/lobby_pages/inventory_pets/ui_pet_setting.h"

namespace game {
namespace {

constexpr int kBiscuit = 901;
constexpr int kTurtle = 902;
constexpr int kBunny = 903;
constexpr int kCat = 904;
constexpr int kPet16 = 916;  // asked about before a bulk sale

// The pet tab of the Gear page.
class PetTab : public CampTest {
protected:
    // Writes the level through the storage and returns once the change is answered. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test still runs on.
    void SetHeroLv(int lv) {
        ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                        server().StorageChange([&] { HeroData::info().GetHero(Hero())->lv = lv; }, &owner,
                                               done);
                    }).success);
    }
    // The level is stored before the scene loads, so the slots are built with it. Calling this
    // again reloads the lobby, which is how a test shows pets furnished in between.
    void OpenTab(int heroLv) {
        SetHeroLv(heroLv);
        Play(fmt::format("scene {}; wait 1; tap btnInventory; wait 1; tap oBtnPet; wait 0.5",
                         SceneManager::kLobby));
    }
    // Looked up afresh on each call, because OpenTab may have replaced the whole scene since the
    // last one.
    const InventorySub_Pet& List() { return *driver().Find("petTab")->Get<InventorySub_Pet>(); }
    // The types of the shown cards, in order.
    std::vector<int> Shown() {
        std::vector<int> types;
        for (size_t i = 0; i < List().shown(); ++i) {
            types.push_back(ToInt(List().Cards()[i]->data().t));
        }
        return types;
    }
    // Turns a pet id into the node name of its card. Names count from 1, so the card at index 0 is
    // card#1. The name follows the position, so ask again after a sort or a new pet. ADD_FAILURE
    // does not stop the test; the caller goes on with an empty name.
    std::string CardOf(std::int64_t id) {
        for (size_t i = 0; i < List().shown(); ++i) {
            if (List().Cards()[i]->data().id == id) {
                return fmt::format("card#{}", i + 1);
            }
        }
        ADD_FAILURE() << "no card for pet " << id;
        return {};
    }
    // Leaves it to the caller to check the outcome. After a refusal the details stay open, and the
    // test has to tap close before it can reach another card.
    void Equip(std::int64_t id) {
        Play(fmt::format("tap {}; wait 0.5; tap Popup_PetInfo/oBtnEquip; wait 0.5", CardOf(id)));
    }
    // The merge popup has to be open already: neither the popup nor its component is checked for
    // null here.
    static Popup_Mix_Pet& Mix() {
        return *PopUpManager::GetPopup(PopUpState::Popup_Mix_Pet)->node()->Get<Popup_Mix_Pet>();
    }
};

TEST_F(PetTab, AnEmptyListSaysWherePetsComeFrom) {
    Furnish({}, {});
    OpenTab(1);
    ASSERT_TRUE(IsVisible("petTab"));
    EXPECT_TRUE(IsVisible("petTab/tEmpty"));
    EXPECT_EQ(TextOf("petTab/tEmpty"), Lan::Get("Str_PetEmpty"));

    // Each entry is type, grade and level. The tab is opened again below so that the list is built
    // with the new pet.
    Furnish({}, {{kCat, 2, 1}});
    OpenTab(1);
    EXPECT_FALSE(IsVisible("petTab/tEmpty"));
}

TEST_F(PetTab, TheSortButtonOrdersByGradeThenByLevelAndThenAsTheRecordHasThem) {
    Furnish({}, {{kCat, 2, 1}, {kTurtle, 2, 5}, {kBunny, 4, 0}, {kBiscuit, 2, 5}});
    OpenTab(1);
    // The reverse of the order furnished: the biscuit was listed last and so comes first.
    const std::vector<int> newestFirst{kBiscuit, kBunny, kTurtle, kCat};
    EXPECT_EQ(Shown(), newestFirst);
    Play("tap uiPetSetting/sort; wait 0.2");
    // Grade first; the same grade by type, then by level.
    EXPECT_EQ(Shown(), (std::vector{kBunny, kBiscuit, kTurtle, kCat}));
    // Biscuit and turtle tie at level 5, so 901 goes before 902; the cat follows at 1, and the
    // bunny is last at 0 in spite of its grade 4.
    Play("tap uiPetSetting/sort; wait 0.2");
    // Level first; the same level by type.
    EXPECT_EQ(Shown(), (std::vector{kBiscuit, kTurtle, kCat, kBunny}));
    // The third tap closes the cycle and brings back the order the tab opened with.
    Play("tap uiPetSetting/sort; wait 0.2");
    EXPECT_EQ(Shown(), newestFirst);
}

TEST_F(PetTab, SlotsOpenWithTheHerosLevelAndTheDetailsEquipIntoTheFirstFreeOne) {
    Furnish({}, {{kBiscuit, 0}, {kTurtle, 0}, {kBunny, 0}, {kCat, 0}, {kBiscuit, 1}});
    // There are two biscuits, so back() and front() have to name different pets; the other one is
    // used further down for the refusal of a second pet of the same type.
    const std::int64_t biscuit = PetsOf(kBiscuit).back();
    const std::int64_t turtle = PetsOf(kTurtle).front();
    const std::int64_t bunny = PetsOf(kBunny).front();
    const std::int64_t cat = PetsOf(kCat).front();
    // A Normal hero: slots at levels 1, 5 and 10.
    OpenTab(4);
    // Takes the slot's index from 0, whereas node names count from 1: locked(1) and PetSlot#2 mean
    // the same slot.
    const auto locked = [this](int slot) {
        return driver().Find("uiPetSetting/slots")->children().at(slot)->Find("oLock")->IsActive();
    };
    EXPECT_FALSE(locked(0));
    EXPECT_TRUE(locked(1));
    EXPECT_TRUE(locked(2));
    EXPECT_EQ(TextOf("uiPetSetting/slots/PetSlot#2/tRequiredLv"), Lan::Format("Str_HeroLvRequired", 5));

    Equip(biscuit);
    EXPECT_EQ(Pets()[0], biscuit);
    Equip(turtle);
    // The first slot is taken and the next needs level 5 while the hero has 4, so the toast names
    // both numbers and the slot stays empty.
    EXPECT_EQ(ToastManager::CurrentText(),
              UiTexts::ConvertDigitToColor(Lan::Format("Str_Warning_HeroLv", 4, 5)));
    EXPECT_EQ(Pets()[1], Inventory::EMPTY);
    Play("tap Popup_PetInfo/close; wait 0.5");

    // The tab is not opened again here, so equipping has to go by the hero's present level and not
    // by the one it was opened with.
    SetHeroLv(10);
    Equip(turtle);
    Equip(bunny);
    EXPECT_EQ(Pets(), (Inventory::Slots{biscuit, turtle, bunny}));
    // One of a kind: the other biscuit is refused.
    Equip(PetsOf(kBiscuit).front());
    // The two biscuits differ in id and grade, so the refusal goes by type. All slots are full by
    // now, and still the refused pet replaces nothing.
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_Warning_Same"));
    Play("tap Popup_PetInfo/close; wait 0.5");
    // With all three slots taken the last pet makes room.
    Equip(cat);
    // Only the last slot changes: the bunny at index 2 gives way to the cat.
    EXPECT_EQ(Pets(), (Inventory::Slots{biscuit, turtle, cat}));
    EXPECT_TRUE(driver().Find(CardOf(cat))->Get<UiPetCardElement>()->IsEquip());

    // The worn pets go into battle.
    std::vector<std::int64_t> fighting;
    for (const PetData::Pet& pet : MakeBattleInput(kFirstStage, 0, ServerManager::GetServerTime()).l_pets) {
        fighting.push_back(pet.id);
    }
    // The ids are compared in order, so the battle has to receive the pets as the slots hold them.
    EXPECT_EQ(fighting, (std::vector{biscuit, turtle, cat}));

    // A worn pet's slot opens its details, where it is taken off.
    Play("tap pet#2; wait 0.5; tap Popup_PetInfo/oBtnUnEquip; wait 0.5");
    // Taking off the middle pet leaves a gap; the cat stays at index 2 and does not move up.
    EXPECT_EQ(Pets(), (Inventory::Slots{biscuit, Inventory::EMPTY, cat}));
}

TEST_F(PetTab, TheDetailsShowAndPriceAStoredLevelAboveTheCapAsTheCap) {
    Furnish({}, {{kBiscuit, 7}});
    const std::int64_t id = PetsOf(kBiscuit).front();
    ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                    server().StorageChange([&] { PetData::info().GetPet(id)->l = 20; }, &owner, done);
                }).success);
    OpenTab(1);
    Play(fmt::format("tap {}; wait 0.5", CardOf(id)));
    EXPECT_EQ(driver().Find("Popup_PetInfo/tName")->Get<Label>()->text(),
              fmt::format("[+15] {}", PetDisplay::GetName(UnitType{kBiscuit}, PetGrade::God)));
    // Priced at 15 although 20 was stored, so the surplus levels bring no extra gold.
    EXPECT_EQ(TextOf("Popup_PetInfo/tSell"), fmt::format("+{}", PetHelper::GetSellGold(PetGrade::God, 15)));
    EXPECT_TRUE(IsVisible("Popup_PetInfo/oUpgrade_x1_lock"));
    EXPECT_TRUE(IsVisible("Popup_PetInfo/oUpgrade_xn_lock"));
    // A God pet asks before it goes, and a locked one does not go at all.
    Play("tap Popup_PetInfo/sell; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_Common"));
    Play("tap Popup_Common/btNo; wait 0.5; tap Popup_PetInfo/lockButton; tap Popup_PetInfo/sell; wait 0.5");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_Warning_Lock"));
    // The lock is checked before the question for God pets: the toast appears and no second
    // question opens. The first one was closed with btNo, which sold nothing either.
    EXPECT_FALSE(IsVisible("Popup_Common"));
    EXPECT_NE(PetData::info().GetPet(id), nullptr);
}

TEST_F(PetTab, TheTripleUpgradeRaisesThreeLevelsForItsPrice) {
    Furnish({}, {{kTurtle, 1, 0}});
    const std::int64_t id = PetsOf(kTurtle).front();
    // Read after furnishing, so the difference below is the price of the upgrade alone.
    const std::int64_t gold = Held(RewardType::Gold);
    OpenTab(1);
    Play(fmt::format("tap {}; wait 0.5; tap Popup_PetInfo/upgrade3", CardOf(id)));
    // Waits for the stored level first; the half second after it gives the popup time to show the
    // new name and ability.
    WaitUntil([&] { return PetData::info().GetPet(id)->_l() == 3; });
    Play("wait 0.5");
    EXPECT_EQ(Held(RewardType::Gold), gold - PetHelper::GetUpgradeGold(PetGrade::Rare, 0, 3));
    EXPECT_EQ(driver().Find("Popup_PetInfo/tName")->Get<Label>()->text(),
              fmt::format("[+3] {}", PetDisplay::GetName(UnitType{kTurtle}, PetGrade::Rare)));
    // Level 3 brings the first ability.
    EXPECT_TRUE(IsVisible("Popup_PetInfo/abilities/PetAbilityRow"));
}

TEST_F(PetTab, ASlotWhosePetIsGoneIsEmptyAndOpensNothing) {
    Furnish({}, {{kBiscuit, 0}});
    constexpr std::int64_t kGone = 9'999;
    // Written straight into the local loadout, with an id that none of the furnished pets is meant
    // to have, and before the tab opens, since opening it is what clears the slot.
    LocalSaving::GetInventory().EquipPet(Hero(), kGone, 0);
    OpenTab(10);
    const Node* slot = driver().Find("uiPetSetting/slots")->children().at(0)->Find("pet");
    EXPECT_FALSE(slot->IsActive());
    EXPECT_FALSE(slot->Get<Button>()->IsInteractable());
    EXPECT_EQ(Pets()[0], Inventory::EMPTY) << "the loadout forgets the pet";
}

TEST_F(PetTab, TheStorageOfferShowsFromThreeQuartersFull) {
    struct Case {
        int pets;
        bool offered;
    };
    // Three quarters of 40 is 30, so 29 and 30 stand on either side of the limit. The rows have to
    // ascend, because pets are only added between them.
    for (const Case& row : {Case{29, false}, Case{30, true}}) {
        SCOPED_TRACE(row.pets);
        ASSERT_TRUE(Await<CallBack_Change>([&](auto done) {
                        server().StorageChange([] { PetData::info().s = 40; }, &owner, done);
                    }).success);
        // Adds just the pets still lacking: the second row needs 30 - 29 = 1. The subtraction is
        // unsigned, so a row with fewer pets than already held would wrap round to a huge count.
        Furnish({}, std::vector<Thing>(row.pets - PetData::info().l_p.size(), Thing{kBiscuit, 0}));
        OpenTab(1);
        EXPECT_EQ(IsVisible("trPlus"), row.offered);
        EXPECT_EQ(IsVisible("uiPetSetting/oBtnBuy"), row.offered);
        EXPECT_EQ(TextOf("uiPetSetting/tPetCount"), fmt::format("{}/40", row.pets));
    }
}

TEST_F(PetTab, BulkSaleAsksFirstWhenAnUnlockedPet16IsAmongThePetsSold) {
    struct Case {
        bool pet16Locked;
        bool asks;
    };
    // A locked pet is not sold, so there is nothing to ask about; the same pet unlocked brings up
    // the question.
    for (const Case& row : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(row.pet16Locked);
        Furnish({}, {{kPet16, 0}, {kBiscuit, 1}, {kTurtle, 2}});
        // In the second round the locked pet kept by the first is still held, so front() has to
        // give the one just furnished.
        const std::int64_t pet16 = PetsOf(kPet16).front();
        const std::int64_t biscuit = PetsOf(kBiscuit).front();
        const std::int64_t turtle = PetsOf(kTurtle).front();
        if (row.pet16Locked) {
            LocalSaving::GetBrandNew().ChangePetLock(pet16);
        }
        OpenTab(1);
        Play("tap uiPetSetting/discard; wait 0.5");
        // The picker keeps the grade chosen last.
        while (TextOf("Popup_StorageChuck/tDiscardGrade") != PetDisplay::GetGradeName(PetGrade::Rare)) {
            Play("tap Popup_StorageChuck/next");
        }
        Play("tap Popup_StorageChuck/confirm; wait 0.5");
        EXPECT_EQ(IsVisible("Popup_Common"), row.asks);
        if (row.asks) {
            Play("tap Popup_Common/btYes");
        }
        WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
        Play("tap Popup_AcquiredItem/ok; wait 0.5");
        // Choosing Rare sells grades 0 and 1. That takes the biscuit in both rounds and this pet
        // only when it is unlocked.
        EXPECT_EQ(PetData::info().GetPet(pet16) != nullptr, row.pet16Locked);
        EXPECT_EQ(PetData::info().GetPet(biscuit), nullptr);
        EXPECT_NE(PetData::info().GetPet(turtle), nullptr) << "a Unique pet is above the chosen Rare";
        // Clears the popups so that the next round starts from a bare lobby.
        PopUpManager::HideAll();
    }
}

TEST_F(PetTab, CardsTappedBehindTheMergeFillItsFourSlotsAndTheDetailsStayShut) {
    Furnish({}, {{kBiscuit, 0, 3}, {kBiscuit, 0}, {kBiscuit, 0}, {kBiscuit, 0}, {kCat, 0}});
    const std::vector<std::int64_t> biscuits = PetsOf(kBiscuit);
    OpenTab(10);
    Play("tap uiPetSetting/mix; wait 0.5");
    Popup_Mix_Pet& mix = Mix();
    // The rest of the test is built on four materials: one tap here and three in the loop below.
    ASSERT_EQ(mix.max(), 4);
    Play(fmt::format("tap {}; wait 0.2", CardOf(biscuits.back())));
    EXPECT_FALSE(IsVisible("Popup_PetInfo")) << "the merge takes the taps";
    EXPECT_TRUE(driver().Find(CardOf(PetsOf(kCat).front()))->Get<UiPetCardElement>()->IsInvalid());
    // Each material shows its level; the product, a new pet, none.
    EXPECT_EQ(TextOf("Popup_Mix_Pet/materials/MixSlot#1"), "3");
    // The last biscuit is already in the merge, so the loop stops one short and adds indexes 0, 1
    // and 2.
    for (size_t i = 0; i + 1 < biscuits.size(); ++i) {
        Play(fmt::format("tap {}; wait 0.2", CardOf(biscuits[i])));
    }
    EXPECT_EQ(TextOf("Popup_Mix_Pet/uiResult"), "0");
    // Four pets of grade 0 give one of the next grade, and the level 3 of the first material is
    // not carried over.
    EXPECT_EQ(mix.Result()->GetReward().pet().g, PetGrade::Rare);
    Play("tap oBtnMix");
    WaitUntil([this] { return IsVisible("Popup_AcquiredItem"); });
    // Asserted, not merely expected, because front() below needs a pet to be there.
    ASSERT_EQ(PetsOf(kBiscuit).size(), 1u);
    EXPECT_EQ(PetData::info().GetPet(PetsOf(kBiscuit).front())->g, PetGrade::Rare);

    // Once the merge is closed, a tap opens the details again.
    Play(fmt::format("tap Popup_AcquiredItem/ok; wait 0.5; tap {}; wait 0.5", CardOf(PetsOf(kCat).front())));
    EXPECT_TRUE(IsVisible("Popup_PetInfo"));
}

}  // namespace
}  // namespace game
