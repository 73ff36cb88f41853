#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/animation/tween.h"
#include "engine/core/workers.h"
#include "engine/scene/property.h"
#include "engine/world_fixture.h"

namespace engine {
namespace {

class Listener : public Component {
public:
    void Load(const Element&) override {
        Expose("Hit", [this](const std::string& text) {
            heard += text;
            onHit();
        });
    }
    bool FindProperty(std::string_view name, Property& property) override {
        if (name != "level") {
            return false;
        }
        property = Property::OfFloat([this] { return level; }, [this](float value) { level = value; });
        return true;
    }

    std::string heard;
    float level = 0;
    std::function<void()> onHit = [] {};
};
REGISTER_COMPONENT(Listener);

class AnimationTest : public WorldTest {
protected:
    static Node* MakeFighter() {
        return Make(R"(<Node class="Listener" with="Animator" start="1_Idle">
            <Node name="arm" position="1 0"/>
            <state name="*_Idle"/>
            <state name="*_Attack" length="0.5" next="*_Idle">
              <track target="arm" property="x" keys="0:0, 0.5:2"/>
              <event time="0" call="Hit" text="a"/><event time="0.25" call="Hit" text="b"/><event time="0.5" call="Hit" text="c"/>
            </state>
            <state name="Spin" length="0.1" loop="true"><event time="0.05" call="Hit" text="s"/></state>
          </Node>)");
    }
};

TEST_F(AnimationTest, EachEventFiresOnceAtAnySpeedAndFrameLength) {
    for (const auto& [speed, frame] :
         {std::pair(1.0f, 0.001f), {1.0f, 0.25f}, {100.0f, 0.1f}, {0.5f, 1.0f / 60}}) {
        Node* node = MakeFighter();
        node->Get<Animator>()->SetSpeed(speed);
        node->Get<Animator>()->Play("3_Attack");
        Play(2, frame);
        EXPECT_EQ(node->Get<Listener>()->heard, "abc") << speed << " " << frame;
        EXPECT_EQ(node->Get<Animator>()->state(), "3_Idle");
        EXPECT_EQ(node->Find("arm")->localPosition().x, 1);
    }
    Node* node = MakeFighter();
    node->Get<Animator>()->Play("Spin");
    Play(0.6f, 0.3f);
    EXPECT_EQ(node->Get<Listener>()->heard, "ssssss");
}

// A clip moves a part from where it stands when the state starts: code may have moved it in between.
TEST_F(AnimationTest, AStatePosesFromWhereItsPartStoodAtItsStart) {
    Node* node = MakeFighter();
    Node* arm = node->Find("arm");
    Animator* animator = node->Get<Animator>();
    for (const float rest : {1.0f, 5.0f}) {
        arm->SetLocalPosition({rest, 2});
        animator->Play("1_Attack");
        Play(0.25f, 0.125f);
        EXPECT_NEAR(arm->localPosition().x, rest + 1, 1e-4) << rest;
        EXPECT_EQ(arm->localPosition().y, 2);
        Play(0.5f, 0.125f);
        EXPECT_EQ(arm->localPosition().x, rest);
    }
}

// A part that was missing is posed once it is found, from the rest pose that it had then, beside the parts
// found at first; a switch among the tracks only switches.
TEST_F(AnimationTest, APartFoundLaterIsPosedToo) {
    Node* node = Make(R"(<Node with="Animator" start="Sway">
        <Node name="arm" rotation="10"/>
        <state name="Sway" length="1" loop="true">
          <track target="arm" property="rotation" keys="0:0, 1:40"/>
          <track target="tail" property="active" keys="0:true" optional="true"/>
          <track target="tail" property="x" keys="0:0, 1:4" optional="true"/>
        </state>
      </Node>)");
    Play(0.25f, 0.125f);
    EXPECT_NEAR(node->Find("arm")->localRotation(), 20, 1e-4);
    Node* tail = Node::Create("tail", node);
    tail->SetLocalPosition({1, 0});
    node->Get<Animator>()->FindNewTargets();
    Play(0.25f, 0.125f);
    EXPECT_NEAR(node->Find("arm")->localRotation(), 30, 1e-4);
    EXPECT_NEAR(tail->localPosition().x, 3, 1e-4);
}

TEST_F(AnimationTest, AnEventMayHideItsOwnNode) {
    Node* node = MakeFighter();
    node->Get<Animator>()->Play("1_Attack");
    Play(0.2f, 0.1f);
    EXPECT_NEAR(node->Find("arm")->localPosition().x, 1.8f, 1e-4);
    node->Get<Listener>()->onHit = [&] { node->SetActive(false); };
    Play(0.6f, 0.3f);
    EXPECT_EQ(node->Get<Listener>()->heard, "ab");
    EXPECT_EQ(node->Find("arm")->localPosition().x, 1);
}

// Events deal the game's damage, so every player of a battle must see them in one order: that in which the
// animators were made, however many have come and gone. One made by an event plays from the next frame.
TEST_F(AnimationTest, AnimatorsAdvanceInTheOrderTheyWereMade) {
    std::vector<int> order;
    std::vector<Node*> fighters;
    const auto make = [&] {
        Node* node = MakeFighter();
        node->Get<Listener>()->onHit = [&order, id = static_cast<int>(fighters.size())] {
            order.push_back(id);
        };
        fighters.push_back(node);
        return node;
    };
    for (int i = 0; i < 40; ++i) {
        make();
    }
    const auto attack = [&](const std::vector<int>& ids) {
        for (const int id : ids) {
            fighters[id]->Get<Animator>()->Play("1_Attack");
        }
        order.clear();
        World::Step(1.0f / 60);
        return order;
    };
    std::vector<int> standing;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 == 0) {
            standing.push_back(i);
        } else {
            fighters[i]->Destroy();
        }
    }
    EXPECT_EQ(attack(standing), standing);
    for (int i = 40; i < 50; ++i) {
        make();
        standing.push_back(i);
    }
    fighters[3]->Destroy();
    std::erase(standing, 3);
    EXPECT_EQ(attack(standing), standing);
    fighters[0]->Get<Listener>()->onHit = [&] {
        order.push_back(0);
        make()->Get<Animator>()->Play("1_Attack");
    };
    EXPECT_EQ(attack({0, 6}), (std::vector<int>{0, 6}));
    EXPECT_EQ(attack({6}), (std::vector<int>{6, 50}));
}

