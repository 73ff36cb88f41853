// The state that two devices share in a co-op session, and what a partner may not make of it.

#include "engine/scene/time.h"
#include "game/battle/effects/ef_type.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/grid/tile_walk.h"
#include "game/coop/coop_test.h"
#include "game/coop/netplay_manager.h"
#include "game/coop/netplay_network.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Plays one device's half of a co-op session against a scripted partner, and checks both what this
// device sends and what incoming data changes here. A test first brings the players together, then
// acts through a game event, a sent message or the partner's data. It lets the game step where the
// effect needs it, and reads the outgoing traffic back by operation: spawn, set or rpc. Shared
// properties such as picks and towers travel as sets of a player's object, while one-off
// happenings travel as rpc messages. The battle tests build on the same meeting and also record
// how the battle ends.
constexpr int kPartner = 1;  // the partner waited first
constexpr int kMe = 2;

// My player object is in the dictionary once the room is met, even when the partner's was refused,
// so this needs Meet but no partner.
NetplayNetwork& MyPlayer() {
    return *NetplayManager::GetDict().at(kMe);
}

class Netplay : public CoopTest {
protected:
    // Both players in the room, both player objects there.
    void Together(int partnerSeed = -1000) {
        // The room comes first: the partner's object is spawned into it. The default seed of -1000
        // is the value that the refusal cases later expect to find unchanged.
        Meet();
        SpawnPartner(partnerSeed, PartnerCard(kPartner));
    }
};

TEST_F(Netplay, BothPlayersCardsSeedsAndEmptyPickListsAreShared) {
    Meet();
    EXPECT_EQ(MatchMaking::GetLocalPlayer(), kMe);
    const std::vector<json> spawned = partner.Take("spawn");
    ASSERT_THAT(spawned, SizeIs(1));
    // Card and tower list are strings that hold JSON of their own, so they are parsed or compared
    // as text, while the seed is a plain number.
    const json& props = spawned[0]["props"];
    const auto card = FromJson<NetplayPlayerInfo>(props["Info"].get<std::string>());
    EXPECT_EQ(card.id, kMe);
    EXPECT_EQ(card.Fault(kMe), std::nullopt) << "the card that this device draws passes its own checks";
    EXPECT_EQ(props["tower"], ToJson(InGameTowers{}));

    SpawnPartner(-1073741823, PartnerCard(kPartner));
    // The field's seed is the sum of both players' seeds. A halved 32-bit value is never below
    // -1073741824, so even with the partner's -1073741823 the sum stays at or above -2147483647
    // and fits an int.
    EXPECT_EQ(NetplayManager::GetSeed(), props["seed"].get<int>() - 1073741823);
    EXPECT_EQ(NetplayManager::GetPlayerInfo(kPartner).n, "Rowan");
    const std::vector<PickInfo> picks = NetplayManager::GetPickInfos();
    // Both players have a list before anyone has picked, ordered by player id and not with this
    // device first.
    ASSERT_THAT(picks, SizeIs(2));
    EXPECT_EQ(picks[0].id, kPartner);
    EXPECT_THAT(picks[0].l, IsEmpty());
    EXPECT_EQ(picks[1].id, kMe);
}

// The seed is read from the game's clock, so that a scripted run at the same moment lays out the same field.
TEST_F(Netplay, ThePlayersShareOfTheSeedComesFromTheGamesClock) {
    struct Case {
        std::int64_t milliseconds;
        int seed;
    };
    // Ticks of a tenth of a microsecond, their low 32 bits, the remainder with the dividend's sign, halved.
    for (const Case& at : {Case{1'767'754'800'000, -259'712'000}, Case{1'767'754'800'001, -259'707'000},
                           Case{1'767'841'200'000, 96'074'752}}) {
        // One millisecond is 10,000 ticks, so halving moves the seed by 5,000, from -259,712,000
        // to -259,707,000. A day is 432,000,000,000 halved ticks, which wraps 201 times round
        // 2,147,483,648 and leaves 355,786,752: that takes the first seed to 96,074,752.
        Time::SetWallClock(at.milliseconds);
        EXPECT_EQ(NetplayNetwork::NewSeed(), at.seed) << "at " << at.milliseconds << " ms";
    }
}

