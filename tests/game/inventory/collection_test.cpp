/*
 * Plays through the collection screens by tapping nodes by name, then checks both what is on show
 * and what the player's data holds. Most tests give rewards first, open the page or popup, and
 * only then act, because the buttons on offer depend on what is owned. The Storage and Rerolls
 * fixtures add stored swords and cubes to Gear, while HeroPortrait runs in a battle instead. Tests
 * with dropped calls compare the whole saved state before and after, then heal the connection and
 * try again.
 */
#include "driver/targets.h"
#include "engine/platform/preferences.h"
#include "engine/scene/time.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/stat_type.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/heroes/hero_screens.h"
#include "game/collection/heroes/skin_screens.h"
#include "game/collection/items/item_storage.h"
#include "game/collection/items/popup_item_info.h"
#include "game/collection/rerolls/ability_rerolls.h"
#include "game/collection/rerolls/ui_add_ability.h"
#include "game/collection/shop/popup_reward_buy.h"
#include "game/collection/towers/popup_tower_info.h"
#include "game/display/hero_display.h"
#include "game/display/item_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/heroes/hero.h"
#include "game/lobby/shell/page_manager.h"
#include "game/lobby_pages/inventory/page_inventory.h"
#include "game/player/brand_new.h"
#include "game/player/item_rules.h"
#include "game/player/pet_data.h"
#include "game/player/relics_data.h"
#include "gear.h"
#include "services/services.h"
#include "support/battle_test.h"

