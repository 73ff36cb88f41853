/*
 * Advances animations that live in one shared list, State::all, while a Tween holds only a weak
 * pointer to its state. The factory functions give Start a starter, which reads the starting value
 * at the first Seek past the delay and returns the function that applies progress. AdvanceAll
 * moves the running tweens that are not in a sequence on by their clock's delta, and Seek applies
 * the value, seeks the members and runs the callbacks. Kill and KillAll merely mark a state as
 * ended; the end of AdvanceAll takes it off the list.
 */
#include "engine/animation/tween.h"

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/property.h"

namespace engine {

struct Tween::State {
    struct Member {
        float start;
        std::shared_ptr<State> tween;
    };

    const Tracked* owner = nullptr;
    Lifetime lifetime;
    Starter starter;
    std::function<void(float)> apply;
    std::vector<Member> members;
    Callback onUpdate;
    Callback onComplete;
    Ease ease = Ease::OutQuad;
    Clock clock = Clock::Scaled;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    int loops = 1;
    bool yoyo = false;
    bool onFixedStep = false;
    bool inSequence = false;
    bool ended = false;

    static inline std::vector<std::shared_ptr<State>> all;

    bool IsActive() const { return !ended && lifetime.IsAlive(); }
    // With a delay of 0.5, a duration of 2 and 3 loops this is 6.5. An endless tween is done only
    // when Complete seeks to kMaxFloat.
    float Total() const { return loops < 0 ? kMaxFloat : delay + duration * static_cast<float>(loops); }

    // The end is handled apart, as the fraction would be 0 again there: it gives 1, or 0 after an
    // even number of yoyo passes. Before that, 2.5 seconds into a duration of 2 make 1.25 passes,
    // so 0.25, or 0.75 with yoyo, whose second pass runs backwards.
    float Progress(bool done) const {
        if (done || duration <= 0) {
            return yoyo && loops % 2 == 0 ? 0 : 1;
        }
        const float passes = (elapsed - delay) / duration;
        const float within = passes - std::floor(passes);
        return yoyo && static_cast<int64_t>(passes) % 2 == 1 ? 1 - within : within;
    }

    // Time only ever goes forwards.
    void Seek(float time) {
        constexpr float kTolerance = 1e-5f;
        elapsed = time;
        if (elapsed + kTolerance < delay) {
            return;
        }
        // Within the tolerance the time may still be just short of the delay; that tiny negative
        // pass would wrap round to almost 1 and show the end value.
        elapsed = std::max(elapsed, delay);
        const bool done = elapsed + kTolerance >= Total();
        if (starter) {
            apply = std::exchange(starter, {})();
        }
        if (apply) {
            apply(ApplyEase(ease, Progress(done)));
        }
        // Callbacks can append members or end this tween, hence the index and the check in each
        // round.
        for (size_t i = 0; i < members.size() && IsActive(); ++i) {
            if (members[i].tween->IsActive()) {
                // With a delay of 0.5 and 2 seconds gone, a member that starts at 1 is sent to
                // 0.5. The last step sends members to their end, so that rounding leaves none
                // unfinished.
                members[i].tween->Seek(done ? kMaxFloat : elapsed - delay - members[i].start);
            }
        }
        if (onUpdate && IsActive()) {
            onUpdate();
        }
        if (done && IsActive()) {
            // Set before the callback, so that calling Complete from there does not run it again.
            ended = true;
            if (onComplete) {
                onComplete();
            }
        }
    }

