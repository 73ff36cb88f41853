#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include "engine/animation/animator.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/body.h"
#include "engine/physics/solver.h"
#include "engine/world_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;

class Sensor : public Component {
public:
    void OnContactEnter(Collider* other) override {
        heard += "+" + other->node()->name();
        onEnter(other);
    }
    void OnContactExit(Collider* other) override { heard += "-" + other->node()->name(); }
    void OnCollisionEnter(const Collision& collision) override {
        normal = collision.normal;
        heard += "*" + collision.other->node()->name();
    }
    void OnCollisionExit(const Collision& collision) override {
        heard += "/" + collision.other->node()->name();
    }

    std::string heard;
    Vec2 normal;
    std::function<void(Collider*)> onEnter = [](Collider*) {};
};
REGISTER_COMPONENT(Sensor);

// The tests' colliders are all on the default layer, so they hold whatever layers the game declares.
class PhysicsTest : public WorldTest {
protected:
    PhysicsTest() { Layer::Declare("Default", "Default"); }
};

TEST_F(PhysicsTest, MotionlessTriggersReportExitsAtOnceAndFreshEntersLater) {
    Node* root = Make(R"(<Node><CircleCollider name="area" with="Sensor" trigger="true" radius="2"/>
        <BoxCollider name="a" trigger="true" position="2.4 0"/><BoxCollider name="far" position="2.4 2.4"/></Node>)");
    std::string& heard = root->Find<Sensor>("area")->heard;
    Play(0.1f);
    EXPECT_EQ(heard, "+a");
    root->Find("a")->SetActive(false);
    root->Find("a")->SetActive(true);
    EXPECT_EQ(heard, "+a-a");
    Play(0.1f);
    EXPECT_EQ(std::exchange(heard, {}), "+a-a+a");
    root->Find("area")->SetLocalScale(2);
    Play(0.1f);
    root->Find("a")->SetPosition({9, 0});
    Play(0.1f);
    root->Find("far")->Destroy();
    Play(0.1f);
    EXPECT_EQ(heard, "+far-a-far");
}

// The triggers keep their sweep's order from step to step; whatever passes, comes, goes, grows or shrinks,
// each must touch exactly what a fresh look finds there.
TEST_F(PhysicsTest, TriggersThatOvertakeComeAndGoTouchWhatAFreshLookFinds) {
    std::string xml = "<Node>";
    for (int i = 0; i < 10; ++i) {
        xml +=
            fmt::format(R"(<CircleCollider name="t{}" trigger="true" radius="0.6" position="{} 0"/>)", i, i);
        xml += fmt::format(R"(<BoxCollider name="s{}" size="0.5 0.5" position="{} 0.3"/>)", i, 12 - i);
    }
    Node* root = Make(xml + "</Node>");
    const auto names = [](std::vector<Collider*> colliders, const Collider* self) {
        std::erase(colliders, self);
        std::vector<std::string> found;
        found.reserve(colliders.size());
        for (const Collider* collider : colliders) {
            found.push_back(collider->node()->name());
        }
        std::ranges::sort(found);
        return found;
    };
    int touches = 0;
    std::array<float, 10> along{};
    for (int step = 0; step < 120; ++step) {
        for (int i = 0; i < 10; ++i) {
            // Each stands still now and then, and some solid ones always do.
            if ((step / 6 + i) % 3 != 0) {
                along.at(i) += 0.05f;
            }
            Node* trigger = root->Find(fmt::format("t{}", i));
            trigger->SetPosition({static_cast<float>(i) + along.at(i) * static_cast<float>(i % 3 + 1), 0});
            root->Find(fmt::format("s{}", i))
                ->SetPosition(
                    {12.0f - static_cast<float>(i) - along.at(i) * static_cast<float>(i % 4), 0.3f});
            if (step % 7 == i % 7) {
                trigger->SetActive(!trigger->IsActiveSelf());
            }
            // Some circles change their size as they go, by their radius or by their node's scale.
            if (step % 11 == i % 5) {
                auto* circle = trigger->Get<CircleCollider>();
                circle->SetRadius(circle->radius() == 0.6f ? 0.9f : 0.6f);
            }
            if (step % 13 == i % 4) {
                trigger->SetLocalScale(trigger->localScale().x == 1 ? 1.5f : 1);
            }
        }
        World::Step(Time::kFixedDelta);
        for (int i = 0; i < 10; ++i) {
            const Node* trigger = root->Find(fmt::format("t{}", i));
            if (!trigger->IsActiveSelf()) {
                continue;
            }
            const auto* collider = trigger->Get<Collider>();
            const std::vector<std::string> touching = names(collider->Contacts(), collider);
            const float radius = trigger->Get<CircleCollider>()->radius() * trigger->localScale().x;
            ASSERT_EQ(touching, names(Physics::OverlapCircleAll(trigger->position(), radius), collider))
                << "trigger " << i << " at step " << step;
            touches += static_cast<int>(touching.size());
        }
    }
    EXPECT_GT(touches, 200);
}