TEST_F(Netplay, APickIsKeptInThePlayersOwnListAndNeverSentAsAMessage) {
    Together();
    // A pick goes through the same call as the messages, but ends up in this player's own list,
    // which is then shared as a property.
    MatchMaking::instance().SendRpc(RPCType::Pick, ToJson(RpcPick{PickPhase::Hero, kMe, 2}));
    MatchMaking::instance().SendRpc(RPCType::Pick,
                                    ToJson(RpcPick{PickPhase::Item_1, kMe, 0}));  // out of turn
    Step(2);
    EXPECT_THAT(partner.Take("rpc"), IsEmpty());
    const std::vector<json> changes = partner.Take("set");
    // One change, not two: the pick that skips the tower rounds leaves the list as it was, so
    // there is nothing more to share.
    ASSERT_THAT(changes, SizeIs(1));
    const auto sent = FromJson<PickInfo>(changes[0]["props"]["pick"].get<std::string>());
    EXPECT_EQ(sent.id, kMe);
    ASSERT_THAT(sent.l, SizeIs(1));
    EXPECT_EQ(sent.l[0].idx, 2);
    EXPECT_EQ(sent.l[0].id, kMe);
}

// A partner's game that is broken, or played by someone who wants both players to wait for ever.
TEST_F(Netplay, WhatThePartnerSendsIsCheckedAndWhatDoesNotFitChangesNothing) {
    Together();
    // Each entry's phase is its position and its owner is the list's owner, so a case is wrong
    // just in the owner, the number of picks or the choice that it names.
    const auto picks = [](int owner, std::vector<int> choices) {
        PickInfo info{owner, {}};
        for (std::size_t at = 0; at < choices.size(); ++at) {
            info.l.push_back({static_cast<PickPhase>(at), owner, choices[at]});
        }
        return ToJson(info);
    };
    const auto towers = [](UnitType type, float x, int level) {
        return ToJson(InGameTowers{{{type, x, 0, level, 0}}});
    };
    struct Case {
        const char* what;
        json props;
    };
    // Each entry sets a single property and spoils it in one way. Six picks are one more than the
    // five rounds, and choices run from 0 to 2, so 3 and -1 lie just outside.
    const std::vector<Case> cases{
        {"six picks", {{"pick", picks(kPartner, {0, 1, 2, 0, 1, 2})}}},
        {"picks said to be mine", {{"pick", picks(kMe, {0})}}},
        {"a pick outside the three", {{"pick", picks(kPartner, {3})}}},
        {"a negative pick", {{"pick", picks(kPartner, {-1})}}},
        {"a pick list that is no JSON", {{"pick", "[[["}}},
        {"a tower that is a monster", {{"tower", towers(UnitType::Mon_Slime, 1, 0)}}},
        {"a tower past the last level", {{"tower", towers(UnitType::Tower_2, 1, 99)}}},
        {"a tower far off the field", {{"tower", towers(UnitType::Tower_2, 1e9f, 0)}}},
        {"a seed out of range", {{"seed", 2147483647}}},
    };
    // The cases share one session and all three properties are checked after each, so a value that
    // slipped through would also show in the cases after it.
    for (const Case& example : cases) {
        SCOPED_TRACE(example.what);
        SetPartner(example.props);
        EXPECT_THAT(NetplayManager::GetDict().at(kPartner)->GetPickInfo().l, IsEmpty());
        EXPECT_THAT(NetplayManager::GetAllTowers(), IsEmpty());
        EXPECT_EQ(NetplayManager::GetDict().at(kPartner)->seed(), -1000);
    }

    // A pick message in my name would append to my list; it is dropped however it is addressed.
    partner.Rpc(RPCType::Pick, RpcPick{PickPhase::Hero, kMe, 1});
    partner.Rpc(RPCType::LvUpTower, RpcLvUp{UnitType::Tower_2, 1, 1, 500});
    // The kind of a message arrives as a bare number, so a partner can send values such as -1;
    // they have to pass without any effect.
    partner.Rpc(static_cast<RPCType>(6), "{}");
    partner.Rpc(static_cast<RPCType>(-1), "{}");
    Step(2);
    EXPECT_THAT(MyPlayer().GetPickInfo().l, IsEmpty());
    // Nothing of mine is shared again either: a refused message must not even cause a resend.
    EXPECT_THAT(partner.Take("set"), IsEmpty());
}