namespace game {
namespace {

constexpr int kSword = 7011;

TEST_F(Gear, AnItemSeenFromElsewhereOffersNothingToActOn) {
    // The cubes and level tickets give every action its means. Without them a missing button would
    // prove nothing about the view.
    Give({Reward::GetReward(RewardType::Cube_Select, std::int64_t{3}),
          Reward::GetReward(RewardType::Cube_Random, std::int64_t{3}),
          Reward::GetReward(RewardType::ItemLvUp, std::int64_t{3}), AnItem(kSword, ItemGrade::Rare)});
    Grant(RewardType::Exp, 40'000);  // new items come at a higher level than the owned ones
    OpenGear();
    constexpr std::array actions{"oLock", "oBtnReroll_9", "oBtnReroll_10", "oBtn_LvUp", "btnEquip"};
    // An owned card offers everything.
    Play("tap itemTab/ItemCard#1; wait 0.5");
    for (const char* action : actions) {
        EXPECT_TRUE(IsVisible(action)) << action;
    }
    Play("tap close; wait 0.3");
    // A card not owned, then a reward cell holding the player's own item of that id: view only.
    Play("tap itemTab/ItemCard#4; wait 0.5");
    // An id of 0 marks an item that the player does not own.
    ASSERT_EQ(Shown<Popup_ItemInfo>(PopUpState::Popup_ItemInfo)->shown().id, 0);
    for (const char* action : actions) {
        EXPECT_FALSE(IsVisible(action)) << action;
    }
    Play("tap close; wait 0.3");
    auto* info = PopUpManager::Show<Popup_ItemInfo>();
    info->SetUi(Owned(kSword));
    // This is the same sword whose card offered every action above, so only this call can account
    // for their absence.
    info->HideBtn();
    Wait(0.3f);
    for (const char* action : actions) {
        EXPECT_FALSE(IsVisible(action)) << action;
    }
}

TEST_F(Gear, AnEquipActionThatNeverRanIsGoneAtTheNextShowing) {
    Give({AnItem(kSword, ItemGrade::Rare)});
    OpenGear();
    // The sword's card gives an equip action; the player closes instead.
    Play("tap itemTab/ItemCard#1; wait 0.5; tap close; wait 0.3");
    // The worn axe's slot gives none: its Equip only closes.
    Play("tap mainWeapon; wait 0.5");
    EXPECT_EQ(Shown<Popup_ItemInfo>(PopUpState::Popup_ItemInfo)->shown().t, ItemType::Axe);
    // Had the sword's action outlived its popup, this tap would put the sword on, and the check of
    // the worn item below would find it in place of the axe.
    Play("tap btnEquip; wait 0.5");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_ItemInfo));
    EXPECT_EQ(inventory().GetEquipItems(HeroHelper::First_Hero).at(0).type, ItemType::Axe);
}

TEST_F(Gear, TicketsRaiseAnItemUpToTheLevelOfNewItems) {
    Grant(RewardType::Exp, 40'000);
    const int newItems = ItemRules::GetItemLvByAccountLv();
    // Keeps the sword's starting level, two below this one, at 2 or more.
    ASSERT_GT(newItems, 3);
    Give({AnItem(kSword, ItemGrade::Rare, newItems - 2),
          Reward::GetReward(RewardType::ItemLvUp, std::int64_t{5})});
    OpenGear();
    Play("tap itemTab/ItemCard#1; wait 0.5; tap oBtn_LvUp; wait 0.5");
    const auto* dialog = Shown<Popup_RewardBuy>(PopUpState::Popup_RewardBuy);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Amount(), 2);  // no further than new items come, though five tickets are held
    Play("tap Popup_RewardBuy/buy; wait 1");
    EXPECT_EQ(Owned(kSword).GetLv(), newItems);
    // Five tickets were held and two levels bought, at one ticket a level.
    EXPECT_EQ(Held(RewardType::ItemLvUp), 3);
    // At that level there is nothing more to raise.
    EXPECT_FALSE(IsVisible("oBtn_LvUp"));
}

TEST_F(Gear, TheFilterStepsRoundBothWays) {
    OpenGear();
    Play("tap oFilter; wait 0.3");
    struct Case {
        const char* tap;
        ItemInventorySort order;
        ItemInventoryShow show;
    };
    // The rows run on one open popup, so each starts where the one before ended. The second button
    // takes back the step of the first, which is why every other row is back at Standard.
    for (const Case& row :
         {Case{"order/IconButton#1", ItemInventorySort::ByLevel, ItemInventoryShow::Standard},
          Case{"order/IconButton#2", ItemInventorySort::Standard, ItemInventoryShow::Standard},
          Case{"filter/IconButton#1", ItemInventorySort::Standard, ItemInventoryShow::OnlyPossess},
          Case{"filter/IconButton#2", ItemInventorySort::Standard, ItemInventoryShow::Standard}}) {
        SCOPED_TRACE(row.tap);
        Play(fmt::format("tap {}; wait 0.2", row.tap));
        EXPECT_EQ(inventory().sort, row.order);
        EXPECT_EQ(inventory().show, row.show);
    }
    EXPECT_EQ(TextOf("tShow"), Lan::Get("Sort_Standard"));
}

TEST_F(Gear, TheTowerPopupEquipsTheTowerItShowsAndLevelsItUp) {
    constexpr UnitType kFirst{601};
    // Two pieces are just what level 2 costs. The single piece of 606 is there to take the place
    // of 601 in the deck.
    Give({Pieces(RewardType::Tower, 601, 2), Pieces(RewardType::Tower, 606, 1)});
    inventory().EquipTower(HeroHelper::First_Hero, UnitType{606}, 0);  // 601 leaves the deck
    OpenGear();
    Play("tap tabTower; wait 0.3; tap towerTab/TowerCard#1; wait 0.5");
    auto* info = Shown<Popup_TowerInfo>(PopUpState::Popup_TowerInfo);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->shown().t, kFirst);
    ASSERT_TRUE(IsVisible("oLvUp"));
    Play("tap oLvUp; wait 1");
    EXPECT_EQ(TowerData::info().GetTower(kFirst)->lv, 2);
    // The level used up both pieces, so the next one cannot be paid for.
    EXPECT_FALSE(IsVisible("oLvUp"));

    // Browsing on to a tower that is not owned hides the buttons; the one after is owned again.
    Play("tap Popup_TowerInfo/prev; wait 0.3");
    // Stepping back from the first tower wraps round to the last one.
    EXPECT_EQ(ToInt(info->shown().t), 638);
    EXPECT_FALSE(IsVisible("btnEquip"));
    // The first step wraps forward to 601 again and the second reaches 602.
    Play("tap Popup_TowerInfo/next; wait 0.3; tap Popup_TowerInfo/next; wait 0.3");
    ASSERT_EQ(ToInt(info->shown().t), 602);
    // Equip acts for the tower shown, not the one the popup was opened for.
    Play("tap btnEquip; wait 0.5; tap slot3; wait 0.5");
    // The tapped slot3 is index 3 of the deck. Had the popup equipped the tower it was opened for,
    // 601 would be found here instead.
    const auto deck = inventory().GetEquipTowers(HeroHelper::First_Hero);
    EXPECT_EQ(ToInt(deck.at(3)), 602);
    EXPECT_THAT(deck, testing::Not(testing::Contains(kFirst)));