// Two that stood still touch as they did in the last step, until either changes.
TEST_F(PhysicsTest, StillBoxesTouchAsBeforeUntilOneChanges) {
    // A diamond, and a box by its corner whose bounds always meet the diamond's.
    Node* root =
        Make(R"(<Node><BoxCollider name="area" with="Sensor" trigger="true" size="2 2" rotation="45"/>
        <BoxCollider name="a" size="1.4 1.4" position="1.3 1.3"/><BoxCollider name="b" position="5 0" active="false"/></Node>)");
    std::string& heard = root->Find<Sensor>("area")->heard;
    auto* a = root->Find<BoxCollider>("a");
    Play(0.1f);
    a->SetSize({0.5f, 0.5f});
    Play(0.1f);
    EXPECT_EQ(heard, "+a-a");
    root->Find("b")->SetActive(true);  // The search between the two may now go the other way.
    Play(0.1f);
    a->SetSize({1.4f, 1.4f});
    Play(0.1f);
    EXPECT_EQ(heard, "+a-a+a");
    root->Find("b")->SetActive(false);
    Play(0.1f);
    root->Find("area")->SetLocalRotation(0);
    Play(0.1f);
    EXPECT_EQ(heard, "+a-a+a");
    root->Find("area")->SetPosition({9, 0});
    Play(0.1f);
    EXPECT_EQ(heard, "+a-a+a-a");
}

// Box2D tells of each contact between two fixtures; two colliders touch from the first of theirs to the last.
TEST_F(PhysicsTest, SolidCollidersTouchOnceWhateverTheirFixturesDo) {
    Node* root = Make(R"(<Node><EdgeCollider name="wall" points="2 -3, 2 0, 2 3"/>
        <Body name="ball" with="Sensor"><CircleCollider name="round" radius="0.5"/></Body></Node>)");
    Body* ball = root->Find<Body>("ball");
    Sensor* heard = root->Find<Sensor>("ball");
    const auto walk = [&](Vec2 by, int steps) {
        for (int step = 0; step < steps; ++step) {
            ball->MovePosition(ball->position() + by);
            World::Step(Time::kFixedDelta);
        }
    };
    walk({0.1f, 0}, 30);  // Against the wall where its two pieces meet.
    EXPECT_EQ(heard->heard, "*wall");
    EXPECT_NEAR(ball->position().x, 1.5f, 0.05f);
    EXPECT_NEAR(heard->normal.x, -1, 1e-3);
    walk({0.02f, 0.05f}, 30);                              // Along it, off the lower piece.
    root->Find<CircleCollider>("round")->SetRadius(0.6f);  // Made anew in the solver, still touching.
    walk({0.02f, 0}, 5);
    EXPECT_EQ(heard->heard, "*wall");
    walk({-0.1f, 0}, 10);
    EXPECT_EQ(heard->heard, "*wall/wall");
    walk({0.1f, 0}, 10);
    root->Find("wall")->Destroy();
    walk({0, 0}, 2);
    EXPECT_EQ(heard->heard, "*wall/wall*wall/wall");
}

