/*
 * Checks the cards a player holds and the auto chess shop that sells them. Cards are added through
 * InGameShop, then tapped, held or dragged by scripted input, and the outcome is read from the
 * list, the screen and the tower count. Turning the list into short strings lets order, level and
 * stacking be compared in one go. The shop tests have a fixture of their own, which opens that map
 * and can fix the price and the coins.
 */
#include "battle_ui_test.h"
#include "driver/targets.h"
#include "engine/platform/screen.h"
#include "game/battle/maps/map_auto_chess.h"
#include "game/battle_ui/auto_chess/in_game_shop_auto_chess.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/towers/types/tower_17.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Hand = BattleUiTest;
using Goods = ShopGoodsType;

// Each entry as "kind etc lv xcount".
std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (const InGameShop::Card& card : InGameShop::GetList()) {
        // The level is stored from zero: "Tower 605 2 x1" is one card of Tower_5 that the player
        // sees as Lv 3.
        entries.push_back(
            fmt::format("{} {} {} x{}", EnumName(card->type), card->etc, card->lv, card->count));
    }
    return entries;
}

TEST_F(Hand, LikeCardsStackAndTheHandKeepsItsOrder) {
    StartBattle();
    InGameShop::AddShopCard(Goods::Nerf_24);
    InGameShop::AddShopCard(Goods::Bomb);
    InGameShop::AddShopCard(Goods::Nerf_16);
    // Two of these stay separate entries, whereas Tower_5 cards stack when their levels match:
    // levels 0, 2 and 0 become x2 and x1.
    InGameShop::AddTowerCard(UnitType::Tower_17);
    InGameShop::AddTowerCard(UnitType::Tower_17);
    InGameShop::AddTowerCard(UnitType::Tower_5);
    InGameShop::AddTowerCard(UnitType::Tower_5, 2);
    InGameShop::AddTowerCard(UnitType::Tower_5);
    InGameShop::AddShopCard(Goods::Nerf_24);
    // The order does not follow the order of adding: towers lead, sorted by number and level, and
    // the other kinds follow.
    EXPECT_THAT(Entries(), ElementsAre("Tower 605 0 x2", "Tower 605 2 x1", "Tower 617 0 x1", "Tower 617 0 x1",
                                       "Nerf_16 0 0 x1", "Bomb 0 0 x1", "Nerf_24 0 0 x2"));
    Play("wait-for card");
    EXPECT_EQ(TextOf("card#1"), "2");
    EXPECT_EQ(TextOf("card#2"), "Lv 3");

    // Nerf_24 cannot be got rid of.
    InGameShop::RemoveCurseCard();
    // The first call takes Nerf_16. The second finds just the two Nerf_24 and must leave them, so
    // six of the seven entries remain on screen.
    InGameShop::RemoveCurseCard();
    EXPECT_EQ(InGameShop::GetCardCount(Goods::Nerf_16), 0);
    EXPECT_EQ(InGameShop::GetCardCount(Goods::Nerf_24), 2);
    EXPECT_EQ(CountOf("card"), 6);
}

TEST_F(Hand, TimedCardsRipenOrFadeInGameTime) {
    StartBattle();
    // With one tower equipped, the kind of tower that a ripe card turns into is known.
    TowerManager::SetEquips({UnitType::Tower_3});
    const int maxLv = TowerManager::GetData(UnitType::Tower_3).MaxLv;
    InGameShop::AddTowerCard(UnitType::Tower_17);
    // Starts at the highest level to test the upper limit: the other card goes from 0 to 1, but
    // this one must stay at maxLv.
    InGameShop::AddTowerCard(UnitType::Tower_17, maxLv);
    Play("tap Bt_Option");
    Wait(2);
    // Two seconds behind the options popup must not age the card, so its ratio is still full.
    EXPECT_NEAR(hand()[0]->GetRatio(), 1, 0.01f);
    Play("tap resume");
    Wait(Tower_17::GetDuration());
    EXPECT_THAT(Entries(), ElementsAre("Tower 603 1 x1", fmt::format("Tower 603 {} x1", maxLv)));

    InGameShop::AddShopCard(Goods::Hero_18_Skill);
    InGameShop::AddShopCard(Goods::Hero_18_Skill);
    // Stacked cards fade one after another, not together: after 30.5 seconds one is gone, and the
    // next has used half a second of its own time, leaving 29.5.
    Wait(30.5f);
    EXPECT_EQ(InGameShop::GetCardCount(Goods::Hero_18_Skill), 1);
    EXPECT_NEAR(hand().back()->leftTime, 29.5f, 0.1f);
}

