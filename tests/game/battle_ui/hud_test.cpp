/*
 * Drives the battle's on-screen display and checks what the player sees of icons, panels, boss
 * bars, speeds, the comic and hints. A test starts a battle, pushes state in through an event, a
 * summon, a card or a tap script, lets time pass with Wait or Step, and then reads the widgets
 * back by name. The waits are part of the checks, since countdowns and fades only show after time
 * has run. Some tests start several battles in a row, so settings made on the loadout or by taps
 * show what carries over and what starts afresh.
 */
#include "battle_ui_test.h"
#include "engine/ui/widget.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle_ui/tutorial/tuto_manager.h"
#include "game/display/hero_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/heroes/hero.h"

namespace game {
namespace {

using Hud = BattleUiTest;

TEST_F(Hud, IconsCountDownAndFollowTheCursesInTheHand) {
    StartBattle();
    EventManager::Invoke_Event<UEventType::UiBuffIcon>(InTimer::SoulLamp, 2.0f);
    // The second event for the same timer renews the icon instead of adding one. Of its 4.5
    // seconds 0.2 pass, and the 4.3 left are rounded up to 5; the first timer would by then show
    // 1.
    Wait(1);
    EventManager::Invoke_Event<UEventType::UiBuffIcon>(InTimer::SoulLamp, 4.5f);
    Wait(0.2f);
    EXPECT_EQ(CountOf("buffIcon"), 1);
    EXPECT_THAT(TextOf("buffIcon"), testing::StartsWith("5"));
    EventManager::Invoke_Event<UEventType::UiBuffIconText>(InTimer::Hero22, "12%");
    // The lamp had 4.3 seconds left, so after 4.5 more it is gone. The text icon has no countdown
    // and stays until its delete event.
    Wait(4.5f);
    EXPECT_EQ(TextOf("InGameUiBuff"), "12%");
    EventManager::Invoke_Event<UEventType::UiBuffIconDelete>(InTimer::Hero22);

    // Nerf_24 does not strengthen the monsters.
    for (const ShopGoodsType curse :
         {ShopGoodsType::Nerf_12, ShopGoodsType::Nerf_12, ShopGoodsType::Nerf_24}) {
        InGameShop::AddShopCard(curse);
    }
    // The timed icon has run out and the text icon was deleted, so both icons counted here come
    // from the curse cards.
    EXPECT_EQ(CountOf("buffIcon"), 2);
    InGameShop::RemoveCurseCard();
    EXPECT_EQ(CountOf("buffIcon"), 1);
}

TEST_F(Hud, PanelsFollowMonstersWavesAndTheHero) {
    StartBattle();
    EventManager::Invoke_Event<UEventType::MonCountChanged>(7);
    EXPECT_EQ(TextOf("Ui_Mon"), "7");
    MapManager::MON_MAX = 100;
    // With the maximum at 100, 89 and 90 are the two sides of the warning's limit.
    EventManager::Invoke_Event<UEventType::MonCountChanged>(89);
    EXPECT_FALSE(IsVisible("oWarning"));
    EventManager::Invoke_Event<UEventType::MonCountChanged>(90);
    EXPECT_TRUE(IsVisible("oWarning"));
    EXPECT_EQ(TextOf("Ui_Mon"), "90/100");

    MapWave wave;
    wave.wave = 4;
    wave.time = 60;
    wave.duration = 70;
    // The wave starts at 60 and lasts 70, so it ends at 130, and at 65 there are 65 seconds left,
    // shown as 01:05. The last argument is the number of waves.
    EventManager::Invoke_Event<UEventType::InGameTimer>(65, wave, 5);
    EXPECT_EQ(TextOf("tWave") + " " + TextOf("tLeftTime"), "Wave 4 / 5 01:05");
    // Wave 4 of 4 is named as the final one. The clock at 200 is past the end at 130, and the time
    // left stops at zero instead of going negative.
    EventManager::Invoke_Event<UEventType::InGameTimer>(200, wave, 4);
    EXPECT_EQ(TextOf("tWave") + " " + TextOf("tLeftTime"), "Final wave 00:00");

    // The panel shows one more than the level the event carries: 2 becomes 3.
    EventManager::Invoke_Event<UEventType::ExpChanged>(2, 0.5f);
    EXPECT_EQ(TextOf("InGameNexusInfo"), "3");
    EventManager::Invoke_Event<UEventType::HeroDead>();
    // The time to revival is rounded up, so 6.8 reads 7.
    EventManager::Invoke_Event<UEventType::HeroDeadUI>(6.8f);
    EXPECT_EQ(TextOf("tReviveTime"), "7");
    EXPECT_TRUE(IsVisible("oSignDanger"));
    EventManager::Invoke_Event<UEventType::ReviveHero>();
    EXPECT_FALSE(IsVisible("tReviveTime") || IsVisible("oSignDanger"));
}

TEST_F(Hud, ThePortraitShowsTheHeroAsTheBattleMadeIt) {
    StartBattle();
    // The buff comes before the tap so that the hero's full health is no longer the plain value; a
    // popup that ignored the battle's buffs would show another number.
    Grant(BuffType::HeroHpPerUp, 3);
    Play("tap portrait");
    ASSERT_TRUE(IsOpen(PopUpState::Popup_HeroDetailInfo));
    EXPECT_EQ(TextOf("Popup_HeroDetailInfo/tHp/value"), UiTexts::SimplifyNumber(hero()->GetFullHp()));
    EXPECT_EQ(TextOf("Popup_HeroDetailInfo/title"), HeroDisplay::GetHeroName(hero()->unitType));
}

TEST_F(Hud, ABigBossMustFallBeforeItsTimerEnds) {
    StartBattle(MapType::Medusa);
    Summon({0, 4}, UnitType::Boss_SlimeKing);
    Step();
    EXPECT_FALSE(IsVisible("InGameUI_Boss/oImage"));
    Summon({3, 4}, UnitType::Boss_Medusa);
    Wait(1);
    EXPECT_EQ(TextOf("oTimer"), "149");
    EXPECT_EQ(CountOf("InGameUI_Boss/hp"), 2);
    // The timer read 149 after one second, so it began at about 150. Together with that second,
    // 149.1 more take the battle past its end.
    Wait(149.1f);
    EXPECT_EQ(TextOf("tDefeatReason"), Lan::Get("Str_BossTimerEnd"));
}

TEST_F(Hud, TheBossBarsLetABossUnderThemShowThrough) {
    StartBattle(MapType::Medusa);
    // The boss starts away from the bars, which gives the full opacity to compare with.
    Monster* medusa = Summon({0, 0}, UnitType::Boss_Medusa);
    Wait(1);
    Widget* bars = driver().Find("InGameUI_Boss/oImage")->Get<Widget>();
    EXPECT_EQ(bars->opacity(), 1);
    // Where the gates let the bosses out, under the bars.
    medusa->SetPos(MainCamera::ScreenToWorld(bars->ScreenRect().Centre()));
    // The fade needs time to run. On the way out it only has to pass below half, but once the boss
    // has moved away the bars must be back at exactly 1.
    Wait(1);
    EXPECT_LT(bars->opacity(), 0.5f);
    medusa->SetPos({0, 0});
    Wait(1);
    EXPECT_EQ(bars->opacity(), 1);
}

TEST_F(Hud, OnlyLateStagesTimeTheirFinalWave) {
    // The two stages lie on either side of the limit: both show the health bar in the final wave,
    // but only from 80 on is there a timer.
    for (const int stage : {79, 80}) {
        StartBattle(MapType::Stage_1, stage);
        // An index far beyond the waves of a stage stands for its final wave, and the clock is set
        // one second past that wave's start.
        TickClockTo(MapManager::GetWave(100000).time + 1);
        Step(2);
        EXPECT_TRUE(IsVisible("InGameUI_Boss/hp"));
        EXPECT_EQ(IsVisible("oTimer"), stage == 80);
    }
}

TEST_F(Hud, TheBackKeyAndAReturnToTheGameOpenTheBattlesMenu) {
    StartBattle();
    Play("key Escape; wait 0.1");
    EXPECT_TRUE(IsOpen(PopUpState::Popup_InGameOption));
    Play("key Escape; wait 0.1");
    EXPECT_FALSE(IsOpen(PopUpState::Popup_InGameOption)) << "the back key closes the menu it opened";
    // The menu is closed at this point, so only the return from the pause can have opened it.
    Play("pause 5; wait 0.1");
    EXPECT_TRUE(IsOpen(PopUpState::Popup_InGameOption));
}

// Adds a tap counter to the battle fixture. The scale is read after each tap and not just at the
// end, so a test can compare the whole cycle of speeds, including where it wraps round.
class Speed : public BattleUiTest {
protected:
    // The time scale after each of so many taps.
    std::vector<float> TapTimes(int taps) {
        std::vector<float> scales;
        for (int i = 0; i < taps; ++i) {
            Play("tap Bt_Speed/oImage");
            scales.push_back(Time::scale());
        }
        return scales;
    }
};

TEST_F(Speed, AnAdUnlocksTheSecondSpeedForOneBattle) {
    StartBattle();
    // An ad that is not watched to its end leaves the speed at 1; the watched one switches to 1.5
    // at once. After that the button needs no ad and goes between these two speeds.
    TapForAd("Bt_Speed/oImage", false);
    EXPECT_EQ(Time::scale(), 1);
    TapForAd("Bt_Speed/oImage", true);
    EXPECT_EQ(Time::scale(), 1.5f);
    EXPECT_THAT(TapTimes(2), testing::ElementsAre(1, 1.5f));
    // The unlock ends with its battle: the next one starts at 1 with the ad sign back on the
    // button.
    StartBattle();
    EXPECT_EQ(Time::scale(), 1);
    EXPECT_TRUE(IsVisible("oAd"));
}

TEST_F(Speed, BoughtSpeedsCycleAndAllButTheSlowOneAreRemembered) {
    loadout._noAds = true;
    loadout._speed = true;
    StartBattle();
    // From 1 the cycle runs 1.5, 2, 0.5 and back to 1, so six taps end at 2.
    EXPECT_THAT(TapTimes(6), testing::ElementsAre(1.5f, 2, 0.5f, 1, 1.5f, 2));
    StartBattle();
    // One tap giving 0.5 shows that this battle began at the remembered 2. It also leaves 0.5 as
    // the last speed, which the next battle must not take over.
    EXPECT_THAT(TapTimes(1), testing::ElementsAre(0.5f));
    StartBattle();
    EXPECT_EQ(Time::scale(), 1);
}

TEST_F(Speed, PopupsSlowOrStopTimeExceptInCoop) {
    StartBattle();
    InGameShop::AddTowerCard(UnitType::Tower_1);
    Play("wait-for card; tap card");
    EXPECT_FLOAT_EQ(Time::scale(), 0.1f);
    Play("popup Popup_InGameOption");
    EXPECT_EQ(Time::scale(), 0);
    Play("tap resume");
    // The card's popup is still open under the menu, so closing the menu goes back to its slow
    // speed and not to full speed.
    EXPECT_FLOAT_EQ(Time::scale(), 0.1f);
    // Here the menu opens while a card is being dragged. Letting the card go must not start time
    // again under the open menu.
    Play("tap close; press card; move world:0,0; popup Popup_InGameOption; release; wait 0.1");
    EXPECT_EQ(Time::scale(), 0);

    StartBattle(MapType::Multi_1);
    Play("tap Bt_Option");
    EXPECT_EQ(Time::scale(), 1.5f);
    // The co-op battle ran on at 1.5 behind the menu, but its end stops time there as well.
    End(EndResult::Defeat);
    EXPECT_EQ(Time::scale(), 0);
}

TEST_F(Hud, TheComicWaitsForATapOnEachPageAndOpensOnlyInTheFirstBattle) {
    StartBattle(MapType::Tuto, 1);
    EXPECT_FALSE(TutoManager::IsTuto() || IsOpen(PopUpState::Popup_Comic));
    StartBattle(MapType::Tuto, 0);
    // Going back from the first page does nothing, and 12 seconds of waiting turn no page. Next,
    // back and next then lead from page 1 to page 2.
    Play("tap prev; expect tPage 1 / 4; wait 12; expect tPage 1 / 4; tap next; tap prev; tap next; wait 12");
    Play("expect tPage 2 / 4; tap next; tap next; wait 12; expect tPage 4 / 4");
    EXPECT_TRUE(IsOpen(PopUpState::Popup_Comic));
    // One more tap on the last page closes the comic, and only then does the lesson in moving come
    // up.
    Play("tap next; wait 0.6");
    EXPECT_FALSE(IsOpen(PopUpState::Popup_Comic));
    Play("wait-for trTutoMove");
}

// The card of tips that a video shows goes round its tips, but in the trainings that refuse merging it never
// teaches merging.
TEST_F(Hud, TheVideosOfTheTrainingsTeachNoMerging) {
    Brevanto::instance().Init();
    const std::string merging = "text:" + Lan::Get("Str_AdTip_1");
    struct Case {
        MapType map;
        int stage;
        bool teachesMerging;
    };
    for (const Case c :
         {Case{MapType::Tuto, 1, false}, Case{MapType::Tuto, 2, true}, Case{MapType::Stage_1, 0, true}}) {
        SCOPED_TRACE(fmt::format("{} {}", EnumName(c.map), c.stage));
        StartBattle(c.map, c.stage);
        bool taught = false;
        // One video might happen to show another tip and prove nothing, so three are shown. A
        // training that refuses merging must pass all three without that tip, while elsewhere one
        // showing is enough.
        for (int video = 0; video < 3; ++video) {
            Wait(3);
            // The owner is declared before the video starts and lives to the end of the pass, so
            // it outlasts the claim that closes the video.
            const Tracked owner;
            Brevanto::instance().ShowRewarded(AdType::Speed, &owner, [](bool) {});
            Play("wait-for claim 10");
            taught = taught || IsVisible(merging);
            Play("tap claim; wait 0.5");
        }
        EXPECT_EQ(taught, c.teachesMerging);
    }
}

TEST_F(Hud, TheTutorialSkipsHintsThatAreNeedlessOrCouldNotBeClosed) {
    StartBattle(MapType::Tuto, 0);
    // Clears away what the first battle opens with, so that a popup seen later can only be a hint.
    PopUpManager::HideAll();
    // The press is held while the wait runs: a player who is already moving needs no hint about
    // moving.
    Play("press world:0,-2; move world:1,-2; wait 3");
    EXPECT_FALSE(IsOpen(PopUpState::Popup_Tuto));
    Play("release");

    TowerManager::RemoveTower(TowerManager::GetExistTowers().at(0));
    Wait(30);
    EXPECT_FALSE(IsOpen(PopUpState::Popup_Tuto)) << "there is no card to drag";
    // Now there is a card to drag, so the hint may come. Dragging the card closes it, and the hand
    // and the changed speed must go with it.
    InGameShop::AddTowerCard(UnitType::Tower_1);
    Play("wait-for efTouchHandInGame 31; drag card world:3,0; wait-gone Popup_Tuto");
    EXPECT_FALSE(IsVisible("efTouchHandInGame"));
    EXPECT_EQ(Time::scale(), 1);
}

}  // namespace
}  // namespace game