TEST_F(PhysicsTest, AShotThatHidesItselfHitsOnlyOnce) {
    Node* root = Make(R"(<Node><CircleCollider name="shot" with="Sensor" trigger="true"/>
        <CircleCollider name="a"/><CircleCollider name="b"/></Node>)");
    Sensor* shot = root->Find<Sensor>("shot");
    shot->onEnter = [&](Collider*) { shot->node()->SetActive(false); };
    Play(0.1f);
    EXPECT_EQ(shot->heard, "+a-a");
}

TEST_F(PhysicsTest, AHitAreaThatAFastClipFlicksOnStillHits) {
    Node* root = Make(
        R"(<Animator speed="200"><CircleCollider name="blade" with="Sensor" trigger="true" enabled="false"/>
        <CircleCollider name="a"/><state name="Cut"><track target="blade" property="enabled" keys="0:0, 0.1:1, 0.2:0"/></state></Animator>)");
    root->Get<Animator>()->Play("Cut");
    Play(0.2f);
    EXPECT_EQ(root->Find<Sensor>("blade")->heard, "+a-a");
}

TEST_F(PhysicsTest, QueriesSeeCollidersAsTheyStandNow) {
    Node* root = Make(R"(<Node><BoxCollider name="box" size="4 1" rotation="90" position="5 0"/>
        <CircleCollider name="ball" position="2 0"/><EdgeCollider name="line" points="8 -1, 8 1"/></Node>)");
    Collider* box = root->Find<Collider>("box");
    Collider* ball = root->Find<Collider>("ball");
    EXPECT_EQ(Physics::OverlapPoint({5, 1.9f}), box);
    EXPECT_EQ(Physics::OverlapPoint({6, 0}), nullptr);
    EXPECT_THAT(Physics::OverlapCircleAll({3.5f, 0}, 1.1f), ElementsAre(box, ball));
    std::vector<float> distances;
    for (const RayHit& hit : Physics::RaycastAll({}, {1, 0}, 100)) {
        distances.push_back(hit.distance);
    }
    EXPECT_THAT(distances, testing::Pointwise(testing::FloatNear(1e-3f), {1.5f, 4.5f, 8.0f}));
    ball->node()->SetPosition({0, 7});
    EXPECT_EQ(Physics::OverlapPoint({0, 7}), ball);
    // A line may grow beyond the points that a shape keeps within itself, and shrink back.
    auto* line = root->Find<EdgeCollider>("line");
    line->SetPoints({{8, -1}, {8, 1}, {9, 1}, {9, -1}, {10, -1}, {10, 3}});
    EXPECT_EQ(Physics::OverlapPoint({10, 2.5f}), line);
    EXPECT_EQ(line->Bounds().max, (Vec2{10, 3}));
    line->SetPoints({{8, -1}, {8, 1}});
    EXPECT_EQ(Physics::OverlapPoint({10, 2.5f}), nullptr);
    EXPECT_EQ(Physics::OverlapPoint({8, 0.5f}), line);
    EXPECT_EQ(line->Bounds().max, (Vec2{8, 1}));
    line->SetPoints({{8, -1}, {8, 1}, {9, 1}, {9, -1}, {9, -2}});
    EXPECT_EQ(Physics::OverlapPoint({9, -1.5f}), line);
    EXPECT_EQ(line->Bounds().min, (Vec2{8, -2}));
}

