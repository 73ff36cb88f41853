#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <sstream>

#include "engine/core/workers.h"
#include "engine/scene/timers.h"
#include "engine/world_fixture.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string steps;

class Probe : public Component {
public:
    void Load(const Element& element) override {
        word = element.String("word", "");
        poke = element.Handler("poke", this);
        Expose("Note", [](const std::string& text) { steps += text + " "; });
    }
    void CopyFrom(const Component& original) override { word = static_cast<const Probe&>(original).word; }
    void OnCreate() override { Note("create"); }
    void OnShown() override { Note("shown"); }
    void OnBegin() override { Note("begin"); }
    void FixedTick() override { Note("fixed"); }
    void Tick() override {
        Note("tick");
        onTick();
    }
    void LateTick() override { Note("late"); }
    void OnHidden() override { Note("hidden"); }
    void OnRemove() override { Note("remove"); }

    std::string word;
    std::function<void()> poke;
    std::function<void()> onTick = [] {};

private:
    void Note(const char* step) const { steps += node()->name() + "." + step + " "; }
};
REGISTER_COMPONENT(Probe);

// Notes its fixed ticks, and when the frame loop asks it to load ahead of one.
class Reacher : public Component {
public:
    void FixedTick() override { steps += node()->name() + ".fixed "; }
    void Tick() override {}
    void LateTick() override {}
    void LoadAheadOfFixedTick() const override { steps += node()->name() + ".ahead "; }
};
REGISTER_COMPONENT(Reacher);

using SceneTest = WorldTest;

TEST_F(SceneTest, StepsComeInOrder) {
    steps.clear();
    Node* a =
        Make(R"(<Node><Probe name="a"><Probe name="b"/><Probe name="c" active="false"/></Probe></Node>)")
            ->Find("a");
    EXPECT_EQ(std::exchange(steps, {}), "b.create c.create a.create b.shown a.shown ");
    World::Step(0.025f);
    EXPECT_EQ(std::exchange(steps, {}), "b.begin a.begin b.fixed a.fixed b.tick a.tick b.late a.late ");
    Time::SetScale(0);
    a->Destroy();
    World::Step(0.025f);
    Time::SetScale(1);
    EXPECT_EQ(steps, "b.tick a.tick b.late a.late b.hidden a.hidden c.remove b.remove a.remove ");
}

// Many steps, as in a battle: one that makes more components, enough to move the list, and one that destroys
// another keep the rest in their order; what is made starts in the next frame, what is destroyed ends with
// this one.
TEST_F(SceneTest, StepsComeInOrderWhileTheListChanges) {
    std::vector<Probe*> probes;
    probes.reserve(30);
    for (int i = 0; i < 30; ++i) {
        probes.push_back(Make(fmt::format(R"(<Probe name="p{}"/>)", i))->Get<Probe>());
    }
    World::Step(0.025f);
    std::string made;
    probes[3]->onTick = [&] {
        for (int i = 0; i < 40; ++i) {
            Make(fmt::format(R"(<Probe name="n{}"/>)", i));
            made += fmt::format("n{}.create n{}.shown ", i, i);
        }
    };
    probes[5]->onTick = [&] { probes[20]->node()->Destroy(); };
    steps.clear();
    World::Step(0.025f);
    std::string expected;
    for (int i = 0; i < 30; ++i) {
        expected += fmt::format("p{}.tick ", i);
        expected += i == 3 ? made : "";
    }
    EXPECT_EQ(steps.substr(steps.find("p0.tick"), expected.size()), expected);
    probes[3]->onTick = [] {};
    probes[5]->onTick = [] {};
    steps.clear();
    World::Step(0.025f);
    EXPECT_THAT(steps, HasSubstr("p29.tick n0.tick n1.tick"));
    EXPECT_THAT(steps, testing::Not(HasSubstr("p20.")));
}