TEST_F(Netplay, APartnerWhoseCardDoesNotFitIsNeverTakenIn) {
    Meet();
    NetplayPlayerInfo card = PartnerCard(kPartner);
    card.h.push_back(card.h.front());  // four heroes to pick from
    // The refused partner gets no entry at all, so the dictionary keeps just this device's player.
    SpawnPartner(5, card);
    EXPECT_THAT(NetplayManager::GetDict(), SizeIs(1));
    // This card is well formed, but carries my id on the partner's object, and so must not replace
    // or double my entry.
    card = PartnerCard(kMe);
    SpawnPartner(5, card);
    EXPECT_THAT(NetplayManager::GetDict(), SizeIs(1));
}

TEST_F(Netplay, AMessageOfUpTo492BytesGoesAndALongerOneIsNeitherSentNorHandled) {
    Together();
    // The text around the padding is 20 bytes: 18 up to the opening quote of the padding and 2 to
    // close. With 472 times x that makes 492, and the 20 bytes that the message adds bring it to
    // 512.
    const std::string fits = R"({"p":false,"pad":")" + std::string(492 - 20, 'x') + "\"}";
    ASSERT_EQ(netplay::MessageSize(fits), 512u);
    // Cuts the closing quote and brace, adds one x and closes again: still valid JSON, now 493
    // bytes, so length is the sole difference.
    const std::string tooLong = fits.substr(0, fits.size() - 2) + "x\"}";
    MatchMaking::instance().SendRpc(RPCType::OnApplicationPause, fits);
    MatchMaking::instance().SendRpc(RPCType::OnApplicationPause, tooLong);
    Step(2);
    const std::vector<json> sent = partner.Take("rpc");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0]["json"], fits);
}

// A running co-op battle with both players in it. The listener records every end that is
// announced, repeats included, so a test can tell one end from two.
class CoopBattle : public Netplay {
protected:
    void SetUp() override {
        Netplay::SetUp();
        Together();
        // The battle starts after both player objects are there, and the listener is added last,
        // so it hears just what the test itself brings about.
        StartBattle(MapType::Multi_1);
        EventManager::Add_Event<UEventType::GameStateChanged>(
            &counter, [this](GameState state, GameStateDetail detail) {
                if (state == GameState::End) {
                    ends.push_back(detail.result);
                }
            });
    }
    // The changes of my tower list that the partner was sent.
    std::vector<json> TowerChanges() {
        std::vector<json> changes = partner.Take("set");
        // A set may carry other properties, such as the picks, so changes without a tower list are
        // left out.
        std::erase_if(changes, [](const json& change) { return !change["props"].contains("tower"); });
        return changes;
    }
    Tracked counter;
    std::vector<EndResult> ends;
};

TEST_F(CoopBattle, ThePartnersDefeatEndsTheBattleOnceAndWhatFollowsIsIgnored) {
    partner.Rpc(RPCType::GameResult, "");
    Step(2);
    EXPECT_THAT(ends, ElementsAre(EndResult::DefeatByOther));
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_GameResult));
    EXPECT_THAT(partner.Take("rpc"), IsEmpty()) << "the partner's defeat is not sent back";

    // A second defeat, a pause and a departure would each have an effect in a running battle.
    // After the end none may add a result, open the waiting popup or show the toast.
    partner.Rpc(RPCType::GameResult, "");
    partner.Rpc(RPCType::OnApplicationPause, RpcOnApplicationPause{true});
    partner.Leave();
    Step(2);
    EXPECT_THAT(ends, ElementsAre(EndResult::DefeatByOther));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_MultiGameWaitUser));
    EXPECT_NE(ToastManager::CurrentText(), Lan::Get("Str_OtherPlayerLeft"));
    EXPECT_THAT(partner.Take("rpc"), IsEmpty());
}

TEST_F(CoopBattle, MyDefeatIsSentOnceAndAWinNotAtAll) {
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Defeat);
    // The same defeat is announced twice on this device, yet one message goes out.
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Defeat);
    Step(2);
    const std::vector<json> sent = partner.Take("rpc");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0]["kind"], static_cast<int>(RPCType::GameResult));
}

TEST_F(CoopBattle, AWinSendsNothing) {
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Win);
    Step(2);
    EXPECT_THAT(partner.Take("rpc"), IsEmpty());
}