// Between steps a query weighs each collider where it stands then, not where the last step left it.
TEST_F(PhysicsTest, QueriesBetweenStepsSeeWhatMovedOrChangedSince) {
    Node* root = Make(R"(<Node><CircleCollider name="area" trigger="true" radius="1"/>
        <CircleCollider name="a" trigger="true" radius="0.5" position="3 0"/>
        <CircleCollider name="b" radius="0.5" position="0 3"/><BoxCollider name="c" position="-3 0"/></Node>)");
    auto* a = root->Find<CircleCollider>("a");
    auto* b = root->Find<CircleCollider>("b");
    Play(0.1f);
    const auto found = [](Vec2 centre, float radius) {
        std::string names;
        for (const Collider* collider : Physics::OverlapCircleAll(centre, radius)) {
            names += collider->node()->name();
        }
        return names;
    };
    EXPECT_EQ(found({0, 0}, 2.6f), "areaabc");
    a->node()->SetPosition({5, 0});
    b->SetRadius(0.2f);
    root->Find("c")->SetLocalScale(0.2f);
    EXPECT_EQ(found({0, 0}, 2.6f), "area");
    EXPECT_EQ(found({5, 0.4f}, 0), "a");
    a->node()->SetLocalScale(2);
    EXPECT_EQ(found({5, 0.9f}, 0), "a");
    EXPECT_EQ(found({0, 3}, 0.25f), "b");
    Play(0.1f);
    EXPECT_EQ(found({0, 0}, 2.85f), "areab");
}

TEST_F(PhysicsTest, WallsStopSteeredBodiesAndBounceFreeOnes) {
    Node* root = Make(R"(<Node><EdgeCollider points="3 -9, 3 9"/>
        <Body name="walker" position="0 5"><CircleCollider/></Body>
        <Body name="ball" with="Sensor"><CircleCollider bounce="1"/></Body></Node>)");
    Body* walker = root->Find<Body>("walker");
    Body* ball = root->Find<Body>("ball");
    ball->SetVelocity({20, 0});
    for (int step = 0; step < 100; ++step) {
        walker->MovePosition(walker->position() + Vec2{0.1f, 0});
        World::Step(0.0201f);
    }
    EXPECT_NEAR(walker->position().x, 2.5f, 0.05f);
    EXPECT_NEAR(ball->velocity().x, -20, 0.1f);
    EXPECT_NEAR(root->Find<Sensor>("ball")->normal.x, -1, 1e-3);
}

// The solver follows the solid colliders of each layer, also one that otherwise holds only triggers, as they
// turn solid or back, change layers and change shape.
TEST_F(PhysicsTest, AWallStopsWalkersExactlyWhileItIsSolidInALayerThatMeetsThem) {
    Layer::Declare("Walls", "Default");
    Node* root = Make(R"(<Node><EdgeCollider name="wall" layer="Walls" trigger="true" points="3 -9, 3 9"/>
        <CircleCollider name="mark" layer="Walls" trigger="true" position="0 -5"/>
        <Body name="walker"><CircleCollider/></Body></Node>)");
    auto* wall = root->Find<EdgeCollider>("wall");
    Body* walker = root->Find<Body>("walker");
    const auto walk = [&] {
        walker->node()->SetPosition({0, 0});
        for (int step = 0; step < 50; ++step) {
            walker->MovePosition(walker->position() + Vec2{0.1f, 0});
            World::Step(Time::kFixedDelta);
        }
        return walker->position().x;
    };
    EXPECT_NEAR(walk(), 5, 0.05f);
    wall->SetTrigger(false);
    EXPECT_NEAR(walk(), 2.5f, 0.05f);
    wall->SetTrigger(true);
    EXPECT_NEAR(walk(), 5, 0.05f);
    wall->SetTrigger(false);
    wall->node()->SetLayer(Layer::Named("Default"));
    EXPECT_NEAR(walk(), 2.5f, 0.05f);
    wall->node()->SetLayer(Layer::Named("Walls"));
    wall->SetEdgeRadius(1);
    EXPECT_NEAR(walk(), 1.5f, 0.05f);
}