// Animators that have nothing to do (finished, hidden) sleep, and the frames pass them by; played or shown
// again, each takes its old place: in this very frame if the frame has not reached it yet.
TEST_F(AnimationTest, SleepingAnimatorsWakeInTheirPlaces) {
    std::vector<int> order;
    std::vector<Node*> fighters;
    for (int id = 0; id < 6; ++id) {
        fighters.push_back(MakeFighter());
        fighters.back()->Get<Listener>()->onHit = [&order, id] { order.push_back(id); };
    }
    const auto animator = [&](int id) { return fighters[id]->Get<Animator>(); };
    Play(0.1f);
    fighters[2]->SetActive(false);
    fighters[4]->SetActive(false);
    Play(0.1f);
    fighters[1]->Get<Listener>()->onHit = [&] {
        order.push_back(1);
        fighters[4]->SetActive(true);
        animator(4)->Play("1_Attack");
    };
    fighters[3]->Get<Listener>()->onHit = [&] {
        order.push_back(3);
        animator(0)->Play("1_Attack");
    };
    animator(1)->Play("1_Attack");
    animator(3)->Play("1_Attack");
    World::Step(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
    order.clear();
    World::Step(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{0}));
    // Played while hidden, it starts with its showing.
    animator(2)->Play("Spin");
    Play(0.2f);
    fighters[2]->SetActive(true);
    Play(0.1f);
    EXPECT_EQ(fighters[2]->Get<Listener>()->heard, "s");
}

// A crowd's figures are posed ahead of their advance, on the workers: whatever an earlier animator's event
// does to a later one in the frame, the later one ends as if it had advanced after it.
TEST_F(AnimationTest, AnEventThatChangesALaterAnimatorChangesItsAdvanceInThatFrame) {
    const auto makeSway = [] {
        return Make(R"(<Node with="Animator" start="Sway">
            <Node name="arm" position="1 0"/>
            <state name="Sway" length="1" loop="true"><track target="arm" property="x" keys="0:0, 1:4"/></state>
          </Node>)");
    };
    struct Case {
        const char* change;
        std::function<void(Node&)> make;
    };
    const Case cases[] = {
        {"slowed", [](Node& node) { node.Get<Animator>()->SetSpeed(0.25f); }},
        {"stopped", [](Node& node) { node.Get<Animator>()->SetSpeed(0); }},
        {"played afresh", [](Node& node) { node.Get<Animator>()->Play("Sway"); }},
        {"hidden", [](Node& node) { node.SetActive(false); }},
        {"put on the clock that the pause stops",
         [](Node& node) { node.Get<Animator>()->SetClock(Clock::Unscaled); }},
    };
    for (const auto& threads : {1, 4}) {
        Workers::SetThreads(threads);
        for (const Case& each : cases) {
            Node* fighter = MakeFighter();
            Node* changed = makeSway();
            Node* same = makeSway();
            // Through a pass of the loop, so that an animator that turns over is undone too.
            Play(0.9f);
            fighter->Get<Listener>()->onHit = [&] { each.make(*changed); };
            fighter->Get<Animator>()->Play("1_Attack");
            Time::SetScale(0.5f);
            each.make(*same);
            World::Step(0.2f);
            fighter->Get<Listener>()->onHit = [] {};
            for (int frame = 0; frame < 3; ++frame) {
                EXPECT_EQ(changed->Find("arm")->localPosition().x, same->Find("arm")->localPosition().x)
                    << each.change << " on " << threads << " threads, frame " << frame;
                EXPECT_EQ(changed->Get<Animator>()->Progress(), same->Get<Animator>()->Progress())
                    << each.change;
                World::Step(0.2f);
            }
            Time::SetScale(1);
            World::Clear();
        }
    }
    Workers::SetThreads(0);
}

