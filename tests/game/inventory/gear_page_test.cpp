/*
 * Plays taps on the Gear page and checks both what is on screen and what the inventory then
 * records. A test first puts the player into the state it needs, by rewards or by writing to the
 * inventory, and only then opens the page, which draws that state. The scripted waits let popups,
 * flights and tab changes finish before the next check. Node names and the # in a tap count from
 * 1, while the inventory's slots and presets count from 0.
 */
#include "driver/targets.h"
#include "game/battle/effects/simple_effects.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/heroes/ui_hero_preview.h"
#include "game/collection/items/popup_item_info.h"
#include "game/foundation/lan.h"
#include "game/heroes/weapons/hero_weapon.h"
#include "game/lobby/battle_input.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/inventory/inventory_sub_item.h"
#include "game/lobby_pages/inventory/page_inventory.h"
#include "game/player/brand_new.h"
#include "game/player/hero_data.h"
#include "game/player/pet_data.h"
#include "gear.h"

namespace game {
namespace {

constexpr int kSword = 7011;  // a main weapon, like the starting axe 7021

TEST_F(Gear, EquippingAnItemFliesItsIconToTheSlotAndRedressesTheHero) {
    Give({AnItem(kSword, ItemGrade::Rare, 4)});
    OpenGear();
    Play("tap itemTab/ItemCard#1; wait 0.5");
    const auto* info = Shown<Popup_ItemInfo>(PopUpState::Popup_ItemInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->shown().t, ItemType::Sword);
    // The wait is short so that the icon is caught in flight. Wait(1) below then lets it land,
    // after which no Ef_Fly may be left.
    Play("tap btnEquip; wait 0.1");
    // The icon is on its way to the slot of main weapons.
    const std::vector<Ef_Fly*> flying = driver().Find("00.Lobby/LobbyUI")->AllInChildren<Ef_Fly>();
    ASSERT_EQ(flying.size(), 1);
    Wait(1);
    EXPECT_TRUE(driver().Find("00.Lobby/LobbyUI")->AllInChildren<Ef_Fly>().empty());

    EXPECT_EQ(Page_Inventory::GetUiItemSetElement(ItemSort::MainWeapon)->_itemType, ItemType::Sword);
    EXPECT_EQ(inventory().GetEquipItems(HeroHelper::First_Hero).at(0).type, ItemType::Sword);
    const Node* hero = driver().Find("heroPreview");
    std::vector<ItemType> worn;
    // The false leaves inactive nodes out, so worn lists only what the preview shows; an axe kept
    // on a switched-off node would not count.
    for (const HeroItem_InGame* item : hero->AllInChildren<HeroItem_InGame>(false)) {
        worn.push_back(item->itemType());
    }
    EXPECT_THAT(worn, testing::Contains(ItemType::Sword));
    EXPECT_THAT(worn, testing::Not(testing::Contains(ItemType::Axe)));
}

TEST_F(Gear, AnItemNotYetOwnedSaysHowItIsGot) {
    OpenGear();
    int position = 0;
    const UiItemCardElement* locked = nullptr;
    for (const Node* card : driver::FindVisible("itemTab/ItemCard")) {
        // Raised before the test of the card, so it is the card's number in a tap: if the third
        // visible card is the first one not owned, the loop stops at 3 and ItemCard#3 is tapped.
        ++position;
        if (!card->Get<UiItemCardElement>()->IsOwned()) {
            locked = card->Get<UiItemCardElement>();
            break;
        }
    }
    // Without a locked card the loop would end with position on the last card, an owned one, so
    // the test stops here.
    ASSERT_NE(locked, nullptr);
    Play(fmt::format("tap itemTab/ItemCard#{}; wait 0.5", position));
    ASSERT_TRUE(IsVisible("Popup_ItemInfo/tHowToGet"));
    EXPECT_THAT(TextOf("Popup_ItemInfo/tHowToGet"), testing::HasSubstr(Lan::Get("Str_FoundInBoxes")));
    PopUpManager::HideAll();

    // An owned one needs no such line.
    Play("tap itemTab/ItemCard#1; wait 0.5");
    // Card 1 is an owned one because the standard order puts owned items first.
    EXPECT_FALSE(IsVisible("Popup_ItemInfo/tHowToGet"));
}

TEST_F(Gear, TheHeroAndTheChestInTheCampOpenTheHeroesAndTheStorage) {
    Give({AnItem(kSword), AnItem(kSword, ItemGrade::Rare)});
    EnterLobby();
    Play("tap hero; wait 0.5");
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_HeroSelect));
    Play("key Escape; wait 0.5; tap oBtnStorage; wait 0.5");
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_ItemStorage));
    EXPECT_TRUE(IsVisible("StorageCell"));
}