// The frame loop asks a component that reaches further in its fixed tick to load ahead, before that tick,
// in fixed ticks only, and never once it is gone; the ticks keep their order.
TEST_F(SceneTest, ComponentsLoadAheadOfTheirFixedTicksOnly) {
    std::vector<Node*> nodes;
    nodes.reserve(20);
    for (int i = 0; i < 20; ++i) {
        nodes.push_back(Make(fmt::format(R"(<Reacher name="r{}"/>)", i)));
    }
    World::Step(Time::kFixedDelta);
    nodes[12]->Destroy();
    World::Step(Time::kFixedDelta);
    steps.clear();
    World::Step(Time::kFixedDelta);
    std::string fixed;
    int asked = 0;
    for (int i = 0; i < 20; ++i) {
        const std::string name = fmt::format("r{}", i);
        const size_t tick = steps.find(name + ".fixed ");
        const size_t ahead = steps.find(name + ".ahead ");
        fixed += i == 12 ? "" : name + ".fixed ";
        if (ahead != std::string::npos) {
            ++asked;
            EXPECT_LT(ahead, tick) << name;
        }
    }
    EXPECT_GT(asked, 10);
    EXPECT_THAT(steps, testing::Not(HasSubstr("r12.")));
    std::string ticks;
    std::istringstream words(steps);
    for (std::string word; words >> word;) {
        ticks += word.ends_with(".fixed") ? word + " " : "";
    }
    EXPECT_EQ(ticks, fixed);
    steps.clear();
    Time::SetScale(0);
    World::Step(Time::kFixedDelta);
    Time::SetScale(1);
    EXPECT_EQ(steps, "");
}

TEST_F(SceneTest, ACallbackMayDestroyAnythingAndAFailureCostsOnlyItself) {
    Node* root = Make(R"(<Node><Probe name="a"/><Probe name="b"/></Node>)");
    const Handle<Probe> a = root->Find<Probe>("a");
    const Handle<Probe> b = root->Find<Probe>("b");
    int fired = 0;
    Timer::After(b, 0.1f, [&] { ++fired; });
    a->onTick = [&] {
        b->node()->Destroy();
        root->Destroy();
        Fail("oops");
    };
    b->onTick = [&] { fired += 10; };
    Play(1);
    EXPECT_EQ(fired, 10);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("/a: oops")));
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_THROW(b->node(), Error);
}

TEST_F(SceneTest, TransformsFollowMirroredParents) {
    Node* child = Make(R"(<Node position="10 0" scale="-2 2"><Node name="child" position="1 1"/></Node>)")
                      ->Find("child");
    EXPECT_EQ(child->position(), (Vec2{8, 2}));
    child->parent()->SetLocalPosition({});
    EXPECT_EQ(child->position(), (Vec2{-2, 2}));
    child->SetRotation(30);
    EXPECT_NEAR(child->rotation(), 30, 1e-3);
    child->SetParent(nullptr, true);
    EXPECT_EQ(child->position(), (Vec2{-2, 2}));
    EXPECT_NEAR(child->rotation(), 30, 1e-3);
    EXPECT_NEAR(child->localScale().x, -2, 1e-3);
}

// A move marks only the node; those below it find out when they are asked. Whichever were asked before, in
// whatever order, moved once or twice in between, and however they came or went, all follow.
TEST_F(SceneTest, EveryDescendantFollowsAMoveWhicheverWereAskedBefore) {
    Node* top = Make(R"(<Node>
        <Node name="p" position="1 0">
          <Node name="a" position="0 1"/><Node name="b" position="0 2"><Node name="g" position="0 1"/></Node>
          <Node name="c" position="0 3"/><Node name="d" position="0 4"/>
        </Node>
        <Node name="q" position="10 0"><Node name="r" position="0 1"/></Node>
      </Node>)");
    const auto at = [top](std::string_view path) { return top->Find(path)->position(); };
    Node* p = top->Find("p");
    Node* q = top->Find("q");
    // Only some asked, in and out of the children's order.
    at("d");
    at("g");
    p->SetLocalPosition({2, 0});
    EXPECT_EQ(at("a"), (Vec2{2, 1}));
    EXPECT_EQ(at("g"), (Vec2{2, 3}));
    EXPECT_EQ(at("d"), (Vec2{2, 4}));
    at("c");
    p->SetLocalPosition({3, 0});
    for (const auto& [path, x, y] :
         {std::tuple{"a", 3.f, 1.f}, {"b", 3.f, 2.f}, {"g", 3.f, 3.f}, {"c", 3.f, 3.f}, {"d", 3.f, 4.f}}) {
        EXPECT_EQ(at(path), (Vec2{x, y})) << path;
    }
    // One that was up to date moves to a parent whose other child is up to date too.
    at("r");
    at("c");
    top->Find("c")->SetParent(q);
    EXPECT_EQ(at("c"), (Vec2{10, 3}));
    q->SetLocalPosition({20, 0});
    EXPECT_EQ(at("r"), (Vec2{20, 1}));
    EXPECT_EQ(at("c"), (Vec2{20, 3}));
    // Up-to-date children that go away are no longer there to mark.
    at("a");
    at("d");
    top->Find("a")->Destroy();
    Play(0.1f);
    p->SetLocalPosition({4, 0});
    EXPECT_EQ(at("d"), (Vec2{4, 4}));
    EXPECT_EQ(at("g"), (Vec2{4, 3}));
    // Two moves with nothing asked in between, then one of the grandchild's parent alone.
    p->SetLocalPosition({5, 0});
    p->SetLocalScale(2);
    EXPECT_EQ(at("g"), (Vec2{5, 6}));
    top->Find("b")->SetLocalPosition({0, 1});
    EXPECT_EQ(at("g"), (Vec2{5, 4}));
    EXPECT_EQ(at("d"), (Vec2{5, 8}));
}

