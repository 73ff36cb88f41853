// The pick phase: five timed rounds for each player, both columns filling, and the battle both start.

#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/coop/coop_test.h"
#include "game/coop/loading_pvp.h"
#include "game/coop/netplay_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"

namespace game {
namespace {

using testing::SizeIs;

constexpr int kPartner = 1;
constexpr int kMe = 2;

class PickPhase_ : public CoopTest {
protected:
    void SetUp() override {
        CoopTest::SetUp();
        // The pick scene spends the co-op map's tickets through the backend.
        ASSERT_TRUE(driver().SignIn());
        Meet();
        SpawnPartner(7, PartnerCard(kPartner));
        // The partner waited first, so its device moves both on.
        partner.Send({{"op", "scene"}, {"name", "05.Loading_PvP"}});
        WaitUntil([] { return SceneManager::sceneType() == SceneType::Loading_PvP; });
        Step(2);
    }
    Loading_PvP& scene() { return *World::Root()->FindInChildren<Loading_PvP>(); }
    // The partner's picks, all made at once.
    void PartnerPicks(std::vector<int> choices) {
        PickInfo picks{kPartner, {}};
        for (std::size_t at = 0; at < choices.size(); ++at) {
            picks.l.push_back({static_cast<PickPhase>(at), kPartner, choices[at]});
        }
        SetPartner({{"pick", ToJson(picks)}});
    }
    static PickInfo Mine() { return NetplayManager::GetDict().at(kMe)->GetPickInfo(); }
};

TEST_F(PickPhase_, EachRoundIsATapOrARandomPickAfter15Seconds) {
    EXPECT_EQ(TextOf("tSelection"), Lan::Get("Str_Select_Hero"));
    EXPECT_EQ(TextOf("tTimer"), "14");
    Play("tap menu/heroes/PickChoice#2; wait 0.2");
    ASSERT_THAT(Mine().l, SizeIs(1));
    EXPECT_EQ(Mine().GetPick(0), 1);
    EXPECT_EQ(TextOf("tSelection"), Lan::Get("Str_Select_Tower"));

    // Nobody taps: a pick every 15 seconds, and the sub weapon's round still reads as the main one's.
    Wait(15.2f);
    EXPECT_THAT(Mine().l, SizeIs(2));
    Wait(15);
    Wait(15);
    EXPECT_EQ(scene().phase(), PickPhase::Item_2);
    EXPECT_EQ(TextOf("tSelection"), Lan::Get("Str_Select_MainWeapon"));
    Wait(15);
    EXPECT_TRUE(Mine().IsEnd());
    EXPECT_EQ(TextOf("tSelection"), Lan::Get("Str_WaitingOther"));
    for (int at = 0; at < 5; ++at) {
        EXPECT_GE(Mine().GetPick(at), 0);
        EXPECT_LT(Mine().GetPick(at), 3);
    }
    // The partner sees each pick as it is made.
    EXPECT_THAT(partner.Take("set"), SizeIs(5));
}

TEST_F(PickPhase_, ThePartnersColumnFillsAndBothStartTheSameBattle) {
    PartnerPicks({0, 2});
    EXPECT_TRUE(IsVisible("other/oLoading"));
    PartnerPicks({0, 2, 1, 0, 1});
    EXPECT_FALSE(IsVisible("other/oLoading"));
    EXPECT_FALSE(IsVisible("oFinal"));

    for (int round = 0; round < 5; ++round) {
        Play(fmt::format("tap {}; wait 0.2", round == 0  ? "menu/heroes/PickChoice"
                                             : round < 3 ? "menu/towers/PickChoice"
                                                         : "menu/weapons/PickChoice"));
    }
    ASSERT_TRUE(IsVisible("oFinal"));
    EXPECT_EQ(TextOf("tFinalTimer"), Lan::Format("Str_GameStartTimer", 4));
    EXPECT_EQ(TextOf("tSelection"), Lan::Get("Str_SoonGameWillStart"));

    // The partner's device counts down first and moves both into the battle.
    partner.Send({{"op", "scene"}, {"name", "11.PvE"}});
    WaitUntil([] { return SceneManager::sceneType() == SceneType::InGame; });
    const OutGameData& loadout = GameManager::_outGameData();
    const NetplayPlayerInfo mine = NetplayManager::GetPlayerInfo(kMe);
    const NetplayPlayerInfo theirs = NetplayManager::GetPlayerInfo(kPartner);
    EXPECT_EQ(loadout.mapType, MapType::Multi_1);
    EXPECT_EQ(loadout._hero.t, mine.h[0].t);
    ASSERT_THAT(loadout.l_eTowers, SizeIs(4));
    EXPECT_EQ(loadout.l_eTowers[0].t, mine.GetTower(PickPhase::Tower_1, 0).t);
    EXPECT_EQ(loadout.l_eTowers[2].t, theirs.GetTower(PickPhase::Tower_1, 2).t);
    EXPECT_EQ(loadout.l_eTowers[3].t, theirs.GetTower(PickPhase::Tower_2, 1).t);
    EXPECT_EQ(loadout.l_items.at(0).t, mine.i[0]);
    EXPECT_EQ(loadout.l_items.at(1).t, mine.i2[0]);
}

TEST_F(PickPhase_, APartnerWhoLeavesSendsThisPlayerBackToTheLobby) {
    partner.Leave();
    WaitUntil([] { return SceneManager::sceneType() == SceneType::Lobby; });
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_OtherPlayerLeft"));
    Step(3);
    EXPECT_EQ(MatchMaking::Current(), nullptr) << "the lobby ends the session";
}

}  // namespace
}  // namespace game