TEST_F(Gear, ThePresetsAndTheDeckSurviveAQuitAndGoIntoTheBattle) {
    Grant(RewardType::Exp, 400'000);  // presets open past account level 20
    Give({Pieces(RewardType::Tower, 606, 1)});
    OpenGear();
    ASSERT_TRUE(IsVisible("oPreset"));
    // The button preset2 stands for index 1, which hero->p shows below. The deck is changed only
    // after this tap, so preset 0 still has the starting towers at the end.
    Play("tap preset2; wait 0.3; tap tabTower; wait 0.3");
    // The first card is the first owned tower; the new one follows the starting five.
    Play("tap towerTab/TowerCard#6; wait 0.5; tap btnEquip; wait 0.3; tap slot0; wait 0.5");
    const auto deck = inventory().GetEquipTowers(HeroHelper::First_Hero);
    ASSERT_EQ(ToInt(deck.at(0)), 606);

    Reopen();
    // SignIn returns true for a new player, so false shows that the stored account was found
    // again. What is read from here on has come through the reopening.
    EXPECT_FALSE(driver().SignIn());  // the same player, on the same device
    const Inventory::Hero* hero = inventory().GetHero(HeroHelper::First_Hero);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->p, 1);
    const OutGameData battle = MakeBattleInput(kFirstStage, 0, ServerManager::GetServerTime());
    ASSERT_FALSE(battle.l_eTowers.empty());
    // The battle takes its towers from the chosen preset, in deck order, so the tower put in slot
    // 0 comes first.
    EXPECT_EQ(ToInt(battle.l_eTowers.front().t), 606);
    // The first preset kept its own deck.
    inventory().SetPreset(HeroHelper::First_Hero, 0);
    EXPECT_EQ(inventory().GetEquipTowers(HeroHelper::First_Hero), TowerHelper::First_Towers());
}

TEST_F(Gear, APetNoLongerHeldLeavesItsSlotEmptyAndTheLoadoutsAlone) {
    Give({Reward::GetReward(RewardType::Pet, 1, UnitType{901}, PetGrade::Rare)});
    // EquipPet takes the id of the held pet, not its unit type 901, so the id is looked up after
    // the gift.
    const std::int64_t pet = PetData::info().l_p.at(0).id;
    inventory().EquipPet(HeroHelper::First_Hero, pet, 0);
    inventory().EquipPet(HeroHelper::First_Hero, 987654, 1);  // a pet the record does not hold
    inventory().EquipTower(HeroHelper::First_Hero, UnitType{606}, 4);
    OpenGear();
    // Slot 0 is drawn as pet1. Slot 1, filled with the unknown id 987654, is pet2 and stays
    // hidden.
    EXPECT_TRUE(IsVisible("pet1"));
    EXPECT_FALSE(IsVisible("pet2"));
    // A loadout that cannot be drawn brings up Popup_Common and resets the deck. An unknown pet
    // must do neither, so 606 is still the fifth tower.
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(ToInt(inventory().GetEquipTowers(HeroHelper::First_Hero).at(4)), 606);
    // An empty slot offers a pet once the hero has its level, else shows a lock; either leads to the pets.
    EXPECT_FALSE(IsVisible("petPlus1"));
    EXPECT_FALSE(IsVisible("petLock1"));
    const int heroLv = HeroData::info().GetHero(HeroHelper::First_Hero)->lv;
    const auto& required = PetHelper::PET_LV_REQUIRED.at(ToInt(HeroHelper::GetGrade(HeroHelper::First_Hero)));
    for (const int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        // The levels are listed from slot 1 at index 0, so slot 2 reads required.at(1) and slot 3
        // reads required.at(2). Slot 1 is left out of the loop because a pet sits in it.
        const bool open = heroLv >= required.at(slot - 1);
        EXPECT_EQ(IsVisible(fmt::format("petPlus{}", slot)), open);
        EXPECT_EQ(IsVisible(fmt::format("petLock{}", slot)), !open);
    }
    Play(fmt::format("tap {}; wait 0.5", IsVisible("petPlus3") ? "petPlus3" : "petLock3"));
    EXPECT_TRUE(IsVisible("petTab"));
}

