// The figures that each player's field shows of the other's: hero, monsters and the tower being dragged.

#include "engine/core/handle.h"
#include "engine/render/visual.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/catalogue/hero_helper.h"
#include "game/coop/coop_test.h"
#include "game/coop/netplay_previews.h"

namespace game {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// Stands each test in a running battle with the partner's player object already in the room, so a
// test only has to add figures and look at what crosses between the two sides.
class Figures : public CoopTest {
protected:
    // The order matters: Meet() makes the partner the room's first player, which is why its card
    // carries id 1, and its player object is spawned before the battle starts.
    void SetUp() override {
        CoopTest::SetUp();
        Meet();
        SpawnPartner(3, PartnerCard(1));
        StartBattle(MapType::Multi_1);
        Step(3);
    }
    // The id must differ from 1, which SpawnPartner already uses for the partner's player object.
    // The steps let the game act on the frame before the caller looks.
    void SpawnPartnerFigure(int id, const char* kind, const json& props) {
        partner.Send({{"op", "spawn"}, {"obj", id}, {"kind", kind}, {"props", props}});
        Step(2);
    }
    // Only the properties named here change; the others keep their last value.
    void MovePartnerFigure(int id, const json& props) {
        partner.Send({{"op", "set"}, {"obj", id}, {"props", props}});
        Step(2);
    }
    // Gives nullptr both when no such object exists and when the object has no figure. The kind
    // must be one of the previews', because the cast is unchecked.
    static Node* FigureOf(const char* kind, bool mine = false) {
        for (NetObject* object : MatchMaking::Current()->ObjectsOf(kind)) {
            if (object->IsMine() == mine) {
                return static_cast<NetplayPreview*>(object)->figure();
            }
        }
        return nullptr;
    }
    // The first Visual speaks for the whole figure, so the figure needs at least one.
    static float AlphaOf(const Node& figure) { return figure.AllInChildren<Visual>().front()->color().a; }
    // Empties the mailbox of spawn frames of all kinds, not just the one asked for: those of other
    // kinds are lost to a later call.
    std::vector<json> Spawns(std::string_view kind) {
        std::vector<json> spawns = partner.Take("spawn");
        std::erase_if(spawns, [&](const json& frame) { return frame["kind"] != kind; });
        return spawns;
    }
};

TEST_F(Figures, ThePartnersHeroShowsAtHalfAlphaTurnedAsItIsAndMineOnlyOnTheirs) {
    const std::string hero = ToJson(NetplayPlayerInfo::Hero{HeroHelper::First_Hero, 0, 0});
    SpawnPartnerFigure(5, NetplayHeroPreview::kKind, {{"t", hero}, {"x", 2}, {"y", 1}, {"sx", -1}});
    Node* ghost = FigureOf(NetplayHeroPreview::kKind);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(*ghost), 0.5f);
    EXPECT_EQ(ghost->position(), (Vec2{2, 1}));
    EXPECT_LT(ghost->localScale().x, 0);
    // No y is sent, so the figure goes from (2, 1) to (3, 1), while the new sign of sx turns it
    // round.
    MovePartnerFigure(5, {{"x", 3}, {"sx", 1}});
    EXPECT_EQ(ghost->position(), (Vec2{3, 1}));
    EXPECT_GT(ghost->localScale().x, 0);
    MovePartnerFigure(5, {{"x", 1e9}});
    EXPECT_EQ(ghost->position(), (Vec2{3, 1})) << "a place off any field is dropped";

    // Mine goes to the partner, once it stands on the field, and has no figure here.
    PlaceHero({1, 1});
    Wait(0.3f);
    const std::vector<json> mine = Spawns(NetplayHeroPreview::kKind);
    ASSERT_THAT(mine, SizeIs(1));
    // FigureOf would give nullptr for a missing object too; the spawn frame counted above shows
    // that there is one.
    EXPECT_EQ(FigureOf(NetplayHeroPreview::kKind, /*mine=*/true), nullptr);
    EXPECT_THAT(partner.Take("set"), testing::Contains(testing::Truly([](const json& frame) {
                    return frame["obj"] == 2 && frame["props"].contains("x");
                })));
}