// A node that only follows its parent multiplies by the local matrix it kept; that matrix must be the very
// one its local transform gives, to the bit, through turns of a quarter and a half, mirrors, flattening
// scales, tiny and negative-zero angles, and after each way of changing it.
TEST_F(SceneTest, FollowersKeepTheirLocalTransformsToTheBit) {
    Node* top = Make(R"(<Node position="3 4">
        <Node name="arm" rotation="90" scale="-1 1" position="0.1 0.2">
          <Node name="hand" rotation="180" scale="2 -0.5" position="1 0">
            <Node name="tip" rotation="0.000001" position="0.3 0.7">
              <Node name="leaf" rotation="-0" scale="-0.25 3" position="-1 2"/>
            </Node>
          </Node>
        </Node>
      </Node>)");
    std::map<const Node*, Vec2> origins;
    const auto worked = [&](const Node* node) {
        std::vector<const Node*> chain;
        for (const Node* at = node; at != top->parent(); at = at->parent()) {
            chain.push_back(at);
        }
        Affine world = top->parent()->WorldTransform();
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            world = world * Affine::From(origins[*at] + (*at)->localPosition(), (*at)->localRotation(),
                                         (*at)->localScale());
        }
        return world;
    };
    const std::vector<Node*> nodes{top, top->Find("arm"), top->Find("arm/hand"), top->Find("tip"),
                                   top->Find("leaf")};
    const auto check = [&](std::string_view after) {
        // The deepest first, and then the others, as the draw walk and the game ask in either order.
        for (Node* node : {nodes[4], nodes[0], nodes[2], nodes[1], nodes[3]}) {
            const Affine expected = worked(node);
            // To the bit, where -0 and 0 differ.
            using Bits = std::array<std::uint32_t, 6>;
            EXPECT_EQ(std::bit_cast<Bits>(node->WorldTransform()), std::bit_cast<Bits>(expected))
                << node->name() << " after " << after;
        }
    };
    check("the start");
    for (const float degrees : {37.0f, 90.0f, 180.0f, -0.0f, 1e-7f, -270.0f}) {
        top->SetLocalRotation(degrees);
        top->SetLocalPosition({degrees / 7, -degrees});
        check("the top turned");
    }
    nodes[2]->SetLocalRotation(270);
    check("the hand turned");
    nodes[2]->SetLocalPosition({0.75f, -1.5f});
    check("the turned hand shifted");
    // Turned, then shifted, with nothing asked in between.
    nodes[1]->SetLocalRotation(33);
    nodes[1]->SetLocalPosition({-0.5f, 0.25f});
    check("the arm turned and shifted");
    top->SetLocalScale({-1, 2});
    check("the top mirrored");
    nodes[3]->SetLocalScale({-3, 0});
    top->SetLocalPosition({5, 5});
    check("the tip flattened");
    nodes[3]->SetOrigin({0.5f, -0.25f});
    origins[nodes[3]] = {0.5f, -0.25f};
    check("the tip's origin moved");
    top->SetLocalRotation(45);
    check("the top turned again");
    nodes[4]->SetParent(nodes[1], true);
    top->SetLocalPosition({-2, 1});
    check("the leaf moved to the arm");
}