// An effect's animator inside a figure may pose a node that the figure's own poses too, and one state may key
// a node's "x" beside its "position": such a node is posed in the order of the animators, the later one's
// pose holding, however the work is shared out.
TEST_F(AnimationTest, ANodeThatTwoAnimatorsPoseShowsTheLaterOnesPose) {
    Workers::SetThreads(4);
    // The effect's animator is made first, and also keys a property of another kind, so that it is posed in
    // turn, never ahead.
    Node* effect = Make(R"(<Node class="Listener" with="Animator" start="Glow">
        <Node name="arm"/>
        <state name="Glow" length="1" loop="true">
          <track target="arm" property="x" keys="0:10, 1:10"/><track property="level" keys="0:0, 1:1"/>
        </state>
      </Node>)");
    // Enough figures between them for the two to fall in separate shares of the work.
    for (int i = 0; i < 300; ++i) {
        MakeFighter();
    }
    Node* figure = Make(R"(<Node with="Animator" start="Sway">
        <state name="Sway" length="1" loop="true">
          <track target="arm" property="x" keys="0:0, 1:4" optional="true"/>
        </state>
      </Node>)");
    effect->SetParent(figure);
    figure->Get<Animator>()->FindNewTargets();
    Play(0.5f);
    // The figure's pose, from where the effect held the node when the figure found it.
    EXPECT_NEAR(effect->Find("arm")->localPosition().x, 12, 1e-4);
    EXPECT_NEAR(effect->Get<Listener>()->level, 0.5f, 0.02f);
    Workers::SetThreads(0);
}

// A track holds its first key before it, its last after it, jumps where two keys share a time, and eases
// each span from its own start.
TEST(TrackTest, NumbersAtFindsTheSpanOfTheTime) {
    Track track{.ease = Ease::InQuad};
    for (const auto& [time, value] : {std::pair(0.5f, 2.0f), {1, 4}, {1, 10}, {2, 20}}) {
        track.keys.push_back({time, {{value, -value}}});
    }
    struct Case {
        float time;
        float value;
        float keyValue;  // Of the key that the span starts from.
    };
    for (const Case& each : {Case{0, 2, 2},
                             {0.5f, 2, 2},
                             {0.75f, 2.5f, 2},
                             {1, 10, 10},
                             {1.5f, 12.5f, 10},
                             {2, 20, 20},
                             {3, 20, 20}}) {
        const std::array<float, 4> numbers = track.NumbersAt(each.time);
        EXPECT_FLOAT_EQ(numbers[0], each.value) << each.time;
        EXPECT_FLOAT_EQ(numbers[1], -each.value) << each.time;
        EXPECT_EQ(track.KeyAt(each.time).value.numbers[0], each.keyValue) << each.time;
    }
}

TEST_F(AnimationTest, ASequencePlaysItsTweensInTurnEvenWhilePaused) {
    Node* node = Make("<Node/>");
    std::string order;
    Tween::Sequence(node)
        .Append(Tween::LocalMoveX(node, 10, 1).SetEase(Ease::Linear))
        .Join(Tween::Scale(node, 2, 0.5f))
        .AppendCallback([&] { order += "middle "; })
        .AppendInterval(1)
        .Append(Tween::LocalMoveX(node, 0, 1).SetEase(Ease::Linear))
        .Unscaled()
        .OnComplete([&] { order += "end"; });
    Time::SetScale(0);
    Play(0.5f);
    EXPECT_NEAR(node->localPosition().x, 5, 1e-3);
    EXPECT_EQ(node->localScale().y, 2);
    Play(2.25f);
    EXPECT_NEAR(node->localPosition().x, 2.5f, 1e-3);
    Play(1);
    Time::SetScale(1);
    EXPECT_EQ(order, "middle end");
}

TEST_F(AnimationTest, OnlyACompletedTweenCallsBack) {
    std::vector<int> completed;
    std::vector<Node*> nodes;
    std::vector<Tween> tweens;
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(Make("<Node/>"));
        tweens.push_back(
            Tween::Move(nodes[i], {1, 0}, 1).SetDelay(1).OnComplete([&, i] { completed.push_back(i); }));
    }
    tweens[0].Kill();
    tweens[1].Complete();
    EXPECT_EQ(nodes[1]->position().x, 1);
    nodes[2]->Destroy();
    Play(3);
    EXPECT_THAT(completed, testing::ElementsAre(1));
}

}  // namespace
}  // namespace engine
