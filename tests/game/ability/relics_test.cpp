/*
 * Plays the relic pages through scripted taps and checks that what the screen shows agrees with
 * the player's records. A page test adds relics and sets currency first, then opens the page, taps
 * and waits, and reads back both the visible nodes and the data behind them. The ids that
 * AddRelics returns, in the order the relics were given, tie the two sides together, while an
 * unsorted list shows the newest relic first. Expected texts, prices and bonuses mostly come from
 * the game's own helpers, so they follow the charts. One test calls OrderRelics directly and needs
 * no page.
 */
#include "ability_page.h"
#include "driver/targets.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/relics_helper.h"
#include "game/collection/relics/relics_order.h"
#include "game/collection/relics/relics_screens.h"
#include "game/collection/rerolls/ability_rerolls.h"
#include "game/collection/rerolls/ui_add_ability.h"
#include "game/display/relics_display.h"
#include "game/display/stat_display.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/lobby/battle_input.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {
namespace {

using enum RelicsGrade;
constexpr RelicsType kGray = RelicsType::Gray;
constexpr RelicsType kCurse = RelicsType::Curse;

// Hands out the live inventory by reference, so equipping or choosing a preset through it changes
// the same record that the page shows and the battle input is made from.
Inventory& Loadout() {
    return LocalSaving::GetInventory();
}

// The relics of the cards shown, in list order.
std::vector<std::int64_t> ShownIds() {
    // The ids are read from the card elements and not from the inventory, so a filter or sort that
    // failed to reach the screen would show up here.
    std::vector<std::int64_t> ids;
    for (const Node* card : driver::FindVisible("relic")) {
        ids.push_back(card->Get<UiRelicsElement>()->GetRelics().id);
    }
    return ids;
}

// Kind is either a relic type or a rune, since both can form a set. The text is the set's name, "
// : " and the explanation of its stat with the value for that many worn pieces, so SetText(kGray,
// 3) uses value.For(3).
template <class Kind>
std::string SetText(Kind kind, int worn) {
    const RelicsHelper::SetValue value = RelicsHelper::GetSetValue(kind);
    return RelicsDisplay::GetNameOrigin(kind) + " : " +
           StatDisplay::GetStatExplain(value.stat, value.For(worn));
}

// Three worn relics form two sets: Gray is worn three times and rune 1 twice, while rune 2 is worn
// once and gives nothing. The fourth relic raises Gray to four pieces and adds rune 3, again only
// once.
TEST_F(AbilityPage, WornRelicsGiveTheirSetBonusesTypesFirstAndAllFourTheSecondList) {
    const std::vector<std::int64_t> ids = AddRelics({{kGray, RuneType{1}, Elite, 0},
                                                     {kGray, RuneType{1}, Elite, 1},
                                                     {kGray, RuneType{2}, Elite, 2},
                                                     {kGray, RuneType{3}, Elite, 3}});
    // The slot index equals the piece number each relic was made with, here 0 to 2. The fourth
    // relic stays unworn until later.
    for (int piece = 0; piece < 3; ++piece) {
        Loadout().EquipRelics(ids[piece], piece);
    }
    OpenRelics();
    // Asserted and not just expected, because setSprite below indexes into this list.
    ASSERT_EQ(driver::FindVisible("sets/set").size(), 2u);
    EXPECT_EQ(TextOf("set#1"), SetText(kGray, 3));
    EXPECT_EQ(TextOf("set#2"), SetText(RuneType{1}, 2));
    // Looks the sprite up anew on each call, so the same lambda can be used before and after the
    // fourth piece is worn.
    const auto setSprite = [](int nth) {
        return driver::FindVisible("sets/set").at(nth)->Find<Image>("image")->sprite().name();
    };
    EXPECT_EQ(setSprite(0), RelicsDisplay::GetRelicsSetSprite(kGray, false));

    // Equipped behind the open page's back. The page has to notice the change by itself during the
    // wait.
    Loadout().EquipRelics(ids[3], 3);
    Play("wait 0.3");
    EXPECT_EQ(TextOf("set#1"), SetText(kGray, 4));
    EXPECT_EQ(setSprite(0), RelicsDisplay::GetRelicsSetSprite(kGray, true));
    Play("tap set; wait 0.3");
    EXPECT_EQ(TextOf("Popup_RelicsSetInfo/content/text"), SetText(kGray, 4));
    // What is worn counts in battle, set bonus and all.
    const OutGameData loadout = MakeBattleInput(kFirstStage, 0, ServerManager::GetServerTime());
    EXPECT_EQ(loadout.l_relics.size(), 4u);
    const RelicsHelper::SetValue set = RelicsHelper::GetSetValue(kGray);
    // At least the four-piece value and not exactly it, because other parts of the loadout may add
    // to the same stat.
    EXPECT_GE(StatManager::GetStat(loadout).GetStat(set.stat), set.four.at(0));
}

// The three relics are chosen so that the two filters give different pairs: Curse keeps the second
// and third, rune 2 keeps the first and third. The Gray relic in the last result also proves that
// the second filter replaces the first, as both together would leave only the third.
TEST_F(AbilityPage, AFilterOnARuneKeepsThatRuneInEveryListAndNotTheTypeOfTheSameNumber) {
    const std::vector<std::int64_t> ids = AddRelics({{kGray, RuneType{2}, Normal, 0},
                                                     {kCurse, RuneType{1}, Normal, 1},
                                                     {kCurse, RuneType{2}, Normal, 3}});
    OpenRelics();
    EXPECT_EQ(ShownIds().size(), 3u);
    // The option is tapped by its displayed name, so its place in the dropdown does not matter.
    // The wait before it lets the dropdown open.
    Play(fmt::format("tap dropdown; wait 0.5; tap \"text:{}\"; wait 0.3",
                     RelicsDisplay::GetNameOrigin(kCurse)));
    EXPECT_THAT(ShownIds(), testing::UnorderedElementsAre(ids[1], ids[2]));
    Play(fmt::format("tap dropdown; wait 0.5; tap \"text:{}\"; wait 0.3",
                     RelicsDisplay::GetNameOrigin(RuneType{2})));
    EXPECT_THAT(ShownIds(), testing::UnorderedElementsAre(ids[0], ids[2]));
}

// Relics 3 and 5 are alike in type, grade and level, so they also show that equals stay in the
// order they came in.
TEST(RelicsOrder, GradeOrLevelFirstThenTypeThenTheOther) {
    // Sets just the fields this test varies, and the id to recognise the relic by. The rest keep
    // their defaults.
    const auto relic = [](std::int64_t id, RelicsType t, RelicsGrade g, int l) {
        RelicsData::Relics relics;
        relics.id = id;
        relics.t = t;
        relics.g = g;
        relics.l = l;
        return relics;
    };
    // Newest first, as the record keeps them.
    const std::vector<RelicsData::Relics> owned{relic(1, kCurse, Rare, 5), relic(2, kGray, Epic, 0),
                                                relic(3, kGray, Rare, 7), relic(4, kCurse, Rare, 7),
                                                relic(5, kGray, Rare, 7)};
    const auto ids = [&](RelicsInventorySort order) {
        std::vector<std::int64_t> result;
        for (const RelicsData::Relics& relics : OrderRelics(owned, order)) {
            result.push_back(relics.id);
        }
        return result;
    };
    EXPECT_THAT(ids(RelicsInventorySort::Nothing), testing::ElementsAre(1, 2, 3, 4, 5));
    // The Epic relic 2 leads. Among the Rare ones Gray comes before Curse, giving 3 and 5, and of
    // the two Curse relics 4 at level 7 comes before 1 at level 5.
    EXPECT_THAT(ids(RelicsInventorySort::ByGradeHigh), testing::ElementsAre(2, 3, 5, 4, 1));
    // Level 7 comes first with Gray 3 and 5 before Curse 4, then 1 at level 5. Relic 2 is last at
    // level 0 although its grade is the highest.
    EXPECT_THAT(ids(RelicsInventorySort::ByLevel), testing::ElementsAre(3, 5, 4, 1, 2));
}

// One tap sorts by grade and two more return to no sorting. The grades are added as Epic, Rare,
// Mystery so that the sorted order differs from the newest-first order and from its reverse.
TEST_F(AbilityPage, TheSortButtonCyclesTheOrderOfTheLists) {
    const std::vector<std::int64_t> ids = AddRelics(
        {{kGray, RuneType{1}, Epic, 0}, {kGray, RuneType{1}, Rare, 0}, {kGray, RuneType{1}, Mystery, 0}});
    OpenRelics();
    // The newest first.
    EXPECT_THAT(ShownIds(), testing::ElementsAre(ids[2], ids[1], ids[0]));
    Play("tap oBtnSort; wait 0.3");
    EXPECT_EQ(Loadout().relicsSort, RelicsInventorySort::ByGradeHigh);
    // Mystery ranks between Epic and Rare.
    EXPECT_THAT(ShownIds(), testing::ElementsAre(ids[0], ids[2], ids[1]));
    Play("tap oBtnSort; wait 0.3; tap oBtnSort; wait 0.3");
    EXPECT_EQ(Loadout().relicsSort, RelicsInventorySort::Nothing);
}

// The mark must go in two places at once: on the card still visible behind the popup, and in the
// saved record of new relics.
TEST_F(AbilityPage, ARelicOpensFromItsCardAndLosesItsNewMark) {
    const std::int64_t id = AddRelics({{kGray, RuneType{1}, Elite, 1}}).front();
    OpenRelics();
    // Without a mark to begin with, the checks after the tap would pass for no reason.
    ASSERT_TRUE(IsVisible("relic/oNew"));
    Play("tap relic/reward; wait 0.5");
    EXPECT_TRUE(IsVisible("Popup_RelicsInfo"));
    EXPECT_FALSE(IsVisible("relic/oNew"));
    EXPECT_FALSE(LocalSaving::GetBrandNew().IsRelicsNew(id));
}

// Both relics are of piece 1, so they compete for the same slot, which is index 1 in the preset
// and slotB on the page.
TEST_F(AbilityPage, AWornRelicIsReplacedByAnotherOfItsPieceAndItsSlotEmptiesWhenItIsSold) {
    const std::vector<std::int64_t> ids =
        AddRelics({{kGray, RuneType{1}, Elite, 1}, {kCurse, RuneType{2}, Elite, 1}});
    OpenRelics();
    // The newest card, the Curse relic, comes first.
    Play("tap relic/reward; wait 0.3; tap oBtnEquip; wait 0.3");
    EXPECT_EQ(Loadout().GetPreset().l_relics[1], ids[1]);
    // Cards are counted from one, so relic#2 is the older Gray relic, ids[0]. Equipping it needs
    // no unequipping of the Curse relic first.
    Play("tap relic#2/reward; wait 0.3; tap oBtnEquip; wait 0.3");
    EXPECT_EQ(Loadout().GetPreset().l_relics[1], ids[0]);
    EXPECT_TRUE(driver().Find("slotB/icon")->Get<Image>()->IsEnabled());

    // Selling an Elite relic asks nothing, and the slot that wore it has nothing left to open.
    Play("tap slotB; wait 0.3; tap Popup_RelicsInfo/sell; wait 0.5");
    EXPECT_FALSE(RelicsData::info().IsRelics(ids[0]));
    Play("key Escape; wait 0.3");
    // The sale has to reach the slot too: a preset that still held the sold id would keep the icon
    // enabled.
    EXPECT_FALSE(driver().Find("slotB/icon")->Get<Image>()->IsEnabled());
    EXPECT_FALSE(driver().Find("slotB")->Get<Button>()->IsInteractable());
}

// Follows one Legendary relic through three answers to the sell button: a toast while it is
// locked, a question once it is unlocked, and the sale after the question is confirmed.
TEST_F(AbilityPage, ALockedRelicIsNotSoldAndAPreciousOneAsksFirst) {
    const std::vector<std::int64_t> ids = AddRelics({{kGray, RuneType{1}, Legendary, 0}});
    // Starting from no gold makes the amount held at the end equal to the sale price.
    SetHeld(RewardType::Gold, 0);
    OpenRelics();
    Play("tap relic/reward; wait 0.3; tap Popup_RelicsInfo/lock; wait 0.3");
    EXPECT_TRUE(LocalSaving::GetBrandNew().IsRelicsLock(ids[0]));
    Play("tap Popup_RelicsInfo/sell; wait 0.3");
    EXPECT_EQ(Toast(), Lan::Get("Str_Warning_Lock"));
    // The lock button is a toggle, so the second tap unlocks the relic and the sale gets as far as
    // the warning.
    Play("tap Popup_RelicsInfo/lock; wait 0.3; tap Popup_RelicsInfo/sell; wait 0.3");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Str_SellWarning"));
    Play("tap btYes; wait 0.5");
    EXPECT_FALSE(RelicsData::info().IsRelics(ids[0]));
    EXPECT_EQ(Held(RewardType::Gold), RelicsHelper::GetSellGold(Legendary, 0));
}

// The covers tell how many levels are left, not whether the gold is enough. A single upgrade stays
// uncovered while one gold is missing, and the tap itself is what reports it.
TEST_F(AbilityPage, UpgradesAreCoveredPastTheGradesMaximumAndPaidInGold) {
    const std::int64_t id = AddRelics({{kGray, RuneType{1}, Normal, 0}}).front();
    const int max = RelicsHelper::GetUpgradeMax(Normal);
    // Two levels below the maximum leaves room for a single upgrade but not for the larger one.
    Change([&] { RelicsData::info().GetRelics(id)->SetLv(max - 2); });
    const int price = RelicsHelper::GetUpgradeGold(Normal, max - 2, max - 1);
    // One short of the price, the closest amount that must still be refused.
    SetHeld(RewardType::Gold, price - 1);
    OpenRelics();
    Play("tap relic/reward; wait 0.3");
    EXPECT_FALSE(IsVisible("oUpgrade_x1_lock"));
    EXPECT_TRUE(IsVisible("oUpgrade_xn_lock"));
    Play("tap upgrade1; wait 0.3");
    EXPECT_EQ(Toast(), Lan::Get("NoGold"));
    SetHeld(RewardType::Gold, price);
    // There is now gold for one level, yet the covered button must neither raise the level nor
    // take anything. The exact price is still there for the next tap.
    Play("tap upgrade3; wait 0.3");
    EXPECT_EQ(RelicsData::info().GetRelics(id)->l, max - 2);
    Play("tap upgrade1; wait 0.5");
    EXPECT_EQ(RelicsData::info().GetRelics(id)->l, max - 1);
    EXPECT_EQ(Held(RewardType::Gold), 0);
    // The details move on to the price of the next level, from max - 1 to max.
    EXPECT_EQ(TextOf("Popup_RelicsInfo/tUpgrade_1_Gold"),
              fmt::format("-{}", RelicsHelper::GetUpgradeGold(Normal, max - 1, max)));
}

// Each relic stands for one case: the first is locked, the second is worn in another preset, the
// third has nothing to protect it, and the fourth is Rare, which the popup does not sell when it
// is confirmed without touching its choices.
TEST_F(AbilityPage, SellingInBulkSparesLockedRelicsAndThoseOfAnyPreset) {
    const std::vector<std::int64_t> ids = AddRelics({{kGray, RuneType{1}, Normal, 0},
                                                     {kGray, RuneType{1}, Normal, 1},
                                                     {kGray, RuneType{1}, Normal, 2},
                                                     {kGray, RuneType{1}, Rare, 3}});
    LocalSaving::GetBrandNew().ChangeRelicsLock(ids[0]);
    // Worn in a preset that is not the chosen one.
    Loadout().SetPreset(1);
    // EquipRelics writes to the chosen preset, which is why the preset is switched around this
    // call.
    Loadout().EquipRelics(ids[1], 1);
    // Back on the first preset, nothing is worn in the current one, so the second relic can
    // survive only if the sale looks through the other presets.
    Loadout().SetPreset(0);
    OpenRelics();
    Play("tap discard; wait 0.3; tap Popup_StorageChuck/confirm; wait 0.5");
    EXPECT_TRUE(RelicsData::info().IsRelics(ids[0]));
    EXPECT_TRUE(RelicsData::info().IsRelics(ids[1]));
    EXPECT_FALSE(RelicsData::info().IsRelics(ids[2]));
    EXPECT_TRUE(RelicsData::info().IsRelics(ids[3]));
    EXPECT_TRUE(IsVisible("Popup_AcquiredItem"));
}

// The presets are numbered from one on the buttons and from zero in the record, so preset2 leads
// to index 1. That preset wears nothing, so both the card's mark and the slot's icon go away.
TEST_F(AbilityPage, PresetsWearTheirOwnRelicsAndLeavingThePageClearsTheNewMarks) {
    const std::int64_t id = AddRelics({{kGray, RuneType{1}, Normal, 2}}).front();
    Loadout().EquipRelics(id, 2);
    OpenRelics();
    EXPECT_TRUE(IsVisible("relic/oEquip"));
    Play("tap preset2; wait 0.3");
    EXPECT_EQ(Loadout().p_idx, 1);
    EXPECT_FALSE(IsVisible("relic/oEquip"));
    EXPECT_FALSE(driver().Find("slotC/icon")->Get<Image>()->IsEnabled());
    // The card was never opened and the page not yet left, so the relic still counts as new. This
    // makes the check after leaving meaningful.
    EXPECT_FALSE(LocalSaving::GetBrandNew().l_newRelics.empty());
    Play("tap btnGame; wait 0.5");
    EXPECT_TRUE(LocalSaving::GetBrandNew().l_newRelics.empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The reroll buttons show only for cubes that are held. With one random cube, oBtnReroll_10 is
// there and oBtnReroll_9, which opens the select cube's screen in the next test, is not.
TEST_F(AbilityPage, TheRandomCubeRerollsARelicOnceTheWarningIsPassedAndTheDetailsFollow) {
    const std::int64_t id = AddRelics({{kGray, RuneType{1}, Epic, 0}}).front();
    SetHeld(RewardType::Relics_Cube_Random, 1);
    OpenRelics();
    Play("tap relic/reward; wait 0.3");
    EXPECT_FALSE(IsVisible("oBtnReroll_9"));
    Play("tap oBtnReroll_10; wait 0.3");
    ASSERT_TRUE(IsVisible("Popup_RelicsAbilityChange"));
    // Drawing only asks. The cube is spent and the abilities are written after the warning is
    // accepted.
    Play("tap Popup_RelicsAbilityChange/btnDraw; wait 0.3");
    EXPECT_EQ(TextOf("Popup_Common/tMessage"), Lan::Get("Warning_Reset"));
    Play("tap btYes; wait 0.5");
    EXPECT_EQ(Held(RewardType::Relics_Cube_Random), 0);
    EXPECT_EQ(RelicsData::info().GetRelics(id)->l_ab.size(), 3u);
    // Back in the details, there is no cube left to reroll with.
    Play("tap Popup_RelicsAbilityChange/close; wait 0.3");
    EXPECT_TRUE(IsVisible("Popup_RelicsInfo"));
    EXPECT_FALSE(IsVisible("oBtnReroll_10"));
}

// Two cubes allow two draws: the first result is refused and the second kept. A second Epic relic
// is there to show that the reroll does not spill over to another one.
TEST_F(AbilityPage, TheSelectCubeRerollsTheRelicItWasOpenedForAndKeepsOnlyTheNewAbilitiesChosen) {
    const std::vector<std::int64_t> ids =
        AddRelics({{kGray, RuneType{1}, Epic, 0}, {kCurse, RuneType{1}, Epic, 0}});
    const std::int64_t id = ids.back();
    // A copy and not a reference, so it still holds the abilities from before the rerolls when
    // they are compared at the end.
    const RelicsData::Relics other = *RelicsData::info().GetRelics(ids.front());
    SetHeld(RewardType::Relics_Cube_Select, 2);
    OpenRelics();
    const std::vector<std::int64_t> shown = ShownIds();
    // The card is looked up in the list instead of assuming its place. With the relic at index 0
    // the tap goes to relic#1, since cards are counted from one.
    const auto at = std::find(shown.begin(), shown.end(), id);
    ASSERT_NE(at, shown.end());
    Play(fmt::format("tap relic#{}/reward; wait 0.3", at - shown.begin() + 1));
    Play("tap oBtnReroll_9; wait 0.3");
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_RelicsAbilitySelect));
    // This pointer is used again after the popup has closed and been shown a second time, so the
    // test relies on the popup keeping its node.
    auto* select =
        PopUpManager::GetPopup(PopUpState::Popup_RelicsAbilitySelect)->node()->Get<Popup_AbilitySelect>();
    const auto texts = [select](const char* block) {
        return select->node()->Find<UiAddAbility>(block)->ShownTexts();
    };
    const std::vector<std::string> before = texts("prev");
    // Leaving the new ones keeps the old, and the cube is spent all the same.
    Play("tap btnDraw; wait 0.5; tap btnPrevious; wait 0.3");
    // The draw is what costs a cube, not the choice after it: two cubes become one here and none
    // after the second draw.
    EXPECT_EQ(Held(RewardType::Relics_Cube_Select), 1);
    EXPECT_EQ(texts("prev"), before);
    Play("tap btnDraw; wait 0.5");
    const std::vector<std::string> drawn = texts("next");
    Play("tap btnNew; wait 0.5");
    EXPECT_EQ(Held(RewardType::Relics_Cube_Select), 0);
    EXPECT_FALSE(IsVisible("Popup_RelicsAbilitySelect"));
    // Only that relic changed: seen again, the select screen starts from what was kept.
    PopUpManager::Show<Popup_AbilitySelect>(PopUpState::Popup_RelicsAbilitySelect)
        ->SetRelics(*RelicsData::info().GetRelics(id));
    // Gives the popup time to draw the relic it was just handed.
    Play("wait 0.3");
    EXPECT_EQ(texts("prev"), drawn);
    const RelicsData::Relics& untouched = *RelicsData::info().GetRelics(other.id);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(untouched.l_ab.size(), other.l_ab.size());
    for (size_t i = 0; i < other.l_ab.size(); ++i) {
        EXPECT_EQ(untouched.l_ab[i].t, other.l_ab[i].t);
        EXPECT_EQ(untouched.l_ab[i].i, other.l_ab[i].i);
        EXPECT_EQ(untouched.l_ab[i].l, other.l_ab[i].l);
    }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// With storage writes failing, neither request may leave half its work behind: no level without
// payment, no gold without the relic gone.
TEST_F(AbilityPage, AnUpgradeOrSaleWhoseSaveFailsLeavesTheRelicAndTheGoldAsTheyWere) {
    const std::int64_t id = AddRelics({{kGray, RuneType{1}, Normal, 0}}).front();
    SetHeld(RewardType::Gold, 1000);
    OpenRelics();
    Play("tap relic/reward; wait 0.3");
    // The fault starts only now, so the relic, the gold and the open popup are all set up with
    // working storage.
    faults().Drop("storage.write");
    for (const char* button : {"upgrade1", "Popup_RelicsInfo/sell"}) {
        SCOPED_TRACE(button);
        Play(fmt::format("tap {}", button));
        // The error appears only once the request gives up, so the wait is a long one.
        WaitUntil([this] { return Toast() == Lan::Get("Network_Error"); }, 60);
        EXPECT_TRUE(IsVisible("Popup_RelicsInfo"));
        // Lets the first toast fade. Otherwise the second button's check could be met by the
        // message of the first.
        Play("wait 3");
    }
    faults().Heal();
    ASSERT_TRUE(RelicsData::info().IsRelics(id));
    EXPECT_EQ(RelicsData::info().GetRelics(id)->l, 0);
    EXPECT_EQ(Held(RewardType::Gold), 1000);
    // Tried again, the upgrade is paid once.
    Play("tap upgrade1; wait 0.5");
    EXPECT_EQ(RelicsData::info().GetRelics(id)->l, 1);
    // Only one price is missing from the 1000, so the failed attempt was not charged later on.
    EXPECT_EQ(Held(RewardType::Gold), 1000 - RelicsHelper::GetUpgradeGold(Normal, 0, 1));
}

}  // namespace
}  // namespace game