// The count of changes goes round after some four thousand million; what was up to date before must not look
// so after.
TEST_F(SceneTest, TransformsFollowMovesAcrossTheCountGoingRound) {
    Node* top = Make(R"(<Node><Node name="a" position="1 0"/><Node name="b" position="0 1"/></Node>)");
    EXPECT_EQ(top->Find("a")->position(), (Vec2{1, 0}));
    EXPECT_EQ(top->Find("b")->position(), (Vec2{0, 1}));
    Node::SkipTransformEpochsTo(std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(top->Find("a")->position(), (Vec2{1, 0}));
    top->SetLocalPosition({10, 0});
    EXPECT_EQ(top->Find("a")->position(), (Vec2{11, 0}));
    EXPECT_EQ(top->Find("b")->position(), (Vec2{10, 1}));
    top->SetLocalPosition({20, 0});
    EXPECT_EQ(top->Find("b")->position(), (Vec2{20, 1}));
}

// Nodes moved on the workers, one thread to a node, are followed by their children as any others are, also
// when the count of changes goes round on the way.
TEST_F(SceneTest, NodesMovedApartOnTheWorkersAreFollowed) {
    std::vector<Node*> tops(64);
    for (Node*& top : tops) {
        top = Make(R"(<Node><Node name="child" position="1 0"/></Node>)");
    }
    Workers::SetThreads(4);
    for (const uint32_t epoch : {100u, std::numeric_limits<uint32_t>::max()}) {
        Node::SkipTransformEpochsTo(epoch);
        for (Node* top : tops) {
            top->Find("child")->position();
        }
        std::array<Node::MovesApart, 8> moves;
        Workers::ForEach(moves.size(), [&](size_t part) {
            for (size_t i = part; i < tops.size(); i += moves.size()) {
                tops[i]->SetLocalPosition({static_cast<float>(i), 0}, moves[part]);
                tops[i]->SetLocalRotation(90, moves[part]);
                tops[i]->SetLocalScale({2, 2}, moves[part]);
            }
        });
        Node::MovesApart all;
        for (const Node::MovesApart& each : moves) {
            all.Add(each);
        }
        all.Moved();
        for (size_t i = 0; i < tops.size(); ++i) {
            const Vec2 at = tops[i]->Find("child")->position();
            EXPECT_NEAR(at.x, static_cast<float>(i), 1e-5) << i << " " << epoch;
            EXPECT_NEAR(at.y, 2, 1e-5) << i << " " << epoch;
        }
        for (Node* top : tops) {
            top->SetLocalRotation(0);
            top->SetLocalScale(1);
        }
    }
    Workers::SetThreads(0);
}

TEST_F(SceneTest, AHeldSceneWaitsAndKeptNodesSurviveIt) {
    Templates::Define("next", "<Node/>");
    const Handle<Node> left = Make("<Node/>");
    const Handle<Node> kept = Make("<Node/>");
    kept->KeepAcrossScenes();
    World::LoadSceneHeld("next");
    Play(0.1f);
    EXPECT_NE(left.Get(), nullptr);
    World::ReleaseHeldScene();
    World::Step(0);
    EXPECT_EQ(World::SceneName(), "next");
    EXPECT_EQ(left.Get(), nullptr);
    EXPECT_NE(kept.Get(), nullptr);
    EXPECT_THROW(World::LoadScene("nowhere"), Error);
}

TEST_F(SceneTest, TimersFollowTheirClocks) {
    std::array<int, 3> fired{};
    for (const Clock clock : {Clock::Scaled, Clock::Unscaled, Clock::Real}) {
        Timer::Every(
            this, 0.5f, [&, clock] { ++fired[ToInt(clock)]; }, clock);
    }
    Play(1);
    Time::SetScale(0);
    Play(1);
    Time::SetSuspended(true);
    Play(1);
    Time::SetSuspended(false);
    Time::SetScale(1);
    EXPECT_THAT(fired, ElementsAre(2, 4, 6));
}

// A slow frame on the real clock takes the steps it may and no more: its game time is cut to what they
// cover, so the game's clock slows where the unscaled one goes on, and nothing is left to catch up later.
// Allowed less than a step, frames take one only now and then.
TEST_F(SceneTest, ASlowFrameTakesAtMostItsStepsAndTheGameClockSlows) {
    Make(R"(<Reacher name="r"/>)");
    const auto fixedTicks = [] {
        int count = 0;
        for (size_t at = steps.find("r.fixed"); at != std::string::npos; at = steps.find("r.fixed", at + 1)) {
            ++count;
        }
        steps.clear();
        return count;
    };
    Time::SetScale(2);
    World::Step(1.0f / 60);
    fixedTicks();
    const double scaled = Time::Now();
    const double unscaled = Time::Now(Clock::Unscaled);
    World::Step(0.1f, 3);
    EXPECT_EQ(fixedTicks(), 3) << "a tenth of a second at x2 is ten steps";
    EXPECT_EQ(World::LastSteps().count, 3);
    EXPECT_NEAR(Time::Now(Clock::Unscaled) - unscaled, 0.1, 1e-6);
    EXPECT_NEAR(Time::Now() - scaled, 3 * Time::kFixedDelta, 1e-6);
    EXPECT_NEAR(Time::Delta(), 3 * Time::kFixedDelta, 1e-6) << "the frame's ticks see the shorter frame";
    // The next frame has only its own steps to take: one or two at x2.
    World::Step(1.0f / 60, 3);
    EXPECT_THAT(fixedTicks(), testing::AllOf(testing::Ge(1), testing::Le(2)));
    // Half a step's time a frame: a step every other frame.
    int taken = 0;
    for (int frame = 0; frame < 10; ++frame) {
        World::Step(1.0f / 60, 0.5f);
        taken += fixedTicks();
        EXPECT_NEAR(Time::Delta(), Time::kFixedDelta / 2, 1e-6);
    }
    EXPECT_THAT(taken, testing::AllOf(testing::Ge(4), testing::Le(6)));
    // Without a cap, as under the driver, every step due is taken.
    World::Step(0.1f);
    EXPECT_EQ(fixedTicks(), 10);
    Time::SetScale(1);
}

TEST_F(SceneTest, IncludesTakeParametersChangesSlotsAndStyles) {
    Templates::Define(
        "theme",
        R"(<Theme><value name="motto" is="onward"/><style for="Probe" name="loud" word="@motto"/></Theme>)");
    Templates::Define(
        "Frame",
        R"(<Probe params="title extra="><Probe name="title" word="$title!"/><Probe name="extra" if="$extra"/>
                                  <Node name="content"><Slot/></Node><Probe name="foot"/></Probe>)");
    Templates::Define("Dialog",
                      R"(<Frame title="plain"><Probe name="ok" style="loud" poke="Note:poked"/></Frame>)");
    Node* node = Make(R"(<Dialog title="Hi"><Set target="foot" word="set"/><Node name="more"/></Dialog>)");
    EXPECT_EQ(node->Find<Probe>("title")->word, "Hi!");
    EXPECT_EQ(node->Find<Probe>("content/ok")->word, "onward");
    EXPECT_EQ(node->Find<Probe>("foot")->word, "set");
    EXPECT_NE(node->TryFind("content/more"), nullptr);
    EXPECT_EQ(node->TryFind("extra"), nullptr);

    Templates::Define("Named", R"(<Probe name="inner" word="named"/>)");
    Node* holder = Make(R"(<Node><Named/><Named name="outer"/><Frame title="x"/></Node>)");
    EXPECT_EQ(holder->Find<Probe>("inner")->word, "named");
    EXPECT_EQ(holder->Find<Probe>("outer")->word, "named");
    EXPECT_NE(holder->TryFind("Frame"), nullptr);
    steps.clear();
    node->Find<Probe>("ok")->poke();
    EXPECT_EQ(steps, "poked ");
}

TEST_F(SceneTest, AWrongTemplateNamesItsLineAndLeavesNothingBehind) {
    Templates::Define("Needy", R"(<Node params="size"/>)");
    const std::pair<const char*, const char*> cases[] = {
        {"<Nonesuch/>", "Nonesuch"},
        {R"(<Probe wrod="x"/>)", "unknown attribute \"wrod\""},
        {R"(<Probe poke="Absent"/>)", "Absent"},
        {R"(<Node position="1 two"/>)", "numbers"},
        {R"(<Node layer="Nowhere"/>)", "Nowhere"},
        {R"(<Probe word="@unset"/>)", "unset"},
        {R"(<Probe style="unset"/>)", "unset"},
        {"<Needy/>", "size"},
        {R"(<Needy size="1"><Set target="x"/></Needy>)", "no node \"x\""},
        {"<stray/>", "unknown element"},
        {R"(<Animator><state name="a"><track target="x" property="y" keys="0:0"/></state></Animator>)",
         "no node \"x\""},
    };
    for (const auto& [xml, message] : cases) {
        EXPECT_THAT([xml = xml] { Make(fmt::format("<Node>\n{}</Node>", xml)); },
                    testing::ThrowsMessage<Error>(testing::AllOf(HasSubstr(":2: "), HasSubstr(message))))
            << xml;
        EXPECT_THAT(World::Scene()->children(), testing::IsEmpty());
    }
}

TEST_F(SceneTest, ACloneHasTheLiveState) {
    Node* original = Make(R"(<Node><Probe name="a" word="old"/><Node name="gone"/></Node>)");
    original->Find<Probe>("a")->word = "new";
    original->Find("a")->SetLocalPosition({1, 2});
    original->Find("gone")->Destroy();
    Make(R"(<Probe word="added"/>)")->SetParent(original);
    const Node* copy = original->Clone(nullptr);
    World::Step(0);
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->Find<Probe>("a")->word, "new");
    EXPECT_EQ(copy->Find("a")->localPosition(), (Vec2{1, 2}));
    EXPECT_EQ(copy->children().back()->Get<Probe>()->word, "added");
}

}  // namespace
}  // namespace engine