    // A tower at the last level is full whatever its pieces.
    TowerData::info().GetTower(kFirst)->lv = TowerHelper::TOWER_MAX_LV;
    TowerData::info().GetTower(kFirst)->c = 40;
    // The level and pieces were written straight into the data, so the popup is shown again to
    // draw them.
    auto* shown = PopUpManager::Show<Popup_TowerInfo>();
    shown->Show(kFirst);
    Wait(0.3f);
    EXPECT_EQ(TextOf("tExp"), Lan::Get("Str_Max"));
    EXPECT_FALSE(IsVisible("oLvUp"));
}

TEST_F(Gear, ALevelUpThatIsNotSavedChangesNothingSaysSoAndCanBeTriedAgain) {
    constexpr UnitType kFirst{601};
    Give({Pieces(RewardType::Tower, 601, 2)});
    OpenGear();
    Play("tap tabTower; wait 0.3; tap towerTab/TowerCard#1; wait 0.5");
    // The whole state is compared as text, so a stray change anywhere in it would show, not just
    // one in the tower's level or pieces.
    const std::string before = ServerData::ToJson(ServerManager::Get());
    // The calls keep failing until Heal, so no retry within the wait can slip through.
    faults().Drop(services::FaultyTransport::kEveryCall);
    Play("tap oLvUp; wait 3");
    EXPECT_EQ(ServerData::ToJson(ServerManager::Get()), before);
    EXPECT_EQ(TextOf("ToastManager/bubble"), Lan::Get("Network_Error"));
    EXPECT_TRUE(IsVisible("oLvUp"));
    faults().Heal();
    Play("wait 3; tap oLvUp; wait 1");
    EXPECT_EQ(TowerData::info().GetTower(kFirst)->lv, 2);
    // Two pieces were given and level 2 costs two. Nothing left over and nothing missing means
    // that the failed try took none and the second paid once.
    EXPECT_EQ(TowerData::info().GetTower(kFirst)->c, 0);
}

TEST_F(Gear, ChoosingAnotherHeroClosesTheSelectionAndRedressesThePage) {
    Give({Pieces(RewardType::Hero, 102, 3)});
    OpenGear();
    Play("tap changeHero; wait 0.5; tap HeroChoice#2; wait 0.5");
    auto* info = Shown<Popup_HeroInfo>(PopUpState::Popup_HeroInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ToInt(info->shown()), 102);
    // Three pieces buy level 2.
    ASSERT_TRUE(IsVisible("oLvUp"));
    Play("tap oLvUp; wait 1");
    EXPECT_EQ(HeroData::info().GetHero(UnitType{102})->lv, 2);
    EXPECT_THAT(TextOf("tLvAtt"), testing::HasSubstr("(+"));

    // Two steps back lead from 102 to the hero not yet owned, and the two steps forward further
    // down return to 102, so that the hero set is the one on show.
    Play("tap Popup_HeroInfo/prev; wait 0.3; tap Popup_HeroInfo/prev; wait 0.3");
    EXPECT_EQ(info->shown(), HeroHelper::NEW_HERO);
    EXPECT_EQ(TextOf("tLvAtt"), Lan::Get("Str_HeroHowToGet")) << "a hero not yet owned says how it is got";
    EXPECT_FALSE(IsVisible("oBtSet"));
    EXPECT_FALSE(IsVisible("oBtnDetail"));
    Play("tap Popup_HeroInfo/next; wait 0.3; tap Popup_HeroInfo/next; wait 0.3; tap oBtSet; wait 0.5");
    EXPECT_EQ(ToInt(inventory().e_hero), 102);
    // Setting the hero from the info popup also has to close the selection beneath it.
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_HeroSelect));
    EXPECT_TRUE(IsVisible("Page_Inventory"));
}