TEST_F(CoopBattle, APartnerWhoLeavesEndsTheBattleAsADefeat) {
    partner.Leave();
    Step(2);
    // A departure has a result of its own, apart from the DefeatByOther that the partner's defeat
    // gives.
    EXPECT_THAT(ends, ElementsAre(EndResult::PartnerLeft));
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_OtherPlayerLeft"));
}

TEST_F(CoopBattle, ThePausedPartnerIsWaitedForAndComesBackInTime) {
    partner.Rpc(RPCType::OnApplicationPause, RpcOnApplicationPause{true});
    // After 5.1 seconds 24 whole seconds are left, which puts the end of the wait at about 30
    // seconds.
    Wait(5.1f);
    ASSERT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_MultiGameWaitUser));
    EXPECT_EQ(TextOf("Popup_MultiGameWaitUser/tExplain"), Lan::Format("Str_TeamExit", 24));
    partner.Rpc(RPCType::OnApplicationPause, RpcOnApplicationPause{false});
    // By now more than 35 seconds have passed since the pause began, so a countdown that the
    // return had not stopped would have ended the battle.
    Wait(30);
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_MultiGameWaitUser));
    EXPECT_THAT(ends, IsEmpty());

    // A second pause gets the full wait again, and 31 seconds outlast it.
    partner.Rpc(RPCType::OnApplicationPause, RpcOnApplicationPause{true});
    Wait(31);
    EXPECT_THAT(ends, ElementsAre(EndResult::PartnerLeft));
    // A paused partner is still in the room and has not heard of the end, unlike one that reported
    // its own defeat, so the result is sent.
    const std::vector<json> sent = partner.Take("rpc");
    ASSERT_THAT(sent, SizeIs(1)) << "the partner is told of the defeat";
    EXPECT_EQ(sent[0]["kind"], static_cast<int>(RPCType::GameResult));
}

TEST_F(CoopBattle, TheFieldShowsBothListsAndKeepsTheTowerBeingDragged) {
    SetPartner({{"tower", ToJson(InGameTowers{{{UnitType::Tower_2, 2, 1, 3, 0}}})}});
    // The nearest float to 1.0000001 is not 1, so an exact comparison would miss the tower; the
    // lookup has to allow a tiny difference.
    const Tower* mirrored = TowerManager::FindTower(UnitType::Tower_2, {2, 1.0000001f});
    ASSERT_NE(mirrored, nullptr);
    EXPECT_EQ(mirrored->lv, 3);

    // Mine goes into my list, which the partner is sent.
    Tower* built = Build(UnitType::Tower_3, {-2, 1});
    // Build puts the tower on the field alone; this event is what enters it into my list. The
    // towers built below get no event, and so are in nobody's list.
    EventManager::Invoke_Event<UEventType::PlayerBuildTower>(*built);
    Step(2);
    const std::vector<json> changes = TowerChanges();
    ASSERT_THAT(changes, SizeIs(1));
    EXPECT_THAT(FromJson<InGameTowers>(changes[0]["props"]["tower"].get<std::string>()).t, SizeIs(1));

    // A tower in nobody's list goes, unless it is still hanging above the finger.
    Tower* dragged = Build(UnitType::Tower_3, {0, -3});
    dragged->_isDragging = true;
    Tower* stray = Build(UnitType::Tower_3, {3, -3});
    // Emptying the partner's list makes the field match both lists again: the mirrored tower and
    // the stray go, mine and the dragged one stay. The checks look towers up by place, since a
    // removed tower's pointer may no longer be used.
    SetPartner({{"tower", ToJson(InGameTowers{})}});
    Step(2);
    EXPECT_EQ(TowerManager::FindTower(UnitType::Tower_2, {2, 1}), nullptr);
    EXPECT_NE(TowerManager::FindTower(UnitType::Tower_3, {-2, 1}), nullptr);
    EXPECT_NE(TowerManager::FindTower(UnitType::Tower_3, {0, -3}), nullptr);
    EXPECT_EQ(TowerManager::FindTower(UnitType::Tower_3, {3, -3}), nullptr);
    (void)stray;
}