    // The tween's length is read here, so its delay and loops must be set before it is given to
    // the sequence. An expired handle adds nothing.
    void Adopt(const std::shared_ptr<State>& tween, float start) {
        if (tween) {
            tween->inSequence = true;
            members.push_back({start, tween});
            duration = std::max(duration, start + tween->Total());
        }
    }
};

namespace {

// Starts from what `get` reads when the tween begins.
template <class Value>
auto Towards(Value to, auto get, auto set) {
    // `get` runs when the starter is called, not when the tween is made. At 1 the target itself is
    // set, free of rounding in Lerp.
    return [=] { return [=, from = get()](float t) { set(t == 1 ? to : Lerp(from, to, t)); }; };
}

// Each swing is half a sine wave, in turn along and against `amount`, scaled by a factor that
// falls from 1 to 0. With 4 swings, t = 0.125 gives 0.875 of `amount`; at t = 1 the factor is 0
// and the value is back at rest.
auto Swinging(Vec2 amount, int swings, auto get, auto set) {
    return [=] {
        return [=, rest = get()](float t) {
            set(rest + amount * (std::sin(t * kPi * static_cast<float>(swings)) * (1 - t)));
        };
    };
}

Property PropertyOf(Component* component, std::string_view name) {
    Property property;
    if (!component->FindProperty(name, property)) {
        Fail("{} has no \"{}\" to animate", component->node()->Path(), name);
    }
    return property;
}

}  // namespace

Tween Tween::Start(const Tracked* owner, float seconds, Starter starter) {
    if (!owner) {
        Fail("a tween needs an owner");
    }
    const auto state = std::make_shared<State>();
    state->owner = owner;
    state->lifetime = owner->lifetime();
    state->duration = std::max(seconds, 0.0f);
    state->starter = std::move(starter);
    Tween tween;
    tween.state_ = State::all.emplace_back(state);
    return tween;
}

template <class Change>
Tween& Tween::Edit(Change change) {
    // Locking keeps the state alive during the change; once it is gone the change is skipped, and
    // chained calls still work.
    if (const std::shared_ptr<State> state = state_.lock()) {
        change(*state);
    }
    return *this;
}

Tween Tween::Value(const Tracked* owner, float from, float to, float seconds,
                   std::function<void(float)> set) {
    return Start(owner, seconds,
                 Towards(
                     to, [from] { return from; }, std::move(set)));
}

Tween Tween::Move(Node* node, Vec2 to, float seconds) {
    return Start(node, seconds,
                 Towards(
                     to, [=] { return node->position(); }, [=](Vec2 p) { node->SetPosition(p); }));
}

Tween Tween::LocalMove(Node* node, Vec2 to, float seconds) {
    const auto set = [=](Vec2 position) { node->SetLocalPosition(position); };
    return Start(node, seconds,
                 Towards(
                     to, [=] { return node->localPosition(); }, set));
}

Tween Tween::LocalMoveX(Node* node, float to, float seconds) {
    // Reads y anew at each step, so that a LocalMoveY can run on the same node at the same time.
    const auto set = [=](float x) { node->SetLocalPosition({x, node->localPosition().y}); };
    return Start(node, seconds,
                 Towards(
                     to, [=] { return node->localPosition().x; }, set));
}

Tween Tween::LocalMoveY(Node* node, float to, float seconds) {
    const auto set = [=](float y) { node->SetLocalPosition({node->localPosition().x, y}); };
    return Start(node, seconds,
                 Towards(
                     to, [=] { return node->localPosition().y; }, set));
}

Tween Tween::Scale(Node* node, Vec2 to, float seconds) {
    const auto set = [=](Vec2 scale) { node->SetLocalScale(scale); };
    return Start(node, seconds,
                 Towards(
                     to, [=] { return node->localScale(); }, set));
}

Tween Tween::Rotate(Node* node, float toDegrees, float seconds) {
    const auto set = [=](float degrees) { node->SetLocalRotation(degrees); };
    return Start(node, seconds,
                 Towards(
                     toDegrees, [=] { return node->localRotation(); }, set));
}

Tween Tween::Jump(Node* node, Vec2 to, float height, int jumps, float seconds) {
    const auto starter = [=] {
        return [=, from = node->position()](float t) {
            // How far the current jump has got; the height peaks at 0.5. With 2 jumps, t = 0.25
            // gives 0.5 and so the full height, and t = 1 gives 0, which lands it.
            const float arc = std::fmod(t * static_cast<float>(jumps), 1.0f);
            node->SetPosition(Lerp(from, to, t) + Vec2{0, 4 * height * arc * (1 - arc)});
        };
    };
    return Start(node, seconds, starter).SetEase(Ease::Linear);
}

Tween Tween::PunchScale(Node* node, Vec2 amount, float seconds, int swings) {
    const auto set = [=](Vec2 scale) { node->SetLocalScale(scale); };
    return Start(node, seconds,
                 Swinging(
                     amount, swings, [=] { return node->localScale(); }, set))
        .SetEase(Ease::Linear);
}

Tween Tween::PunchPosition(Node* node, Vec2 amount, float seconds, int swings) {
    const auto set = [=](Vec2 position) { node->SetLocalPosition(position); };
    return Start(node, seconds,
                 Swinging(
                     amount, swings, [=] { return node->localPosition(); }, set))
        .SetEase(Ease::Linear);
}

Tween Tween::Tint(Component* component, Color to, float seconds) {
    const Property colour = PropertyOf(component, "color");
    const auto get = [get = colour.get] {
        const auto [r, g, b, a] = get().numbers;
        return Color{r, g, b, a};
    };
    return Start(component, seconds, Towards(to, get, [set = colour.set](Color c) {
                     set({{c.r, c.g, c.b, c.a}});
                 }));
}

Tween Tween::Fade(Component* component, float to, float seconds) {
    const Property alpha = PropertyOf(component, "alpha");
    const auto get = [get = alpha.get] { return get().numbers[0]; };
    return Start(component, seconds, Towards(to, get, [set = alpha.set](float value) { set({{value}}); }));
}

Tween Tween::Sequence(const Tracked* owner) {
    // Without a starter there is no value to apply, and the length grows as members are added.
    // Left empty, it completes the first time it is advanced.
    return Start(owner, 0, {});
}

Tween& Tween::Append(const Tween& tween) {
    return Edit([&](State& state) { state.Adopt(tween.state_.lock(), state.duration); });
}

Tween& Tween::Join(const Tween& tween) {
    return Edit([&](State& state) {
        // After tweens of 1 and 0.5 seconds, a joined one of 2 seconds starts at 1 and stretches
        // the sequence to 3.
        state.Adopt(tween.state_.lock(), state.members.empty() ? 0 : state.members.back().start);
    });
}

Tween& Tween::AppendInterval(float seconds) {
    return Edit([=](State& state) { state.duration += seconds; });
}

Tween& Tween::AppendCallback(Callback callback) {
    // An empty sequence ends as soon as it is reached, so its OnComplete runs the callback at this
    // point.
    return Edit([&](State& state) { Append(Sequence(state.owner).OnComplete(std::move(callback))); });
}

Tween& Tween::SetEase(Ease ease) {
    return Edit([=](State& state) { state.ease = ease; });
}

Tween& Tween::SetDelay(float seconds) {
    return Edit([=](State& state) { state.delay = seconds; });
}

Tween& Tween::SetLoops(int count, bool yoyo) {
    return Edit([=](State& state) {
        state.loops = count;
        state.yoyo = yoyo;
    });
}

Tween& Tween::SetClock(Clock clock) {
    return Edit([=](State& state) { state.clock = clock; });
}

Tween& Tween::OnFixedStep() {
    return Edit([](State& state) { state.onFixedStep = true; });
}

Tween& Tween::OnUpdate(Callback callback) {
    return Edit([&](State& state) { state.onUpdate = std::move(callback); });
}

Tween& Tween::OnComplete(Callback callback) {
    return Edit([&](State& state) { state.onComplete = std::move(callback); });
}

bool Tween::IsActive() const {
    const std::shared_ptr<State> state = state_.lock();
    return state && state->IsActive();
}

void Tween::Kill() {
    Edit([](State& state) { state.ended = true; });
}

void Tween::Complete() {
    Edit([](State& state) {
        if (state.IsActive()) {
            // Lies past the delay and all loops, so even a tween that has not begun reads its
            // start, applies its end value and completes.
            state.Seek(kMaxFloat);
        }
    });
}

void Tween::KillAll(const Tracked* owner) {
    for (const std::shared_ptr<State>& state : State::all) {
        state->ended = state->ended || state->owner == owner;
    }
}

void Tween::AdvanceAll(bool fixedStep) {
    // The count is taken first, so tweens started by a callback wait for the next call. The index
    // stays valid when they make the list grow.
    for (size_t i = 0, count = State::all.size(); i < count; ++i) {
        State& state = *State::all[i];
        const float delta = Time::Delta(state.clock);
        if (state.IsActive() && !state.inSequence && state.onFixedStep == fixedStep && delta > 0 &&
            !Guarded("tween", [&] { state.Seek(state.elapsed + delta); })) {
            // A tween that failed would otherwise fail again at each advance.
            state.ended = true;
        }
    }
    // A sequence's members stay listed for KillAll, until the sequence lets go of them.
    std::erase_if(State::all, [](const std::shared_ptr<State>& state) {
        return !state->IsActive() || (state->inSequence && state.use_count() == 1);
    });
}

}  // namespace engine