// Compute gets the weapon and the stats as arguments, so this test needs neither a battle nor a
// player and can vary one input at a time.
TEST(HeroStatSheet, FollowsTheLoadoutAsTheBattleWould) {
    const ItemData::Item melee(ItemType::Axe, ItemGrade::Normal, 1);
    const ItemData::Item ranged(ItemType::Bow, ItemGrade::Normal, 1);
    StatTable none;
    EXPECT_FLOAT_EQ(Popup_HeroDetailInfo::Compute(100, melee, none).hp, 101);
    EXPECT_FLOAT_EQ(Popup_HeroDetailInfo::Compute(100, melee, none).criDmg, 150);

    StatTable stats;
    stats.AddStat(StatType::Hero_CriDmgUp, Stat(1, 12.7f));
    stats.AddStat(StatType::Near_Weapon_AttPer, Stat(1, 100));
    stats.AddStat(StatType::Hero_HpUp, Stat(1, 50));
    stats.AddStat(StatType::Hero_HpPerUp, Stat(1, 10));
    // 150 and 12.7 make 162.7, and the sheet gives 162: the fraction is dropped, not rounded up.
    EXPECT_FLOAT_EQ(Popup_HeroDetailInfo::Compute(100, melee, stats).criDmg, 162);
    EXPECT_FLOAT_EQ(Popup_HeroDetailInfo::Compute(100, melee, stats).hp, 165);
    const float base = Popup_HeroDetailInfo::Compute(100, ranged, none).att;
    // The near-weapon bonus doubles a melee weapon and leaves a ranged one alone.
    EXPECT_FLOAT_EQ(Popup_HeroDetailInfo::Compute(100, ranged, stats).att, base);
    // A bonus of 100 percent makes the factor 1 + 100 / 100 = 2.
    EXPECT_FLOAT_EQ(Popup_HeroDetailInfo::Compute(100, melee, stats).att,
                    2 * Popup_HeroDetailInfo::Compute(100, melee, none).att);
}

// Built on BattleTest rather than Gear, because the portrait is tapped during a battle.
class HeroPortrait : public BattleTest {};

TEST_F(HeroPortrait, OpensTheStatSheetOfTheHeroInBattleAndHoldsTheBattle) {
    StartBattle();
    Play("tap portrait; wait 0.3");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_HeroDetailInfo));
    EXPECT_EQ(TextOf("Popup_HeroDetailInfo/title"), HeroDisplay::GetHeroName(hero()->unitType));
    // Ties the sheet to the fight: the health it prints has to be that of the living hero,
    // shortened in the same way.
    EXPECT_EQ(TextOf("tHp/value"), UiTexts::SimplifyNumber(hero()->GetFullHp()));
    // A time scale of 0 is what holds the battle while the sheet is open.
    EXPECT_EQ(Time::scale(), 0);
}

TEST_F(Gear, OnlyAnOwnedSkinCanBeWornAndWearingItAgainTakesItOff) {
    constexpr int kSkin = 10101;
    OpenGear();
    auto* skins = PopUpManager::Show<Popup_SkinSet>();
    skins->SetUi(HeroHelper::First_Hero);
    Wait(0.3f);
    ASSERT_FALSE(skins->ShownCells().empty());
    UiSkinElement* cell = skins->ShownCells().front();
    ASSERT_EQ(cell->skin(), kSkin);
    // Calls the handler directly, so that it is the handler's own check of ownership that is
    // tested, whatever buttons the cell draws. A result of 0 means that no skin is worn.
    cell->OnClick_Equip();
    EXPECT_EQ(inventory().GetEquippedSkin(HeroHelper::First_Hero), 0);

    Give({Reward::GetReward(RewardType::Skin, 1, kSkin)});
    // The popup was open before the skin was given, so it has to be told to draw the new state
    // before its equip button can be tapped.
    skins->UpdateUi();
    Play("tap oBtnEquip; wait 0.3");
    EXPECT_EQ(inventory().GetEquippedSkin(HeroHelper::First_Hero), kSkin);
    // The cell is asked for again, so that the check does not lean on the pointer taken before the
    // update.
    EXPECT_TRUE(skins->ShownCells().front()->IsWorn());
    Play("tap oBtnEquip; wait 0.3");
    // The same button is a toggle: a second tap on the worn skin brings the hero back to 0, no
    // skin.
    EXPECT_EQ(inventory().GetEquippedSkin(HeroHelper::First_Hero), 0);
}