TEST_F(Gear, TheBadgeOfTheFirstTowerCardIsNotCutOff) {
    // Enough pieces for the first card to offer a level up.
    Give({Pieces(RewardType::Tower, ToInt(TowerHelper::First_Towers().front()), 3)});
    OpenGear();
    Play("tap tabTower; wait 0.5");
    const Rect box = driver::ScreenRectOf(*driver().Find("tabBodies"));
    const Node* badge = driver().Find("towerTab/TowerCard/oNew");
    // The position of a badge that is switched off would prove nothing, so it must be active
    // before it is measured.
    ASSERT_TRUE(badge->IsActive()) << "the first card offers a level up";
    // Screen y grows upwards, so max.y is the top edge: the badge may touch the top of the list's
    // box but not pass it.
    EXPECT_LE(driver::ScreenRectOf(*badge).max.y, box.max.y) << "the badge sticks out above the list";
}

TEST_F(Gear, PetSlotsAreLockedUntilPetsOpen) {
    OpenGear();
    for (const char* slot : {"1", "2", "3"}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(IsVisible(std::string("petLock") + slot));
        EXPECT_FALSE(IsVisible(std::string("petPlus") + slot));
    }
    // No pet was given here, and the tap leads nowhere. In the test of the empty slots a pet is
    // held, and a tap on a lock does open the pets' tab.
    Play("tap petLock1; wait 0.5");
    EXPECT_FALSE(IsVisible("petTab"));
}

TEST_F(Gear, LeavingThePageClearsThePetBadgesAndKeepsTheLoadouts) {
    Give({Reward::GetReward(RewardType::Pet, 1, UnitType{901}, PetGrade::Rare)});
    // The gift must have marked the pet as new, or the check for an empty list after leaving the
    // page would pass without anything being cleared.
    ASSERT_FALSE(LocalSaving::GetBrandNew().l_newPet.empty());
    inventory().EquipTower(HeroHelper::First_Hero, UnitType{606}, 4);
    OpenGear();
    Play("tap btnGame; wait 1");
    EXPECT_TRUE(LocalSaving::GetBrandNew().l_newPet.empty());
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(ToInt(inventory().GetEquipTowers(HeroHelper::First_Hero).at(4)), 606);
}

TEST_F(Gear, ALoadoutThatCannotBeDrawnIsResetAndThePlayerSentToTheGamePage) {
    inventory().EquipTower(HeroHelper::First_Hero, UnitType{606}, 4);
    // A tower that this version of the game does not know.
    inventory().AddHero(HeroHelper::First_Hero).GetPreset().e_towers.at(0) = UnitType{699};
    // The unknown tower was written straight into the preset, not through EquipTower, so the
    // change is saved by hand.
    inventory().Save();
    OpenGear();
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_Error"));
    // The reset replaces the whole deck, not just the unknown tower: the 606 equipped at index 4
    // is gone as well.
    EXPECT_EQ(inventory().GetEquipTowers(HeroHelper::First_Hero), TowerHelper::First_Towers());
    Play("tap btYes; wait 1");
    EXPECT_TRUE(IsVisible("Page_Game"));
    EXPECT_EQ(PageManager::pageType, PageType::Game);
}