TEST_F(Hand, BuffsAndStatsDealTheirCards) {
    StartBattle();
    AddStat(StatType::Item_7421, {100});
    BuffManager::SetValues(BuffType::Hero_22_Add_Egg, {3, 0, 0});
    InGameShop::AddShopCard(Goods::Break);
    Grant(BuffType::TowerBreaker);
    Grant(BuffType::Hero_22_Add_Egg, 2);
    Grant(BuffType::Tower_2);
    // This buff stands for a place in the equipment, not for a tower type: Tower_2 deals the
    // second equipped tower, at index 1.
    const int second = static_cast<int>(TowerManager::GetEquips()[1]);
    EXPECT_THAT(Entries(), ElementsAre(fmt::format("Tower {} 0 x1", second), "TowerRecall 0 0 x1",
                                       "Break 0 0 x1", "Hero_22_Skill 0 0 x4"));
}

TEST_F(Hand, EveryKindOfCardCanBeShownAndExplained) {
    StartBattle();
    for (const Goods kind : EnumValues<Goods>()) {
        SCOPED_TRACE(EnumName(kind));
        // A tower card needs to know which tower, so this kind is added by its own call.
        kind == Goods::Tower ? InGameShop::AddTowerCard(UnitType::Tower_1) : InGameShop::AddShopCard(kind);
        Play("wait-for card; tap card");
        // A brace left in the text would mean a placeholder that was never filled in.
        EXPECT_THAT(TextOf("tCardExplain"), testing::Not(HasSubstr("{")));
        Play("tap close");
        // Empties the hand again, so that the next kind is the first and only card to tap.
        EventManager::Invoke_Event<UEventType::ModifyShopCard>(hand().at(0), false);
    }
}

TEST_F(Hand, AHeldCardExplainsItselfAndIsBuiltOrPutBack) {
    StartBattle();
    InGameShop::AddTowerCard(UnitType::Tower_2);
    Play("wait-for card; press card; move world:2,0");
    EXPECT_TRUE(IsVisible("tTowerExplain"));
    // Holding a card over the field slows the battle to a tenth; the clock must be back at 1 after
    // the drop.
    EXPECT_FLOAT_EQ(Time::scale(), 0.1f);
    // Letting go over the shop area cancels: the card stays in the hand and nothing is built.
    Play("move ShopArea; release; wait 0.1");
    EXPECT_FALSE(IsVisible("tTowerExplain"));
    EXPECT_EQ(hand().size(), 1);
    EXPECT_EQ(TowerManager::GetTowerCnt(), 0);

    Play("drag card world:2,0; wait 0.1");
    EXPECT_TRUE(hand().empty());
    EXPECT_EQ(TowerManager::GetTowerCnt(), 1);
    EXPECT_FLOAT_EQ(Time::scale(), 1);
}