TEST_F(Figures, AMonsterOfThePartnersIsFaintFacesLeftStandingAndTurnsAsItMoves) {
    SpawnPartnerFigure(6, NetplayMonPreview::kKind,
                       {{"t", static_cast<int>(UnitType::Mon_Slime)}, {"x", 0}, {"y", 0}});
    // Held by a handle, which tells when the figure has gone.
    const engine::Handle<Node> ghost = FigureOf(NetplayMonPreview::kKind);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FLOAT_EQ(AlphaOf(*ghost), 0.08f);
    EXPECT_LT(ghost->localScale().x, 0);
    MovePartnerFigure(6, {{"x", 1}});
    EXPECT_GT(ghost->localScale().x, 0);
    // The direction of the last move decides, not the side of the field: 0.5 is still right of the
    // start, but left of 1.
    MovePartnerFigure(6, {{"x", 0.5}});
    EXPECT_LT(ghost->localScale().x, 0);
    partner.Send({{"op", "despawn"}, {"obj", 6}});
    Step(2);
    // A destroyed node may still be reachable through the handle for a while, so either state
    // counts as gone.
    EXPECT_TRUE(ghost.Get() == nullptr || ghost->IsDestroyed());
    EXPECT_THAT(MatchMaking::Current()->ObjectsOf(NetplayMonPreview::kKind), IsEmpty());
}

// Every figure reaches the partner where it may be drawn and moves there, and the rooms drop none of it.
TEST_F(Figures, MyMonstersAndTheTowerIDragReachThePartnerMoveThereAndGoWhenTheyEnd) {
    Monster* monster = Summon({2, 2}, UnitType::Mon_Slime, 1e6f, 0.2f);
    Wait(0.3f);
    std::vector<json> spawned = Spawns(NetplayMonPreview::kKind);
    ASSERT_THAT(spawned, SizeIs(1));
    EXPECT_EQ(spawned[0]["props"]["t"], static_cast<int>(UnitType::Mon_Slime));
    const int monsterFigure = spawned[0]["obj"];
    // Throws away the moves sent so far, so that the count below covers just the second that
    // follows.
    partner.Take("set");
    Wait(1);
    std::vector<float> places;
    for (const json& frame : partner.Take("set")) {
        if (frame["obj"] == monsterFigure) {
            places.push_back(frame["props"]["x"]);
        }
    }
    ASSERT_THAT(places, testing::SizeIs(testing::Ge(3))) << "it moves, ten times a second";
    EXPECT_NE(places.front(), places.back());
    Kill(monster);
    Step(2);
    // Taking this frame out also lets the count after the release see the tower's alone.
    EXPECT_THAT(partner.Take("despawn"), SizeIs(1));

    // The tower waits off the field until the finger takes it, and only then does its figure go out.
    InGameShop::AddTowerCard(UnitType::Tower_2);
    // The script ends without a release, so the tower is still being dragged when its spawn is
    // checked.
    Play("wait-for card; press card; move world:1,-2 0.3; wait 0.3");
    spawned = Spawns(NetplayTowerPreview::kKind);
    ASSERT_THAT(spawned, SizeIs(1));
    EXPECT_EQ(spawned[0]["props"]["t"], static_cast<int>(UnitType::Tower_2));
    EXPECT_LT(std::abs(spawned[0]["props"]["x"].get<float>()), netplay::kFieldReach);
    Play("move world:2,-1 0.3; wait 0.3");
    std::vector<json> moves = partner.Take("set");
    // The monster's id no longer matters here; frames of any object but the tower are dropped, and
    // the last one left holds its latest place.
    std::erase_if(moves, [&](const json& frame) { return frame["obj"] != spawned[0]["obj"]; });
    ASSERT_THAT(moves, testing::Not(IsEmpty()));
    // Two units above the finger.
    EXPECT_NEAR(moves.back()["props"]["x"].get<float>(), 2, 0.05);
    // The finger is at y -1, so the tower is at -1 + 2 = 1, while x stays the finger's own.
    EXPECT_NEAR(moves.back()["props"]["y"].get<float>(), 1, 0.05);
    Play("release; wait 0.2");
    EXPECT_THAT(partner.Take("despawn"), SizeIs(1));
    EXPECT_THAT(dropped, IsEmpty());
}

}  // namespace
}  // namespace game