TEST_F(CoopBattle, ALevelUpOrARemovalFromThePartnerChangesTheOwnersList) {
    Tower* built = Build(UnitType::Tower_3, {-2, 1});
    EventManager::Invoke_Event<UEventType::PlayerBuildTower>(*built);
    Step(2);
    TowerChanges();
    partner.Rpc(RPCType::LvUpTower, RpcLvUp{UnitType::Tower_3, -2, 1, 4});
    Step(2);
    // The owner's list and the tower on the field are checked apart, as the change has to reach
    // both.
    EXPECT_EQ(MyPlayer().GetTowers().t.at(0).l, 4);
    EXPECT_EQ(TowerManager::FindTower(UnitType::Tower_3, {-2, 1})->lv, 4);
    // A removal names just the place, not the tower's type.
    partner.Rpc(RPCType::RemoveTower, RpcRemove{-2, 1});
    Step(2);
    EXPECT_THAT(MyPlayer().GetTowers().t, IsEmpty());
    EXPECT_EQ(TowerManager::FindTower(UnitType::Tower_3, {-2, 1}), nullptr);
}

// One player's list travels whole in at most 4096 characters, so the co-op field holds no more than fits.
TEST_F(CoopBattle, TheFieldsTowerCapKeepsAFullListWithinWhatThePartnerIsSent) {
    const int cap = TowerManager::GetTowerMax();
    ASSERT_LT(cap, 100);
    InGameTowers longest;
    for (int i = 0; i < cap; ++i) {
        // Signs, long fractions and two-digit levels make each entry long. Steps of 0.0001 are
        // wider than the float spacing near 63, about 0.000004, so no two places are equal.
        longest.t.push_back(
            {UnitType::Tower_20, -63.1234567f + static_cast<float>(i) * 0.0001f, -61.7654321f, 24, 0});
    }
    EXPECT_LE(ToJson(longest).size(), 4096u);
}

// The room's first player keeps the clock; here it is the partner.
TEST_F(CoopBattle, TheClockIsThePartnersAndSpeaksFromZeroAfterItsLeadIn) {
    std::vector<int> seconds;
    EventManager::Add_Event<UEventType::NetplayTimer>(&counter,
                                                      [&](int second) { seconds.push_back(second); });
    Wait(3);
    EXPECT_THAT(seconds, IsEmpty()) << "this device does not keep it";
    // The clock is a shared object that the partner owns, and its property starts below zero for
    // the lead-in.
    partner.Send({{"op", "spawn"}, {"obj", 9}, {"kind", "Timer"}, {"props", {{"timer", -3}}}});
    Step(2);
    // All values are sent before the next step, so they must be handled one by one: keeping just
    // the latest would lose the 0. The values -2 and -1 raise no event.
    for (const int second : {-2, -1, 0, 1}) {
        partner.Send({{"op", "set"}, {"obj", 9}, {"props", {{"timer", second}}}});
    }
    // A value that is no number is dropped, and the seconds already announced stand.
    partner.Send({{"op", "set"}, {"obj", 9}, {"props", {{"timer", "soon"}}}});
    Step(2);
    EXPECT_THAT(seconds, ElementsAre(0, 1));
}

TEST_F(CoopBattle, ATileThatThePartnersHeroBlessesIsBlessedHereTooAndNoOtherIs) {
    partner.Rpc(RPCType::Ef_TileUp, RpcTileUp{5});
    // An index past the last tile or below zero comes straight from the message, so it has to be
    // refused before a tile is looked up.
    partner.Rpc(RPCType::Ef_TileUp, RpcTileUp{100000});
    partner.Rpc(RPCType::Ef_TileUp, RpcTileUp{-1});
    Step(2);
    EXPECT_TRUE(TileManager::GetTile(5)->IsEf(Ef_Type::Ef_TileUp));
    EXPECT_FALSE(TileManager::GetTile(6)->IsEf(Ef_Type::Ef_TileUp));
}

TEST_F(CoopBattle, ATileThatMyHeroBlessesIsSentToThePartner) {
    // The event carries the tile's index, and the message hands on the same index, which the
    // partner's side uses to find its own tile.
    EventManager::Invoke_Event<UEventType::TileBlessed>(7);
    Step(2);
    const std::vector<json> sent = partner.Take("rpc");
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0]["kind"], static_cast<int>(RPCType::Ef_TileUp));
    EXPECT_EQ(FromJson<RpcTileUp>(sent[0]["json"].get<std::string>()).i, 7);
}

}  // namespace
}  // namespace game
