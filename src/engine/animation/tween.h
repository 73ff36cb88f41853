#pragma once

#include <functional>
#include <memory>

#include "engine/animation/ease.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/time.h"

namespace engine {

class Component;
class Node;

// A value animation, running from when it is made. It ends with its owner (for the node and component forms:
// their target), but goes on while that is merely hidden. Dropping this value does not stop it. Start values
// are read when the delay is over; the easing is OutQuad unless set.
//
//     Tween::Scale(node, 1, 0.2f).SetEase(Ease::OutBack).Unscaled().OnComplete([this] { Opened(); });
class Tween {
public:
    using Callback = std::function<void()>;

    static Tween Value(const Tracked* owner, float from, float to, float seconds,
                       std::function<void(float)> set);
    static Tween Move(Node* node, Vec2 to, float seconds);
    static Tween LocalMove(Node* node, Vec2 to, float seconds);
    static Tween LocalMoveX(Node* node, float to, float seconds);
    static Tween LocalMoveY(Node* node, float to, float seconds);
    static Tween Scale(Node* node, Vec2 to, float seconds);
    static Tween Scale(Node* node, float to, float seconds) { return Scale(node, {to, to}, seconds); }
    // To a local angle, which may lie several turns away.
    static Tween Rotate(Node* node, float toDegrees, float seconds);
    // To a world position in `jumps` arcs of that height; linear unless set.
    static Tween Jump(Node* node, Vec2 to, float height, int jumps, float seconds);
    // Swings out by `amount` and settles back where it began.
    static Tween PunchScale(Node* node, Vec2 amount, float seconds, int swings = 4);
    static Tween PunchPosition(Node* node, Vec2 amount, float seconds, int swings = 4);
    // The component's "color" and "alpha" properties.
    static Tween Tint(Component* component, Color to, float seconds);
    static Tween Fade(Component* component, float to, float seconds);

    // An empty sequence, to be filled in the same frame. Its clock drives the tweens given to it.
    static Tween Sequence(const Tracked* owner);
    Tween& Append(const Tween& tween);
    // Starts together with the tween appended last.
    Tween& Join(const Tween& tween);
    Tween& AppendInterval(float seconds);
    Tween& AppendCallback(Callback callback);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Plays `count` times (-1: for ever); with `yoyo` every other time backwards. Not for sequences.
    Tween& SetLoops(int count, bool yoyo = false);
    Tween& SetClock(Clock clock);
    Tween& Unscaled() { return SetClock(Clock::Unscaled); }
    // Advances with the physics steps instead of the frames.
    Tween& OnFixedStep();
    Tween& OnUpdate(Callback callback);
    Tween& OnComplete(Callback callback);

    // These three are harmless on a tween that has ended or was never started.
    bool IsActive() const;
    // Stops where it is, without OnComplete.
    void Kill();
    // Jumps to the end and runs OnComplete.
    void Complete();
    // Kills every tween of that owner or target.
    static void KillAll(const Tracked* owner);

    struct State;

private:
    friend class World;

    // Called when a tween starts; returns what applies its eased progress from then on.
    using Starter = std::function<std::function<void(float)>()>;

    static Tween Start(const Tracked* owner, float seconds, Starter starter);
    static void AdvanceAll(bool fixedStep);
    template <class Change>
    Tween& Edit(Change change);

    std::weak_ptr<State> state_;
};

}  // namespace engine