// What a measuring tool records of a step must be what Box2D is about to do: the steering and the search for
// times of impact already set, every step once, and nothing once the watch is taken away.
TEST_F(PhysicsTest, AWatchSeesEachStepAsTheGameSetItUp) {
    Node* root = Make(R"(<Node><Body name="walker"><CircleCollider/></Body>
        <Body name="ball" position="0 5"><CircleCollider/></Body></Node>)");
    Body* walker = root->Find<Body>("walker");
    std::vector<std::pair<float, bool>> seen;  // The walker's speed across, and whether impacts are searched.
    Solver::WatchSteps([&seen](const b2World& world) {
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() == b2_dynamicBody && body->GetPosition().y < 1) {
                seen.emplace_back(body->GetLinearVelocity().x, world.GetContinuousPhysics());
            }
        }
    });
    walker->MovePosition({0.1f, 0});
    World::Step(0.0201f);
    root->Find<Body>("ball")->SetVelocity({20, 0});
    World::Step(0.0201f);
    Solver::WatchSteps(nullptr);
    World::Step(0.0201f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].first, 0.1f / Time::kFixedDelta, 1e-3f);
    EXPECT_FALSE(seen[0].second);
    EXPECT_NEAR(seen[1].first, 0, 1e-3f);
    EXPECT_TRUE(seen[1].second);
}

// Box2D works a body's mass out anew from its fixtures whenever they change; after each step every body has
// the mass it was given, however that came about, and only bodies with a change are set again.
TEST_F(PhysicsTest, EveryBodyHasItsOwnMassAfterEachChange) {
    Node* root = Make(R"(<Node><Body name="light" mass="2"><CircleCollider name="shape"/></Body>
        <Body name="heavy" mass="5" position="0 5"><CircleCollider/></Body></Node>)");
    Body* light = root->Find<Body>("light");
    const auto masses = [] {
        std::vector<std::pair<float, float>> found;  // By height: the light body's first.
        for (const b2Body* body = Solver::Box2dWorld().GetBodyList(); body; body = body->GetNext()) {
            if (body->GetType() == b2_dynamicBody) {
                found.emplace_back(body->GetPosition().y, body->GetMass());
            }
        }
        std::ranges::sort(found);
        std::vector<float> mass;
        std::ranges::transform(found, std::back_inserter(mass), &std::pair<float, float>::second);
        return mass;
    };
    const auto step = [&] {
        World::Step(Time::kFixedDelta);
        return masses();
    };
    EXPECT_THAT(step(), ElementsAre(2, 5));
    light->SetMass(3);
    EXPECT_THAT(step(), ElementsAre(3, 5));
    // A new shape gets new fixtures.
    root->Find<CircleCollider>("shape")->SetRadius(2);
    EXPECT_THAT(step(), ElementsAre(3, 5));
    light->node()->SetActive(false);
    light->SetMass(4);
    EXPECT_THAT(step(), ElementsAre(5));
    light->node()->SetActive(true);
    EXPECT_THAT(step(), ElementsAre(4, 5));
    // Set and gone within one step.
    light->SetMass(6);
    light->node()->SetActive(false);
    EXPECT_THAT(step(), ElementsAre(5));
    light->node()->SetActive(true);
    EXPECT_THAT(step(), ElementsAre(6, 5));
}