TEST_F(Gear, ABoughtSkinIsWornAtOnceAndAnOwnedOneOffersNoPurchase) {
    constexpr ShopID kPackage{50001};  // skin 10101 of the first hero
    constexpr int kSkin = 10101;
    EnterLobby();
    PopUpManager::Show<Popup_SkinBuyView>()->SetUi(kPackage);
    Play("wait 0.3; tap oBtnBuy");
    BuyOnSheet();
    EXPECT_TRUE(HeroData::info().IsSkin(kSkin));
    EXPECT_EQ(inventory().GetEquippedSkin(HeroHelper::First_Hero), kSkin);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_SkinBuyView));
    // Clears whatever the purchase left open, so that the package is shown afresh and the missing
    // button belongs to this second showing.
    PopUpManager::HideAll();
    PopUpManager::Show<Popup_SkinBuyView>()->SetUi(kPackage);
    Wait(0.3f);
    EXPECT_FALSE(IsVisible("oBtnBuy"));
}

TEST_F(Gear, ASkinNotOwnedLeadsToWhereItIsSoldWithEveryPopupClosed) {
    OpenGear();
    auto* skins = PopUpManager::Show<Popup_SkinSet>();
    skins->SetUi(HeroHelper::First_Hero);
    Play("wait 0.3; tap oNoHave; wait 1");  // skin 10101 is sold in the shop
    // No popup may be left in front, or it would cover the shop page that the tap leads to.
    EXPECT_EQ(PopUpManager::GetFrontPopup(), nullptr);
    EXPECT_EQ(PageManager::pageType, PageType::Shop);
}

// Sets up swords that wait in l_lamp beside the one in use. Stored has to come before OpenStorage,
// so that the popup opens on the full list.
class Storage : public Gear {
protected:
    // The sword in use, and stored swords of these grades, newest first.
    void Stored(ItemGrade owned, const std::vector<ItemGrade>& stored) {
        // The sword in use has to be the first reward: later swords of the same id go to l_lamp.
        // The last one given ends up at its front.
        std::vector<Reward> rewards{AnItem(kSword, owned)};
        for (const ItemGrade grade : stored) {
            rewards.push_back(AnItem(kSword, grade));
        }
        Give(rewards);
        ASSERT_EQ(ItemData::info().l_lamp.size(), stored.size());
    }
    void OpenStorage() {
        EnterLobby();
        PopUpManager::Show(PopUpState::Popup_ItemStorage);
        Wait(0.3f);
    }
};

// Counts only the active direct children named "row", so that hidden spare rows and other nodes of
// the list do not count as abilities.
size_t AbilityRowsOnShow(const Node& view) {
    const auto rows = view.Find<UiAddAbility>("abilities")->node()->children();
    return std::ranges::count_if(rows,
                                 [](const Node* row) { return row->name() == "row" && row->IsActive(); });
}