// A level gained while a finger holds a card waits for the finger to lift: the choice would otherwise take
// the touch and the card out of the player's hand. Whether the level comes just as the card is touched, or
// while it is carried over the field, the card is built where it is dropped and the choice opens after.
TEST_F(Hand, ALevelGainedWhileACardIsHeldWaitsForTheDrop) {
    StartBattle();
    const auto levelUp = [] { EventManager::Invoke_Event<UEventType::LvUp>(); };
    struct Case {
        const char* when;
        std::string before;  // what the finger does before the level comes
        std::string after;
    };
    // The two drops are at (4, 0) and (-4, 0), so the second tower does not land on the first.
    const Case cases[] = {
        {"as it is touched", "press card", "move world:2,0; wait 0.2; move world:4,0; wait 0.2; release"},
        {"while it is carried", "press card; move world:-2,0; wait 0.2",
         "move world:-4,0; wait 0.2; release"},
    };
    int built = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        InGameShop::AddTowerCard(UnitType::Tower_2);
        Play("wait-for card; " + c.before);
        levelUp();
        // Gives the choice time to open, in case it does not wait for the finger.
        Play("wait 0.1");
        EXPECT_FALSE(IsOpen(PopUpState::Popup_BuffSelect)) << "the choice snatched the card";
        Play(c.after + "; wait 0.2");
        // Each case builds one tower in the same battle, so the expected count is 1 and then 2.
        EXPECT_EQ(TowerManager::GetTowerCnt(), ++built);
        EXPECT_TRUE(IsOpen(PopUpState::Popup_BuffSelect)) << "the level was lost";
        // The choice has to be answered here, or it would cover the card of the next case.
        Play("wait 0.7; tap buffCard; wait 0.5");
        ASSERT_FALSE(IsOpen(PopUpState::Popup_BuffSelect));
    }
}

// However many kinds of card the hand holds, each stays wide enough to be read, whole on the screen, and
// can be dragged out.
TEST_F(Hand, ALargeHandTakesASecondRowAndEveryCardStaysReadable) {
    StartBattle();
    const std::vector<UnitType> towers = TowerHelper::GetGradeTowers(TowerGrade::Normal);
    for (const size_t kinds : {size_t{4}, size_t{20}}) {
        SCOPED_TRACE(kinds);
        // Carries on from the cards already held, so the second round adds sixteen to the first
        // four.
        for (size_t kind = hand().size(); kind < kinds; ++kind) {
            // Goes through the towers at level 0, then again one level higher, so that no two
            // cards are alike and stack. With eight towers, for instance, kind 9 would be the
            // second tower at level 1.
            InGameShop::AddTowerCard(towers.at(kind % towers.size()), static_cast<int>(kind / towers.size()));
        }
        Play("wait 0.5");
        ASSERT_EQ(hand().size(), kinds);
        const std::vector<Node*> cards = driver::FindVisible("card");
        ASSERT_EQ(cards.size(), kinds);
        const Rect screen{{0, 0}, Screen::size()};
        for (const Node* card : cards) {
            const Rect place = driver::ScreenRectOf(*card);
            // A card must keep at least a twelfth of the screen's width, and both its corners must
            // lie on the screen.
            EXPECT_GE(place.Size().x, screen.Size().x / 12) << card->Path();
            EXPECT_TRUE(screen.Contains(place.min) && screen.Contains(place.max)) << card->Path();
        }
        // Four cards fit in one row and twenty do not; the limit is eight.
        EXPECT_EQ(IsVisible("row2"), kinds > 8);
    }
    // The last card, in the second row, is built by a drag like any other.
    Play(fmt::format("drag {} world:2,0; wait 0.1", driver::FindVisible("card").back()->Path()));
    EXPECT_EQ(TowerManager::GetTowerCnt(), 1);
    // The card dragged out was a single one, so its whole entry disappears.
    EXPECT_EQ(hand().size(), 19);
}

TEST_F(Hand, TheCardsComeBackWhenTheBarWasRefilledDuringADrag) {
    StartBattle();
    InGameShop::AddShopCard(Goods::Nerf_24);
    Play("wait-for card; press card; move world:2,0");
    // The view under the finger now shows a card that cannot be dragged.
    InGameShop::AddTowerCard(UnitType::Tower_17);
    Play("release; wait 0.1");
    // Letting go must restore the whole bar to full opacity, even though the card first taken is
    // no longer in that view.
    EXPECT_EQ(driver().Find("ShopArea")->Find<Widget>("cards")->opacity(), 1);
}

