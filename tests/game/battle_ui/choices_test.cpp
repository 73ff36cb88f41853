/*
 * Plays through the choices a battle puts before the player: buff offers, the tower choice, a
 * boss's bargain and the card details. A test opens a popup directly or by a battle event, taps
 * through it with scripted input, then reads the visible texts and the managers' state. For buffs,
 * the sequence number tells how many have been taken so far, and whether the popup is still open
 * tells if more are owed.
 */
#include "battle_ui_test.h"
#include "engine/text/text_layout.h"
#include "game/battle_ui/popups/popup_buff_select.h"
#include "game/battle_ui/popups/popup_card_info.h"
#include "game/battle_ui/popups/popup_card_select.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/tower_display.h"
#include "game/foundation/lan.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class Choices : public BattleUiTest {
protected:
    // An absent offer leaves the draw to the popup, while a given one names the buffs, so an empty
    // offer is not the same as none. The popup comes back so that a test can set its title or skip
    // button.
    static Popup_BuffSelect* Offer(int picks, std::optional<Popup_BuffSelect::Offer> buffs = std::nullopt) {
        auto* popup = PopUpManager::Show<Popup_BuffSelect>();
        popup->AddBuff(picks, std::move(buffs));
        return popup;
    }

    void Pick() { Play("wait 0.7; tap buffCard; wait 0.5"); }
    static bool IsChoosing() { return IsOpen(PopUpState::Popup_BuffSelect); }

    std::vector<std::string> Traps() const {
        std::vector<std::string> traps;
        // Numbers start at 1, and the texts keep the order in which the nodes are found.
        for (int i = 1; i <= CountOf("tGoblinNerf"); ++i) {
            traps.push_back(TextOf(fmt::format("tGoblinNerf#{}", i)));
        }
        return traps;
    }
};

TEST_F(Choices, OwedPicksAreDealtInARowWhileTheBattleWaits) {
    StartBattle();
    Offer(3);
    // Escape must not dismiss picks that are owed: the loop below still expects all three.
    Play("key Escape");
    for (int taken = 0; taken < 3; ++taken) {
        // Before the picks the sequence reads 0, 1 and 2. A fresh row of three cards lies open
        // each time, with the clock still stopped.
        EXPECT_EQ(BuffManager::GetSequence(), taken);
        EXPECT_EQ(CountOf("buffCard"), 3);
        EXPECT_EQ(Time::scale(), 0);
        Pick();
    }
    EXPECT_FALSE(IsChoosing());
    EXPECT_EQ(Time::scale(), 1);
    // An offer with no buffs leaves nothing to choose, so it must not open and stop the battle.
    Offer(1, Popup_BuffSelect::Offer{});
    EXPECT_FALSE(IsChoosing());
}

TEST_F(Choices, ASecondGrantWaitsBehindTheOpenOfferWithItsOwnCaptions) {
    StartBattle();
    // With a single buff on offer, the result of the tap is certain.
    Offer(1, {{{BuffType::HeroAttPerUp}}});
    Popup_BuffSelect* popup = Offer(1, {{{BuffType::HeroHpPerUp}}});
    // Set while the first offer is still on show, these belong to the waiting one. The first keeps
    // the default title and has no skip button.
    popup->SetTitle("Second");
    popup->ShowSkip(true);
    EXPECT_EQ(TextOf("tTitle"), Lan::Get("Str_SelectBuff"));
    EXPECT_FALSE(IsVisible("oSkip"));
    Pick();
    EXPECT_EQ(TextOf("tTitle"), "Second");
    EXPECT_TRUE(IsVisible("oSkip"));
    Pick();
    EXPECT_TRUE(BuffManager::IsBuff(BuffType::HeroAttPerUp) && BuffManager::IsBuff(BuffType::HeroHpPerUp));

    // This buff was taken once above, so its card shows a count of 1. The detail list has two
    // rows, one for each different buff held.
    Offer(1, {{{BuffType::HeroHpPerUp}}});
    EXPECT_EQ(TextOf("buffCard/tCount"), Lan::Format("Str_SelectCount", 1));
    Play("wait-for showBuff; tap showBuff");
    EXPECT_EQ(CountOf("Popup_BuffDetail/row"), 2);
}