TEST_F(Storage, TheLampStepsThroughEveryStoredItemAndComparesItWithTheOneInUse) {
    Stored(ItemGrade::Rare, {ItemGrade::Normal, ItemGrade::Elite, ItemGrade::Epic});
    OpenStorage();
    EXPECT_EQ(TextOf("Popup_ItemStorage/tCount"), "( 3 / 200 )");
    std::vector<ItemGrade> taken;
    Play("tap btnLamp; wait 0.5");
    for (int step = 0; step < 3; ++step) {
        auto* lamp = Shown<Popup_Lamp>(PopUpState::Popup_Lamp);
        // The step is printed with a failure, since this same line runs for each of the three
        // items.
        ASSERT_NE(lamp, nullptr) << step;
        // Two items with four abilities each still leave the buttons inside the frame.
        const Rect frame = driver::ScreenRectOf(*lamp->node()->Find("frame"));
        for (const char* button : {"btnDiscard", "btnChange"}) {
            EXPECT_GE(driver::ScreenRectOf(*lamp->node()->Find(button)).min.y, frame.min.y) << button;
        }
        const auto [arrow, up] = lamp->node()->Find<UiItemInfo_Lamp>("dst")->Arrow();
        // A copy, because btnChange takes this item out of the list before the step is over.
        const ItemData::Item waiting = ItemData::info().l_lamp.front();
        // Each item shows a row for each ability its grade gives it, and none for slots it has not got.
        EXPECT_EQ(AbilityRowsOnShow(*lamp->node()->Find("src")), Owned(kSword).l_ab.size()) << step;
        EXPECT_EQ(AbilityRowsOnShow(*lamp->node()->Find("dst")), waiting.l_ab.size()) << step;
        const int in_use = UiItemInfo::StatValue(Owned(kSword));
        // An arrow makes sense only between two values of the same stat that differ. With another
        // stat, or with equal values, none may show.
        if (waiting.GetStat() == Owned(kSword).GetStat() && UiItemInfo::StatValue(waiting) != in_use) {
            EXPECT_TRUE(arrow);
            EXPECT_EQ(up, UiItemInfo::StatValue(waiting) > in_use);
        } else {
            EXPECT_FALSE(arrow);
        }
        taken.push_back(waiting.g);
        Play("tap btnChange; wait 0.5");
        // A stored item of a lower grade asks first.
        if (PopUpManager::IsPopupShowing(PopUpState::Popup_Common)) {
            EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_LampWarning"));
            Play("tap btYes; wait 0.5");
        }
        // This popup may come up over the lamp after a change. It is closed here so that the next
        // step can reach the lamp's buttons.
        if (PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem)) {
            PopUpManager::ClosePopUp(PopUpState::Popup_AcquiredItem);
            Wait(0.3f);
        }
    }
    // The items were stored as Normal, Elite, Epic, so the one given last is offered first.
    EXPECT_EQ(taken, (std::vector{ItemGrade::Epic, ItemGrade::Elite, ItemGrade::Normal}));
    // Three changes empty a list of three, so a replaced sword does not go back into the storage.
    EXPECT_TRUE(ItemData::info().l_lamp.empty());
    EXPECT_EQ(Owned(kSword).g, ItemGrade::Normal);
    // The lamp closes by itself once nothing is left to step through.
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Lamp));
    EXPECT_TRUE(IsVisible("Popup_ItemStorage/tEmpty"));
}

TEST_F(Storage, HeritageKeepsTheOldAbilitiesAndDiscardAsksBeforeLosingABetterItem) {
    Stored(ItemGrade::Normal, {ItemGrade::Epic, ItemGrade::Rare});
    OpenStorage();
    Play("tap StorageCell#1; wait 0.5");
    // None of the items that heritage costs are held yet, so it is not on offer.
    EXPECT_FALSE(IsVisible("oHeritage"));
    Play("tap btnDiscard; wait 0.5");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    Play("tap btNo; wait 0.3");
    // Answering no keeps both stored swords.
    EXPECT_EQ(ItemData::info().l_lamp.size(), 2);

    Give({Reward::GetReward(RewardType::ItemAbilityHeritage, std::int64_t{3})});
    // The lamp is closed and opened again after the reward, which lets it show the heritage
    // button. Cell 2 holds the Epic sword, because the Rare one was given after it.
    Play("tap close; wait 0.3; tap StorageCell#2; wait 0.5");
    // Three held, and one needed for each use.
    EXPECT_EQ(TextOf("tHeritage"), "3 / 1");
    const std::vector<ItemData::Item::Ability> old = Owned(kSword).l_ab;
    Play("tap oHeritage; wait 0.5");
    EXPECT_EQ(Owned(kSword).g, ItemGrade::Epic);
    // The sword is Epic by now but has as many abilities as the Normal one had, so the new item's
    // own were not taken over.
    ASSERT_EQ(Owned(kSword).l_ab.size(), old.size());
    EXPECT_EQ(Held(RewardType::ItemAbilityHeritage), 2);
}