// The solver keeps the fixtures of a collider that only moves with its body, and makes them anew for any
// other change, also where a query has worked the new shape out before the step.
TEST_F(PhysicsTest, FixturesKeepUpWithEveryChangeButABodysMove) {
    Node* root = Make(R"(<Node><Body name="walker"><CircleCollider name="own"/>
        <CircleCollider name="held" radius="0.25" position="1 0"/></Body>
        <CircleCollider name="ball" with="Body" radius="0.2" position="0 -5"/>
        <CircleCollider name="wall" position="0 5"/></Node>)");
    // Each circle in the solver, by where it is in the world and how large, and whether it was there at the
    // first step: those are marked by a density, which nothing else sets (the solver sets masses itself).
    const auto circles = [&](bool mark) {
        World::Step(Time::kFixedDelta);
        std::vector<std::tuple<float, float, float, bool>> found;
        for (const b2Body* body = Solver::Box2dWorld().GetBodyList(); body; body = body->GetNext()) {
            for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
                const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
                const b2Vec2 centre = body->GetWorldPoint(circle->m_p);
                const auto round = [](float value) { return std::round(value * 100) / 100; };
                found.emplace_back(round(centre.x), round(centre.y), circle->m_radius,
                                   fixture->GetDensity() == 7);
                if (mark) {
                    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the test's own mark.
                    const_cast<b2Fixture*>(fixture)->SetDensity(7);
                }
            }
        }
        std::ranges::sort(found);
        return found;
    };
    using Circle = std::tuple<float, float, float, bool>;
    EXPECT_THAT(circles(true), ElementsAre(Circle{0, -5, 0.2f, false}, Circle{0, 0, 0.5f, false},
                                           Circle{0, 5, 0.5f, false}, Circle{1, 0, 0.25f, false}));
    root->Find<Body>("walker")->MovePosition({0.5f, 0});
    root->Find<Body>("ball")->MovePosition({0.5f, -5});
    EXPECT_THAT(circles(false), ElementsAre(Circle{0, 5, 0.5f, true}, Circle{0.5f, -5, 0.2f, true},
                                            Circle{0.5f, 0, 0.5f, true}, Circle{1.5f, 0, 0.25f, true}));
    // Changed, and left for the step to find.
    root->Find<CircleCollider>("own")->SetRadius(0.75f);
    root->Find("ball")->SetLocalScale(2);
    EXPECT_THAT(circles(false), ElementsAre(Circle{0, 5, 0.5f, true}, Circle{0.5f, -5, 0.4f, false},
                                            Circle{0.5f, 0, 0.75f, false}, Circle{1.5f, 0, 0.25f, true}));
    // Changed, and worked out by a query.
    root->Find<CircleCollider>("held")->SetRadius(0.3f);
    Physics::OverlapPointAll({9, 9});
    EXPECT_THAT(circles(true), ElementsAre(Circle{0, 5, 0.5f, true}, Circle{0.5f, -5, 0.4f, false},
                                           Circle{0.5f, 0, 0.75f, false}, Circle{1.5f, 0, 0.3f, false}));
    // Marked again from here.
    root->Find("walker")->SetLocalScale(2);
    EXPECT_THAT(circles(false), ElementsAre(Circle{0, 5, 0.5f, true}, Circle{0.5f, -5, 0.4f, true},
                                            Circle{0.5f, 0, 1.5f, false}, Circle{2.5f, 0, 0.6f, false}));
    root->Find("held")->SetLocalPosition({0, 1});
    root->Find("wall")->SetPosition({3, 5});
    EXPECT_THAT(circles(false), ElementsAre(Circle{0.5f, -5, 0.4f, true}, Circle{0.5f, 0, 1.5f, false},
                                            Circle{0.5f, 2, 0.6f, false}, Circle{3, 5, 0.5f, false}));
}

// Each player of a co-op battle computes it on their own machine: what the world held before, on other
// screens, must not change how the battle's bodies push one another.
TEST_F(PhysicsTest, ACrowdPushesAlikeWhateverTheWorldHeldBefore) {
    const auto crowd = [&] {
        std::string xml = "<Node>";
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                xml += fmt::format(R"(<Body position="{} {}"><CircleCollider radius="0.6"/></Body>)",
                                   static_cast<float>(column) - 2.5f, static_cast<float>(row) - 2.5f);
            }
        }
        Node* root = Make(xml + "</Node>");
        std::vector<Body*> bodies = root->AllInChildren<Body>();
        for (int frame = 0; frame < 60; ++frame) {
            for (Body* body : bodies) {
                body->SetVelocity(-body->position() * 3 + Vec2{body->position().y, -body->position().x});
            }
            World::Step(1.0f / 60);
        }
        std::vector<std::pair<float, float>> places;
        places.reserve(bodies.size());
        for (const Body* body : bodies) {
            places.emplace_back(body->position().x, body->position().y);
        }
        World::Clear();
        return places;
    };
    World::Clear();
    const auto fresh = crowd();
    // Another screen's bodies, made and gone in an order of their own.
    std::vector<Node*> others;
    others.reserve(40);
    for (int i = 0; i < 40; ++i) {
        others.push_back(Make(fmt::format(R"(<Body position="{} 40"><CircleCollider/></Body>)", i * 3)));
    }
    World::Step(1.0f / 60);
    for (size_t i = 0; i < others.size(); i += 3) {
        others[i]->Destroy();
    }
    World::Step(1.0f / 60);
    World::Clear();
    EXPECT_EQ(crowd(), fresh);
}