TEST_F(Choices, SkippedPicksAreKeptForTheBattleButNotForTheNext) {
    StartBattle();
    Offer(2)->ShowSkip(true);
    Play("wait-for oSkip; tap oSkip");
    Offer(1);
    Pick();
    // One pick would have settled an offer of one. The popup stays open because the skipped picks
    // are still owed.
    EXPECT_TRUE(IsChoosing());

    // Leaves picks owed when the battle is lost. In the next battle, one pick must be enough to
    // close an offer of one.
    Offer(3);
    End(EndResult::Defeat);
    StartBattle();
    Offer(1);
    Pick();
    EXPECT_FALSE(IsChoosing());
}

TEST_F(Choices, ThreeRerollsABattleEachPaidByAnAd) {
    StartBattle();
    Offer(1);
    Wait(0.7f);
    // An ad closed early must not use up a reroll, so the loop still starts at [3/3].
    TapForAd("oReroll", false);
    for (int left = 3; left > 0; --left) {
        Wait(0.7f);
        EXPECT_EQ(TextOf("tRerollCnt"), fmt::format("[{}/3]", left));
        TapForAd("oReroll", true);
        // A reroll can be used once per offer. The button comes back with the next offer as long
        // as any are left.
        EXPECT_FALSE(IsVisible("oReroll"));
        Pick();
        ASSERT_FALSE(IsChoosing());
        Offer(1);
    }
    EXPECT_FALSE(IsVisible("oReroll"));
}

TEST_F(Choices, AutoPlayPicksAfterFiveSecondsUnlessItIsTickedOff) {
    SetAuto();
    StartBattle();
    Offer(1);
    // Seven seconds pass in all, more than auto play needs, but the box was unticked after the
    // first.
    Play("wait 1; tap oAutoImage/auto; wait 6");
    EXPECT_TRUE(IsChoosing());
    // Nor does the countdown run behind an ad.
    Play("tap oAutoImage/auto");
    TapForAd("oReroll", true);
    // Even with the ad helper's own two waits of 0.2 this makes 4.9 seconds, just short of five.
    // The next second goes past the limit.
    Wait(4.5f);
    EXPECT_EQ(BuffManager::GetSequence(), 0);
    Wait(1);
    EXPECT_EQ(BuffManager::GetSequence(), 1);
    EXPECT_FALSE(IsChoosing());
}

TEST_F(Choices, CursesLayTrapsThatGoWithThePick) {
    StartBattle();
    InGameShop::AddShopCard(ShopGoodsType::Nerf_24);
    Offer(2);
    EXPECT_THAT(Traps(), UnorderedElementsAre("-2", "-3"));
    // Takes the curse, the sole card in the hand, away again, so the next deal is shaped by the
    // four added below.
    EventManager::Invoke_Event<UEventType::ModifyShopCard>(hand().at(0), false);
    for (int i = 0; i < 4; ++i) {
        InGameShop::AddShopCard(ShopGoodsType::Nerf_26);
    }
    Pick();
    // Read after a pick, because the changed curses show in the newly dealt row: here a trap on
    // each of the three cards.
    EXPECT_THAT(Traps(), ElementsAre("-3", "-3", "-3"));

    std::vector<int> paid;
    EventManager::Add_Event<UEventType::OnClickBuff>(
        &driver(), [&](const Buff_Select&, int, int goblin, int attack, int speed) {
            paid = {goblin, attack, speed};
        });
    Pick();
    // The card reads -3, but the event carries the amount as a positive 3, in the speed place.
    EXPECT_THAT(paid, ElementsAre(0, 0, 3));
}

TEST_F(Choices, TheFourthCardShowsItsBuffsBeforeGivingThem) {
    loadout._hero = HeroData::Hero(UnitType::Hero_6, 1);
    StartBattle();
    Offer(1);
    Play("wait 0.7; tap fourthCard; wait 1.5");
    // The number of buffs is taken from the screen rather than fixed. At this moment they are
    // shown but not yet given; 0.6 seconds later that many must have been granted.
    const int hidden = CountOf("oSelected/line");
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(BuffManager::GetSequence(), 0);
    Wait(0.6f);
    EXPECT_EQ(BuffManager::GetSequence(), hidden);
    // As the line of a tower's buff does.
    EXPECT_NO_THROW(TextLayout(R"(<sprite name="602">)", TextStyle{}));
}