TEST_F(Storage, DiscardingByGradeTakesThatGradeAndTheOnesBelow) {
    Stored(ItemGrade::Normal, {ItemGrade::Normal, ItemGrade::Rare, ItemGrade::Epic});
    OpenStorage();
    Play("tap oBtnDiscard; wait 0.5");
    // The picker remembers its grade; it is brought to Rare from wherever it stood.
    for (int step = 0; step < 8 && TextOf("tDiscardGrade") != ItemDisplay::GetItemGradeName(ItemGrade::Rare);
         ++step) {
        Play("tap Popup_StorageChuck/next; wait 0.1");
    }
    // The search gives up after eight steps. This check then ends the test before a wrong grade is
    // discarded.
    ASSERT_EQ(TextOf("tDiscardGrade"), ItemDisplay::GetItemGradeName(ItemGrade::Rare));
    Play("tap Popup_StorageChuck/confirm; wait 1");
    // Normal and Rare go together under the one choice, which leaves the Epic sword alone.
    ASSERT_EQ(ItemData::info().l_lamp.size(), 1);
    EXPECT_EQ(ItemData::info().l_lamp.front().g, ItemGrade::Epic);
    EXPECT_EQ(TextOf("Popup_ItemStorage/tCount"), "( 1 / 200 )");
}

// Starts each test with the popup of an Epic sword open and two cubes of either kind in hand,
// enough for one draw that is refused or kept and one more after it.
class Rerolls : public Gear {
protected:
    void SetUp() override {
        Gear::SetUp();
        Give({AnItem(kSword, ItemGrade::Epic), Reward::GetReward(RewardType::Cube_Select, std::int64_t{2}),
              Reward::GetReward(RewardType::Cube_Random, std::int64_t{2})});
        // A reroll needs abilities to replace. A fatal failure in SetUp makes the test framework
        // skip the test's body, so no test runs on a bare sword.
        ASSERT_FALSE(Owned(kSword).l_ab.empty());
        OpenGear();
        Play("tap itemTab/ItemCard#1; wait 0.5");
    }
};

TEST_F(Rerolls, ASelectCubeShowsOldAndNewAndSavesOnlyWhatIsKept) {
    const ItemData::Item before = Owned(kSword);
    Play("tap oBtnReroll_9; wait 0.5; tap btnDraw; wait 0.5");
    auto* select = Shown<Popup_AbilitySelect>(PopUpState::Popup_AbilitySelect);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->IsComparing());
    // The draw itself costs the cube: it is gone while old and new are still being compared, and
    // choosing the old ones does not bring it back.
    EXPECT_EQ(Held(RewardType::Cube_Select), 1);
    Play("tap btnPrevious; wait 0.3");
    EXPECT_FALSE(select->IsComparing());
    ASSERT_EQ(Owned(kSword).l_ab.size(), before.l_ab.size());
    // Both fields of each ability are compared in order, so a mere change of places would fail
    // too.
    for (size_t i = 0; i < before.l_ab.size(); ++i) {
        EXPECT_EQ(Owned(kSword).l_ab[i].r, before.l_ab[i].r);
        EXPECT_EQ(Owned(kSword).l_ab[i].t, before.l_ab[i].t);
    }

    Play("tap btnDraw; wait 0.5");
    // Read before the choice, because btnNew closes this popup and the texts go with it.
    const std::vector<std::string> drawn = select->node()->Find<UiAddAbility>("next")->ShownTexts();
    Play("tap btnNew; wait 0.5");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_AbilitySelect));
    EXPECT_EQ(Held(RewardType::Cube_Select), 0);
    // The item's popup shows what was kept.
    EXPECT_EQ(Shown<Popup_ItemInfo>(PopUpState::Popup_ItemInfo)
                  ->node()
                  ->Find<UiAddAbility>("abilities")
                  ->ShownTexts(),
              drawn);
}

TEST_F(Rerolls, AKeepThatIsNotSavedCanBeTriedAgainAndAppliesOnce) {
    Play("tap oBtnReroll_9; wait 0.5; tap btnDraw; wait 0.5");
    const std::vector<std::string> drawn = Shown<Popup_AbilitySelect>(PopUpState::Popup_AbilitySelect)
                                               ->node()
                                               ->Find<UiAddAbility>("next")
                                               ->ShownTexts();
    // Taken after the draw, so the cube is already paid and only the choice itself can make a
    // difference.
    const std::string before = ServerData::ToJson(ServerManager::Get());
    faults().Drop(services::FaultyTransport::kEveryCall);
    Play("tap btnNew; wait 3");
    EXPECT_EQ(ServerData::ToJson(ServerManager::Get()), before);
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_RetryExplain"));
    faults().Heal();
    // Yes sends the same choice again. The texts checked below are those of the first draw, so
    // nothing is rolled anew.
    Play("tap btYes; wait 1");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_AbilitySelect));
    auto* info = Shown<Popup_ItemInfo>(PopUpState::Popup_ItemInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->node()->Find<UiAddAbility>("abilities")->ShownTexts(), drawn);
}