// The cards of the main weapons, in the order shown and whether each is shown.
std::vector<std::pair<int, bool>> Weapons() {
    // Asks the tab for its cards instead of looking for visible nodes, so hidden cards are listed
    // too, with false as their second value.
    std::vector<std::pair<int, bool>> cards;
    for (const UiItemCardElement* card :
         Page_Inventory::instance()->node()->Find("itemTab")->Get<InventorySub_Item>()->Cards(
             ItemSort::MainWeapon)) {
        cards.emplace_back(ToInt(card->_itemType), card->node()->IsActiveSelf());
    }
    return cards;
}

TEST_F(Gear, TheItemListFollowsTheChosenOrderAndFilter) {
    // Owned: the axe (Normal, level 1), a Rare sword and an Epic wand at level 9. 70122 needs account
    // level 12.
    Give({AnItem(kSword, ItemGrade::Rare, 3), AnItem(7031, ItemGrade::Epic, 9)});
    OpenGear();
    const auto position = [](int type) {
        const auto cards = Weapons();
        // A type without a card gives the index past the last one, and would so count as standing
        // behind all the others.
        return std::ranges::find(cards, type, &std::pair<int, bool>::first) - cards.begin();
    };
    const auto shown = [](int type) {
        const auto cards = Weapons();
        // The type must have a card, since the found entry is read without a check.
        return std::ranges::find(cards, type, &std::pair<int, bool>::first)->second;
    };
    // Standard: owned ones by type, then the others by type; what opens later is hidden until it is owned.
    EXPECT_LT(position(7011), position(7021));
    EXPECT_LT(position(7021), position(7031));
    EXPECT_LT(position(7031), position(70120));
    EXPECT_FALSE(shown(70122));
    EXPECT_TRUE(shown(7022));

    struct Case {
        const char* taps;
        std::vector<int> firstThree;
        bool showsLater;  // 70122, not owned and not yet open
        bool showsNotOwned;
    };
    // The rows build on one another, as the order and filter carry over. The first order tap puts
    // Epic level 9 before Rare level 3 and Normal level 1, the second turns this round and the
    // third turns it back. The first filter tap brings out 70122; the next hides both 70122 and
    // 7022, leaving the order alone.
    for (const Case& row : {Case{"tap order/IconButton#2", {7031, 7011, 7021}, false, true},
                            Case{"tap order/IconButton#2", {7021, 7011, 7031}, false, true},
                            Case{"tap order/IconButton#2", {7031, 7011, 7021}, false, true},
                            Case{"tap filter/IconButton#2", {7031, 7011, 7021}, true, true},
                            Case{"tap filter/IconButton#2", {7031, 7011, 7021}, false, false}}) {
        SCOPED_TRACE(row.taps);
        Play(fmt::format("tap oFilter; wait 0.3; {}; wait 0.3; tap close; wait 0.3", row.taps));
        // The list sorts on what its cards showed at the refresh before, so it settles on the second one.
        Play("tap tabTower; wait 0.2; tap tabItem; wait 0.2");
        const auto cards = Weapons();
        std::vector<int> first;
        // Only the three owned weapons are compared, as they lead the list in each row; of the
        // others just 70122 and 7022 are looked at.
        for (size_t i = 0; i < 3; ++i) {
            first.push_back(cards.at(i).first);
        }
        EXPECT_EQ(first, row.firstThree);
        EXPECT_EQ(shown(70122), row.showsLater);
        EXPECT_EQ(shown(7022), row.showsNotOwned);
    }
}

}  // namespace
}  // namespace game