TEST_F(PhysicsTest, AnAgentWalksRoundWallsButNotBetweenCorners) {
    Node* root = Make(R"(<NavSurface min="0 0" max="6 6">
        <NavObstacle position="2.5 2.5" size="5 1"/><NavObstacle name="plug" position="5.5 3.5" active="false"/>
        <NavAgent name="agent" position="0.5 0.5" speed="4" stopDistance="0.1"/></NavSurface>)");
    NavAgent* agent = root->Find<NavAgent>("agent");
    std::string notices;
    agent->reached.Add(this, [&] { notices += "reached "; });
    agent->invalid.Add(this, [&] { notices += "invalid "; });
    EXPECT_TRUE(agent->SetDestination({0.5f, 5.5f}));
    root->Find("plug")->SetActive(true);
    EXPECT_FALSE(agent->HasPath());
    World::Step(0);
    root->Find("plug")->SetActive(false);
    EXPECT_TRUE(agent->SetDestination({0.5f, 5.5f}));
    for (int frame = 0; frame < 210; ++frame) {
        World::Step(1.0f / 60);
        ASSERT_TRUE(NavSurface::IsFree(agent->node()->position()));
    }
    EXPECT_EQ(notices, "invalid reached ");
}

// An agent that asks again from the same place hears the same, until its goal or its ground changes: then it
// hears what a newcomer standing there hears.
TEST_F(PhysicsTest, AnAgentAsksAfreshOnceItsGoalOrItsGroundChanges) {
    Node* root = Make(R"(<NavSurface min="0 0" max="10 10">
        <NavObstacle name="wall" position="5 5" size="1 8" active="false"/>
        <NavAgent name="agent" position="1.5 5.5"/></NavSurface>)");
    NavAgent* agent = root->Find<NavAgent>("agent");
    struct Case {
        bool wall;
        Vec2 goal;
    };
    std::vector<Vec2> heard;
    for (const auto& [wall, goal] :
         {Case{false, {8.5f, 5.5f}}, Case{true, {8.5f, 5.5f}}, Case{true, {1.5f, 9.5f}},
          Case{false, {8.5f, 9.5f}}, Case{false, {8.5f, 5.5f}}}) {
        root->Find("wall")->SetActive(wall);
        ASSERT_TRUE(agent->SetDestination(goal));
        Node* newcomer = Make(R"(<NavAgent position="1.5 5.5"/>)");
        ASSERT_TRUE(newcomer->Get<NavAgent>()->SetDestination(goal));
        heard.push_back(agent->MovingDirection());
        EXPECT_EQ(heard.back(), newcomer->Get<NavAgent>()->MovingDirection()) << wall << " " << goal.y;
        EXPECT_EQ(agent->MovingDirection(), heard.back());
        newcomer->Destroy();
    }
    EXPECT_EQ(heard[0], (Vec2{1, 0}));
    EXPECT_NE(heard[1], heard[0]);
    EXPECT_NE(heard[2], heard[1]);
    EXPECT_NE(heard[3], heard[2]);
    EXPECT_EQ(heard[4], heard[0]);
}

}  // namespace
}  // namespace engine