TEST_F(Rerolls, ARandomCubeWarnsOnceOnADeviceThenRerollsAtOnce) {
    // The mark that the warning was seen is kept in the device's preferences, where an earlier run
    // may have left it.
    Preferences::DeleteKey("Popup_AbilityChange");
    Play("tap oBtnReroll_10; wait 0.5; tap btnDraw; wait 0.5");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    Play("tap btNo; wait 0.3");
    // A refusal costs no cube and does not count as having seen the warning, so the next draw asks
    // again.
    EXPECT_EQ(Held(RewardType::Cube_Random), 2);
    EXPECT_FALSE(Preferences::HasKey("Popup_AbilityChange"));
    Play("tap btnDraw; wait 0.5; tap btYes; wait 1");
    EXPECT_EQ(Held(RewardType::Cube_Random), 1);
    // One cube held, one needed for a draw.
    EXPECT_EQ(TextOf("Popup_AbilityChange/tCount"), "1 / 1");
    Play("tap btnDraw; wait 1");
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    EXPECT_EQ(Held(RewardType::Cube_Random), 0);
    // With no cubes left a further tap has no effect, and the count must not fall below 0.
    Play("tap btnDraw; wait 0.5");
    EXPECT_EQ(Held(RewardType::Cube_Random), 0);
}

TEST_F(Gear, PetsAndRelicsRerollThroughTheSamePopups) {
    Give({Reward::GetReward(RewardType::Pet, 1, UnitType{901}, PetGrade::Epic),
          Reward::GetReward(RewardType::Relics, 1, RelicsType::Gray, RelicsGrade::Epic,
                            RelicsData::Relics::GetRandRuneType(RelicsType::Gray), 0),
          Reward::GetReward(RewardType::Pet_Cube_Select, std::int64_t{1}),
          Reward::GetReward(RewardType::Relics_Cube_Random, std::int64_t{1})});
    // Marks the warning as already seen for relics, so that the draw below runs at once instead of
    // asking.
    Preferences::SetInt("Popup_RelicsAbilityChange", 1);
    EnterLobby();
    // A copy from before the reroll, to compare with the pet found by the same id afterwards.
    const PetData::Pet pet = PetData::info().l_p.at(0);
    auto* select = PopUpManager::Show<Popup_AbilitySelect>(PopUpState::Popup_PetAbilitySelect);
    select->SetPet(pet);
    Play("wait 0.3; tap btnDraw; wait 0.5");
    ASSERT_TRUE(select->IsComparing());
    Play("tap btnNew; wait 0.5");
    EXPECT_EQ(Held(RewardType::Pet_Cube_Select), 0);
    // The new abilities are random, so only their number can be foretold.
    EXPECT_EQ(PetData::info().GetPet(pet.id)->a.size(), pet.a.size());

    const RelicsData::Relics relics = RelicsData::info().l_r.at(0);
    auto* change = PopUpManager::Show<Popup_AbilityChange>(PopUpState::Popup_RelicsAbilityChange);
    // The popup is handed the action to run on a draw. The lambda keeps a copy of the id, so it
    // does not depend on the local relics object.
    change->SetRelics(relics, [id = relics.id] { AbilityRerolls::DrawRandomRelics(id); });
    Play("wait 0.3; tap Popup_RelicsAbilityChange/btnDraw; wait 1");
    EXPECT_EQ(Held(RewardType::Relics_Cube_Random), 0);
    // The count is drawn anew after the last cube is spent: none held, one needed.
    EXPECT_EQ(TextOf("Popup_RelicsAbilityChange/tCount"), "0 / 1");
}

}  // namespace
}  // namespace game