TEST_F(Hand, TheBuildersCurseCountsTowers) {
    // Sets the curse's step to 5, so the expected text does not depend on the chart.
    SetCell(Chart::Chart_InShop, Goods::Nerf_28, "Value_1", "5");
    StartBattle();
    InGameShop::AddShopCard(Goods::Nerf_28);
    EventManager::Invoke_Event<UEventType::TowerBuiltCntChanged>(13);
    Play("wait-for card");
    // The count starts over at each multiple of 5: 13 towers leave 3.
    EXPECT_EQ(TextOf("card/oLv"), "3 / 5");
}

TEST_F(Hand, AutoPlayBuildsEachPlainTowerCardOnce) {
    StartBattle();
    InGameShop::AddTowerCard(UnitType::Tower_1);
    InGameShop::AddTowerCard(UnitType::Tower_17);
    InGameShop::AddShopCard(Goods::Nerf_16);
    // Without auto play, adding cards builds nothing.
    EXPECT_EQ(TowerManager::GetTowerCnt(), 0);

    // The first build grants a card, whose own pass spends the second tower card.
    EventManager::Add_Event<UEventType::TowerBuilt>(&driver(), [this] {
        // Taken off before the card is added. Otherwise the build set off by that card would come
        // back here and add a second Bomb.
        EventManager::Remove_Event<UEventType::TowerBuilt>(&driver());
        InGameShop::AddShopCard(Goods::Bomb);
    });
    SetAuto();
    // Adding this card starts the pass that spends both plain towers. Each must be built just
    // once, even though a second pass runs inside the first.
    InGameShop::AddTowerCard(UnitType::Tower_2);
    EXPECT_EQ(TowerManager::GetTowerCnt(UnitType::Tower_1), 1);
    EXPECT_EQ(TowerManager::GetTowerCnt(UnitType::Tower_2), 1);
    // The Tower_17 card is not built by auto play and stays, like the cards that are not towers.
    EXPECT_THAT(Entries(), ElementsAre("Tower 617 0 x1", "Nerf_16 0 0 x1", "Bomb 0 0 x1"));
}

// Opens a battle on the auto chess map and waits until goods are on show, so that a test can tap
// the shop at once. Its helpers fix the coins and the first good, which would otherwise depend on
// the draw.
class AutoChessShop : public BattleUiTest {
protected:
    void SetUp() override {
        BattleUiTest::SetUp();
        StartBattle(MapType::AutoChess);
        Play("wait-for Popup_AutoChessShop/good");
    }

    // Adds the difference, which may be negative: going from 5 coins to 2 adds -3.
    static void SetCoins(int coins) { Map_AutoChess::AddCoin(coins - Map_AutoChess::GetCoin()); }
    static const std::vector<InGameShop::Card>& offer() { return InGameShop_AutoChess::instance()->offer(); }

    // Whatever was drawn, the first slot then holds this tower at that price.
    static void Stock(UnitType tower, int price) {
        *offer()[0] = {.etc = static_cast<int>(tower), .coin = price};
        // The good is overwritten in place without the shop's knowledge, so the event is needed to
        // make the views show it.
        EventManager::Invoke_Event<UEventType::AutoC_ShopReRolled>();
    }
};

TEST_F(AutoChessShop, AGoodIsBoughtOnceAndSoldByDragging) {
    Stock(UnitType::Tower_3, 3);
    // One coin short of the price: the purchase is refused with a message and the cost turns red.
    SetCoins(2);
    Play("tap good");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_Warning_NoCoin"));
    EXPECT_EQ(driver().Find("good/tCost")->Get<Widget>()->color(), Color::Hex(0xFF0000));
    SetCoins(3);
    Play("tap good");
    EXPECT_EQ(TextOf("coins"), "0");
    // The bought good is no longer on show, so it cannot be bought twice.
    EXPECT_EQ(CountOf("good"), 2);
    EXPECT_THAT(Entries(), ElementsAre("Tower 603 0 x1"));

    const int price = Map_AutoChess::SellPrice(TowerHelper::GetAutoChessGrade(UnitType::Tower_3));
    Play("tap close; press card; move world:0,0");
    // The selling price appears while the card is still held. Releasing it over the area pays that
    // amount and builds nothing.
    EXPECT_EQ(TextOf("SellArea/tCoin"), fmt::format("+{}", price));
    Play("move SellArea; release; wait 0.1");
    EXPECT_TRUE(hand().empty());
    EXPECT_EQ(TowerManager::GetTowerCnt(), 0);
    EXPECT_EQ(Map_AutoChess::GetCoin(), price);
}