TEST_F(Choices, TheCardChoiceAnswersWithTheTappedTower) {
    StartBattle();
    std::vector<UnitType> chosen;
    const auto offer = [&](const std::vector<UnitType>& towers) {
        PopUpManager::Show<Popup_CardSelect>()->SetBuff(towers, &driver(),
                                                        [&](UnitType tower) { chosen.push_back(tower); });
    };
    offer({});
    EXPECT_FALSE(IsOpen(PopUpState::Popup_CardSelect));
    offer({UnitType::Tower_1, UnitType::Tower_4});
    Play("wait 0.6; tap towerCard#2; wait-gone Popup_CardSelect");
    SetAuto();
    // With one tower on offer, auto play can only answer with that one.
    offer({UnitType::Tower_5});
    Play("wait-gone Popup_CardSelect 6");
    EXPECT_THAT(chosen, ElementsAre(UnitType::Tower_4, UnitType::Tower_5));
}

TEST_F(Choices, ABossPaysThreeCardsForOneHandicapOrNothing) {
    // A boss worth no experience cannot raise a level, whose buff choice would get in the way of
    // the bargain.
    SetCell(Chart::Chart_Mon, UnitType::Boss_SlimeKing, "Exp", "0");
    StartBattle();
    // Which handicap comes is not fixed, so the four stats are added up and the test looks at the
    // change in the sum.
    const auto handicaps = [] {
        return StatManager::GetStat(StatType::MonHpUp) + StatManager::GetStat(StatType::MonSpeedUp) +
               StatManager::GetStat(StatType::ExpGainDown) + StatManager::GetStat(StatType::BossHpUp);
    };
    const float before = handicaps();
    Kill(Summon({0, 4}, UnitType::Boss_SlimeKing));
    Play("wait-for reject; tap reject");
    EXPECT_TRUE(hand().empty());
    EXPECT_EQ(handicaps(), before);

    Kill(Summon({0, 4}, UnitType::Boss_SlimeKing));
    Play("wait-for accept; tap accept");
    // The three cards may be towers or actions in any mix, so both counts are added.
    EXPECT_EQ(
        InGameShop::GetCardCount(ShopGoodsType::Tower) + InGameShop::GetCardCount(ShopGoodsSort::Action), 3);
    EXPECT_THAT(handicaps() - before, testing::AnyOf(5, 10, 20));
}

TEST_F(Choices, DetailsShowACardsNumbersAndATowersLiveOnes) {
    StartBattle();
    InGameShop::AddTowerCard(UnitType::Tower_2, 1);
    InGameShop::AddShopCard(ShopGoodsType::Nerf_12);
    Play("wait-for card; tap card");
    // Levels are stored from zero: a card added at level 1 is shown as Lv 2.
    EXPECT_EQ(TextOf("Popup_CardInfo/title"), TowerDisplay::GetTowerName(UnitType::Tower_2) + " Lv 2");
    EXPECT_FALSE(IsVisible("tKill"));
    // Kept to compare with the same tower once it stands on the field at the same level.
    const std::string attack = TextOf("tTower_Att");
    Play("tap close; tap card#2");
    EXPECT_FALSE(IsVisible("oTowerStat"));
    EXPECT_THAT(driver().Find("tCardExplain")->Get<Widget>()->VisibleText(),
                HasSubstr("\n<color=#FF2000FF>"));

    // The kill is added before the details are opened, so the count must come from the tower
    // itself. A card has no kill line.
    Build(UnitType::Tower_2, {2, 2}, 1)->AddKillCnt();
    Play("tap close; wait 0.1; tap world:2,2");
    EXPECT_EQ(TextOf("tTower_Att"), attack);
    EXPECT_EQ(TextOf("tKill"), Lan::Format("Str_Kill", 1));
    EXPECT_FALSE(IsVisible("oBuff"));

    for (const UnitType type : TowerHelper::GetAllTowers()) {
        PopUpManager::Show<Popup_CardInfo>()->SetUi({.etc = static_cast<int>(type)});
        Step(2);
    }
    // Showing the details of each tower type must not leave extra towers on the field.
    EXPECT_EQ(TowerManager::GetTowerCnt(), 1);
}

}  // namespace
}  // namespace game