TEST_F(AutoChessShop, SixEntriesFillTheHandUnlessOneIsACurse) {
    // Free of charge, so that a refusal can only come from the full hand.
    Stock(UnitType::Tower_3, 0);
    for (int lv = 0; lv < 5; ++lv) {
        // A different level each time keeps the five cards from stacking; the Bomb then makes the
        // sixth entry.
        InGameShop::AddTowerCard(UnitType::Tower_1, lv);
    }
    InGameShop::AddShopCard(Goods::Bomb);
    Play("tap good");
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_Warning_InShopFull"));
    // Swaps the Bomb for a curse. The hand again has six entries, but the purchase now goes
    // through and makes seven.
    EventManager::Invoke_Event<UEventType::ModifyShopCard>(hand().back(), false);
    InGameShop::AddShopCard(Goods::Nerf_23);
    Play("tap good");
    EXPECT_EQ(hand().size(), 7);
}

TEST_F(AutoChessShop, RerollsAndExperienceCostCoinsButNotAtTheTop) {
    // Keeps the card itself, so the comparisons ask whether the slot still holds this very good. A
    // new draw of the same tower would still count as a change.
    const InGameShop::Card first = offer()[0];
    SetCoins(1);
    Play("tap reroll");
    EXPECT_EQ(offer()[0], first);
    // Six coins pay for exactly one reroll and one purchase of experience.
    SetCoins(6);
    Play("tap reroll; tap buyExp");
    EXPECT_NE(offer()[0], first);
    EXPECT_EQ(Map_AutoChess::GetCoin(), 0);
    EXPECT_EQ(Map_AutoChess::GetExp(), 4);

    // Together with the 4 just bought this makes 292, enough for the top level, where the
    // experience reads MAX.
    Map_AutoChess::AddExp(288);
    EXPECT_EQ(TextOf("tShopLv") + " " + TextOf("tShopExp") + " " + TextOf("towers"), "11 MAX 0/12");
    SetCoins(4);
    Play("tap buyExp");
    // At the top level the tap must not take the coins, since there is nothing left to gain.
    EXPECT_EQ(Map_AutoChess::GetCoin(), 4);
}

TEST_F(AutoChessShop, AWavePaysTwiceAndFromTheSecondBringsANewOffer) {
    const InGameShop::Card first = offer()[0];
    SetCoins(41);
    EventManager::Invoke_Event<UEventType::WaveChanged>(1);
    // The wave adds 8 to the 41 coins, and the interest text is expected to show a 4.
    EXPECT_EQ(Map_AutoChess::GetCoin(), 49);
    EXPECT_THAT(TextOf("oInterest"), HasSubstr("4"));
    // The first wave keeps the opening offer; the second replaces it.
    EXPECT_EQ(offer()[0], first);
    EventManager::Invoke_Event<UEventType::WaveChanged>(2);
    EXPECT_NE(offer()[0], first);

    for (const InGameShop::Card& good : offer()) {
        // One price for all goods makes the limit certain: the ticker stays hidden with 1 coin and
        // appears with 2, whatever was drawn.
        good->coin = 2;
    }
    SetCoins(1);
    EXPECT_FALSE(IsVisible("oTicker"));
    SetCoins(2);
    EXPECT_TRUE(IsVisible("oTicker"));
}

}  // namespace
}  // namespace game
