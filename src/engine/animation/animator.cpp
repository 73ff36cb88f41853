#include "engine/animation/animator.h"

#include <unordered_map>

#include "engine/animation/clip.h"
#include "engine/core/log.h"
#include "engine/core/object_memory.h"
#include "engine/core/workers.h"
#include "engine/scene/element.h"
#include "engine/scene/schedule.h"

namespace engine {

REGISTER_COMPONENT(Animator);

// One animated property of one node. While a state holds it, it remembers the value to go back to.
struct Animator::Channel {
    ENGINE_IN_OBJECT_MEMORY

    enum class Kind { X, Y, Position, Rotation, Scale, ScaleX, ScaleY, Active, Enabled, Other };

    Handle<Node> node;
    std::string name;
    Kind kind = Kind::Other;
    Handle<Component> component;
    Property property;
    PropertyValue rest;
    bool held = false;
    double switchedOnAt = -1;

    static Kind KindOf(std::string_view name) {
        constexpr std::array<std::string_view, 9> kNames{"x",      "y",      "position", "rotation", "scale",
                                                         "scaleX", "scaleY", "active",   "enabled"};
        return static_cast<Kind>(std::ranges::find(kNames, name) - kNames.begin());
    }

    bool IsAlive() const {
        return kind >= Kind::Enabled ? component.Get() != nullptr : node.Get() != nullptr;
    }

    PropertyValue Read() const {
        if (kind <= Kind::Position) {
            return {{node->localPosition().x, node->localPosition().y}};
        }
        switch (kind) {
        case Kind::Rotation:
            return {{node->localRotation()}};
        case Kind::Active:
            return {{node->IsActiveSelf() ? 1.0f : 0.0f}};
        case Kind::Enabled:
            return {{component->IsEnabled() ? 1.0f : 0.0f}};
        case Kind::Other:
            return property.get();
        default:
            return {{node->localScale().x, node->localScale().y}};
        }
    }

    // Whether it moves, turns or scales its node.
    static bool Moves(Kind kind) { return kind <= Kind::ScaleY; }

    // Code may mirror a node while a clip scales it, so the sign of the x scale is left as it is.
    template <class... Apart>
    static void SetScale(Node& target, float x, float y, Apart&... apart) {
        target.SetLocalScale({std::copysign(x, target.localScale().x), y}, apart...);
    }

    // The node's transform from its rest and the clip's value, for a channel that moves it; with a
    // Node::MovesApart, for a pose on a worker. Inlined into the pose, which moves thousands of nodes a
    // frame.
    template <class... Apart>
    [[gnu::always_inline]] static void Move(Kind kind, Node& target, Vec2 base,
                                            const std::array<float, 4>& value, Apart&... apart) {
        switch (kind) {
        case Kind::X:
            return target.SetLocalPosition({base.x + value[0], target.localPosition().y}, apart...);
        case Kind::Y:
            return target.SetLocalPosition({target.localPosition().x, base.y + value[0]}, apart...);
        case Kind::Position:
            return target.SetLocalPosition(base + Vec2{value[0], value[1]}, apart...);
        case Kind::Rotation:
            return target.SetLocalRotation(base.x + value[0], apart...);
        case Kind::Scale:
            return SetScale(target, base.x * value[0], base.y * value[1], apart...);
        case Kind::ScaleX:
            return SetScale(target, base.x * value[0], target.localScale().y, apart...);
        case Kind::ScaleY:
            return SetScale(target, target.localScale().x, base.y * value[0], apart...);
        default:
            return;
        }
    }

    void Write(const std::array<float, 4>& value) const {
        const Vec2 base{rest.numbers[0], rest.numbers[1]};
        Node& target = *node;
        switch (kind) {
        case Kind::X:
        case Kind::Y:
        case Kind::Position:
        case Kind::Rotation:
        case Kind::Scale:
        case Kind::ScaleX:
        case Kind::ScaleY:
            return Move(kind, target, base, value);
        case Kind::Active:
            return target.SetActive(value[0] != 0);
        case Kind::Enabled:
            return component->SetEnabled(value[0] != 0);
        case Kind::Other:
            return property.set({value});
        }
    }

    void Hold() {
        if (IsAlive() && !std::exchange(held, true)) {
            rest = Read();
        }
    }

    void Release() {
        if (!std::exchange(held, false) || !IsAlive()) {
            return;
        }
        if (kind == Kind::Other) {
            property.set(rest);
        } else if (kind >= Kind::Active) {
            Write(rest.numbers);
        } else {
            const float neutral = kind >= Kind::Scale ? 1 : 0;
            Write({neutral, neutral});
        }
    }
};

// A state with the channel of each of its tracks; null for an optional node that is absent.
struct Animator::BoundState {
    ENGINE_IN_OBJECT_MEMORY

    // A track that a pose writes, and how. One that moves its node has the node and its rest here, copied
    // when the state starts, so that a pose of many animators reads nothing else of the channel.
    struct Posed {
        Channel* channel;
        const Track* track;
        Channel::Kind kind;
        bool numbers;
        Handle<Node> node;
        Vec2 rest;
    };

    const State* state;
    std::vector<Channel*> channels;
    // The tracks with a channel that are curves, not switches, in their order: what Pose walks each frame.
    // Their rests are the channels' as they were when the state last started.
    mutable std::vector<Posed> posed;
    // Whether every track it poses moves a node, and so it may be posed on a worker.
    bool movesOnly = true;

    void FindPosed() {
        posed.clear();
        movesOnly = true;
        for (size_t i = 0; i < channels.size(); ++i) {
            Channel* channel = channels[i];
            if (channel && channel->kind != Channel::Kind::Active &&
                channel->kind != Channel::Kind::Enabled) {
                const Track& track = state->tracks[i];
                const bool moves = Channel::Moves(channel->kind) && track.keys.front().value.text.empty();
                posed.push_back({channel, &track, channel->kind, track.keys.front().value.text.empty(),
                                 moves ? channel->node : nullptr});
                movesOnly = movesOnly && Channel::Moves(channel->kind);
            }
        }
        TakeRests();
    }

    void TakeRests() const {
        for (Posed& each : posed) {
            each.rest = {each.channel->rest.numbers[0], each.channel->rest.numbers[1]};
        }
    }
};

namespace {

// Every animator, in the order they were made; null where one has gone, until there are enough gaps to close.
// Each knows its place, which it empties when it goes.
std::vector<Animator*>& Animators() {
    // Never freed, so that an animator destroyed as the program ends still finds it.
    static auto* const animators = new std::vector<Animator*>;
    return *animators;
}
// Beside each place, whether its animator may advance. One found hidden, with nothing to play or finished is
// marked asleep, and the frames pass it by without reading it (a closed popup keeps its animators, hundreds
// of them, for its next showing); showing it or playing a state wakes it in its place.
std::vector<uint8_t>& Awake() {
    static auto* const awake = new std::vector<uint8_t>;
    return *awake;
}
size_t goneAnimators = 0;
// Beside each place, what a worker has done of its animator's advance in this frame, ahead of it (see
// PoseAhead): nothing, the pose for the time `at`, or all of it, the animator's time moved on from `before`
// and its passes by `passes`. Emptied as the frame reaches it, and whenever anything changes what its advance
// would do.
struct Ahead {
    enum Done : uint8_t { kNothing, kPosed, kAll };
    float before = 0;
    float at = 0;
    int passes = 0;
    Done done = kNothing;
};
std::vector<Ahead>& Aheads() {
    static auto* const aheads = new std::vector<Ahead>;
    return *aheads;
}

// Who poses what of each node that a state moves: its place (x and y), turn or scale, and the kinds of track
// that do. Two animators that pose one of those (a figure's and that of an effect inside it, say) must pose
// it in their order, and so do one whose tracks overlap there (an "x" beside a "position"): such animators
// are never posed ahead.
struct Claim {
    Animator* by;
    uint32_t kinds;
};
std::unordered_map<uintptr_t, Claim>& Claims() {
    static auto* const claims = new std::unordered_map<uintptr_t, Claim>;
    return *claims;
}

// What the pattern's '*' stands for in `name`, if it matches.
std::optional<std::string_view> Match(std::string_view pattern, std::string_view name) {
    const size_t star = pattern.find('*');
    if (star == std::string_view::npos || name.size() + 1 < pattern.size() ||
        !name.starts_with(pattern.substr(0, star)) || !name.ends_with(pattern.substr(star + 1))) {
        return std::nullopt;
    }
    return name.substr(star, name.size() + 1 - pattern.size());
}

std::string NextName(const Animator::State& state, std::string_view playedAs) {
    std::string next = state.next;
    if (const size_t star = next.find('*'); star != std::string::npos) {
        next.replace(star, 1, Match(state.name, playedAs).value_or(""));
    }
    return next;
}

}  // namespace

Animator::Animator() : place_(Animators().size()) {
    Animators().push_back(this);
    Awake().push_back(1);
    Aheads().emplace_back();
}

Animator::~Animator() {
    for (const uintptr_t key : claims_) {
        if (const auto claim = Claims().find(key); claim != Claims().end() && claim->second.by == this) {
            Claims().erase(claim);
        }
    }
    Animators()[place_] = nullptr;
    Awake()[place_] = 0;
    Aheads()[place_] = {};
    ++goneAnimators;
}

void Animator::ForgetAhead() {
    const Ahead ahead = std::exchange(Aheads()[place_], {});
    if (ahead.done == Ahead::kAll) {
        time_ = ahead.before;
        passes_ -= ahead.passes;
    }
}

void Animator::Wake() const {
    Awake()[place_] = 1;
}

void Animator::Load(const Element& element) {
    static std::map<const Element*, std::vector<State>> statesByElement;
    start_ = element.String("start", "");
    speed_ = element.Float("speed", 1);
    clock_ = static_cast<Clock>(element.Choice("clock", "scaled unscaled"));
    if (const auto known = statesByElement.find(&element); known != statesByElement.end()) {
        states_ = &known->second;
        return;
    }
    std::vector<State> states;
    for (const Element* state : element.Data("state")) {
        states.push_back(ReadState(*state));
        for (const Element* event : state->Data("event")) {
            event->Handler("call", this);
        }
    }
    states_ = &(statesByElement[&element] = std::move(states));
    // The first of its kind binds every state, so that a wrong name fails here rather than in mid-battle.
    for (const State& state : *states_) {
        Bind(state);
    }
}

void Animator::OnShown() {
    Wake();
    if (!current_ && !start_.empty()) {
        Play(start_);
    }
}

void Animator::OnHidden() {
    ForgetAhead();
    ++epoch_;
    stateName_.clear();
    Leave(nullptr);
}

const Animator::State* Animator::FindState(std::string_view name) const {
    const State* found = nullptr;
    for (size_t i = states_ ? states_->size() : 0; i-- > 0;) {
        const State& state = (*states_)[i];
        if (state.name == name) {
            return &state;
        }
        if (!found && Match(state.name, name)) {
            found = &state;
        }
    }
    return found;
}

const Animator::State& Animator::GetState(std::string_view name) const {
    const State* state = FindState(name);
    if (!state) {
        Fail("{} has no animator state \"{}\"", node()->Path(), name);
    }
    return *state;
}

float Animator::Length(std::string_view state) const {
    return GetState(state).length / GetState(state).speed;
}

float Animator::Progress() const {
    if (!current_) {
        return 0;
    }
    // Until the frame reaches it, as it stood before.
    const Ahead& ahead = Aheads()[place_];
    const bool all = ahead.done == Ahead::kAll;
    const int passes = passes_ - (all ? ahead.passes : 0);
    return finished_ ? 1
                     : static_cast<float>(passes) +
                           (all ? ahead.before : time_) / std::max(current_->state->length, 1e-6f);
}

Animator::Channel* Animator::ChannelFor(const Track& track) {
    Node* target = track.target.empty() ? node() : node()->TryFind(track.target);
    for (const auto& known : channels_) {
        if (target && known->node.Get() == target && known->name == track.property) {
            return known.get();
        }
    }
    auto channel =
        std::make_unique<Channel>(Channel{target, track.property, Channel::KindOf(track.property)});
    for (size_t i = 0; target && !channel->IsAlive() && i < target->components().size(); ++i) {
        Component* component = target->components()[i].get();
        if (channel->kind == Channel::Kind::Enabled ||
            component->FindProperty(track.property, channel->property)) {
            channel->component = component;
        }
    }
    if (channel->IsAlive()) {
        return channels_.emplace_back(std::move(channel)).get();
    }
    if (!track.optional) {
        Fail("{}: <track>: {} has no node \"{}\" with a \"{}\"", track.where, node()->Path(), track.target,
             track.property);
    }
    return nullptr;
}

const Animator::BoundState& Animator::Bind(const State& state) {
    for (const auto& known : bound_) {
        if (known->state == &state) {
            return *known;
        }
    }
    BoundState bound{&state};
    for (const Track& track : state.tracks) {
        bound.channels.push_back(ChannelFor(track));
    }
    bound.FindPosed();
    ClaimPosed(bound);
    return *bound_.emplace_back(std::make_unique<BoundState>(std::move(bound)));
}

void Animator::ClaimPosed(const BoundState& bound) {
    using Kind = Channel::Kind;
    const auto bit = [](Kind kind) { return 1u << static_cast<unsigned>(kind); };
    const auto overlap = [&](uint32_t kinds, Kind part, Kind whole) {
        return (kinds & bit(whole)) != 0 && (kinds & bit(part)) != 0;
    };
    for (const BoundState::Posed& each : bound.posed) {
        const Node* target = each.node;
        if (!target) {
            continue;
        }
        const uintptr_t group = each.kind <= Kind::Position ? 0 : each.kind == Kind::Rotation ? 1 : 2;
        const uintptr_t key = reinterpret_cast<uintptr_t>(target) | group;
        const auto [claim, made] = Claims().try_emplace(key, Claim{this, 0});
        if (made) {
            claims_.push_back(key);
        }
        if (claim->second.by != this) {
            sharesNodes_ = true;
            claim->second.by->sharesNodes_ = true;
            continue;
        }
        const uint32_t kinds = claim->second.kinds |= bit(each.kind);
        if (overlap(kinds, Kind::X, Kind::Position) || overlap(kinds, Kind::Y, Kind::Position) ||
            overlap(kinds, Kind::ScaleX, Kind::Scale) || overlap(kinds, Kind::ScaleY, Kind::Scale)) {
            sharesNodes_ = true;
        }
    }
}

void Animator::FindNewTargets() {
    ForgetAhead();
    for (const auto& bound : bound_) {
        for (size_t i = 0; i < bound->channels.size(); ++i) {
            Channel*& channel = bound->channels[i];
            channel = channel ? channel : ChannelFor(bound->state->tracks[i]);
            if (channel && bound.get() == current_) {
                channel->Hold();
            }
        }
        bound->FindPosed();
        ClaimPosed(*bound);
    }
}

void Animator::Leave(const BoundState* next) {
    const BoundState* last = std::exchange(current_, next);
    if (!last || last == next) {
        return;
    }
    for (Channel* channel : last->channels) {
        if (channel && (!next || std::ranges::find(next->channels, channel) == next->channels.end())) {
            channel->Release();
        }
    }
}

void Animator::Play(std::string_view state) {
    const BoundState& next = Bind(GetState(state));
    ForgetAhead();
    ++epoch_;
    stateName_ = std::string(state);
    time_ = 0;
    passes_ = 0;
    nextCue_ = 0;
    finished_ = false;
    Wake();
    Leave(&next);
    for (Channel* channel : next.channels) {
        if (channel) {
            channel->Hold();
        }
    }
    next.TakeRests();
    // The first pose shows at once; calls wait for the animator's own step.
    for (const Cue& cue : next.state->cues) {
        if (cue.time <= 0 && cue.track >= 0 && current_ == &next) {
            Switch(cue);
        }
    }
    Pose();
}

void Animator::Switch(const Cue& cue) {
    Channel* channel = current_->channels[cue.track];
    if (channel && channel->IsAlive()) {
        channel->switchedOnAt = cue.on ? Time::Now() : -1;
        channel->Write({cue.on ? 1.0f : 0.0f});
    }
}

void Animator::Pose() {
    const BoundState* posing = current_;
    for (size_t i = 0; posing && current_ == posing && i < posing->posed.size(); ++i) {
        const BoundState::Posed& each = posing->posed[i];
        if (Node* target = each.node) {
            Channel::Move(each.kind, *target, each.rest, each.track->NumbersAt(time_));
        } else if (Channel::Moves(each.kind) || !each.channel->IsAlive()) {
            // A node that is gone, or a track of words for a property that takes numbers.
        } else if (each.numbers) {
            each.channel->Write(each.track->NumbersAt(time_));
        } else if (each.channel->property.set) {
            each.channel->property.set(each.track->KeyAt(time_).value);
        }
    }
}

// Returns false when the state must not go further in this frame.
bool Animator::RunCues() {
    const int epoch = epoch_;
    const std::vector<Cue>& cues = current_->state->cues;
    while (nextCue_ < cues.size() && cues[nextCue_].time <= time_) {
        const Cue& cue = cues[nextCue_];
        const Channel* channel = cue.track >= 0 ? current_->channels[cue.track] : nullptr;
        // A hit area that was switched on stays on until a physics step has seen it, however fast the clip.
        if (channel && !cue.on && clock_ == Clock::Scaled &&
            Time::Now() < channel->switchedOnAt + Time::kFixedDelta) {
            time_ = cue.time;
            return false;
        }
        ++nextCue_;
        if (cue.track >= 0) {
            Switch(cue);
        } else if (const Action* action = node()->FindAction(cue.call)) {
            // A figure on display has lost the unit that its events were meant for, hence no error without
            // one.
            RunGuarded(*this, [&] { (*action)(cue.text); });
        }
        if (epoch != epoch_) {
            return false;
        }
    }
    return true;
}

float Animator::TimeAfter(float seconds) const {
    const State& state = *current_->state;
    return time_ + seconds * state.speed * (state.steady ? 1 : std::clamp(speed_, 0.0f, kMaxSpeed));
}

void Animator::Advance(float seconds, std::optional<float> posedAt) {
    const State& state = *current_->state;
    time_ = TimeAfter(seconds);
    if (!posedAt || std::bit_cast<uint32_t>(*posedAt) != std::bit_cast<uint32_t>(time_)) {
        Pose();
    }
    while (RunCues() && time_ >= state.length) {
        if (!state.loop) {
            finished_ = true;
            if (!state.next.empty()) {
                Play(NextName(state, stateName_));
            }
            return;
        }
        time_ -= state.length;
        nextCue_ = 0;
        ++passes_;
        Pose();
    }
}

// A pose reads memory spread far and wide: the animator, the state's list of what it poses, and the nodes it
// moves, each found through the one before. Asking for those of the animators a few places ahead, a link of
// the chain at a time, lets the loads overlap instead of waiting for each in turn. It changes nothing: the
// animators advance as before, in their order, and the list may change on the way. Inlined, because the
// compiler drops a call to a function that only asks for memory as one that does nothing.
[[gnu::always_inline]] inline void Animator::LoadAhead(const std::vector<Animator*>& animators,
                                                       const std::vector<uint8_t>& awake, size_t i,
                                                       size_t count, bool poses) {
    constexpr size_t kStride = 2;
    constexpr size_t kMostLines = 8;
    const std::vector<Ahead>& aheads = Aheads();
    // After the poses made ahead, those whose advance was all pose are passed by.
    const auto at = [&](size_t ahead) {
        return i + ahead < count && awake[i + ahead] && (poses || aheads[i + ahead].done != Ahead::kAll)
                   ? animators[i + ahead]
                   : nullptr;
    };
    if (const Animator* far = at(4 * kStride)) {
        __builtin_prefetch(far);
        __builtin_prefetch(&far->current_);
    }
    if (const Animator* nearer = at(3 * kStride); nearer && nearer->current_) {
        __builtin_prefetch(nearer->current_);
    }
    if (const Animator* nearer = at(2 * kStride); nearer && nearer->current_) {
        const std::vector<BoundState::Posed>& posed = nearer->current_->posed;
        const auto* bytes = reinterpret_cast<const char*>(posed.data());
        const size_t size = std::min(posed.size() * sizeof(BoundState::Posed), kMostLines * 64);
        for (size_t line = 0; line < size; line += 64) {
            __builtin_prefetch(bytes + line);
        }
    }
    if (const Animator* next = at(kStride);
        next && next->current_ && (poses || aheads[i + kStride].done == Ahead::kNothing)) {
        // The draw's workers worked out these nodes' world transforms last, and so hold their lines.
        for (const BoundState::Posed& each : next->current_->posed) {
            each.node.LoadAheadToWrite(192);
        }
    }
}

void Animator::CloseGaps() {
    std::vector<Animator*>& animators = Animators();
    if (goneAnimators * 8 <= animators.size()) {
        return;
    }
    std::vector<uint8_t>& awake = Awake();
    size_t kept = 0;
    for (size_t i = 0; i < animators.size(); ++i) {
        if (animators[i]) {
            animators[kept] = animators[i];
            awake[kept] = awake[i];
            animators[kept]->place_ = kept;
            ++kept;
        }
    }
    animators.resize(kept);
    awake.resize(kept);
    // Empty between frames.
    Aheads().resize(kept);
    goneAnimators = 0;
}

// Most of a frame's animators only pose the nodes of their own figures, which nothing else of the frame's
// animation touches: those are posed first, on the workers, at the time that they are about to reach, and
// where that is all their advance comes to (no event is due, the state goes on) it is done. Then every
// animator advances in its order on this thread as before, with its events; one whose pose or advance no
// longer holds (an event has started another state, say, or changed its speed) does it all again. An event
// that reads a later animator's posed part finds it posed for this frame already.
void Animator::PoseAhead(size_t count, const std::array<float, 3>& seconds) {
    constexpr size_t kPart = 64;
    const size_t parts = (count + kPart - 1) / kPart;
    const std::vector<Animator*>& animators = Animators();
    const std::vector<uint8_t>& awake = Awake();
    std::vector<Ahead>& aheads = Aheads();
    std::vector<Node::MovesApart> moves(parts);
    Workers::ForEach(parts, [&](size_t part) {
        Node::MovesApart made;
        for (size_t i = part * kPart, end = std::min(count, i + kPart); i < end; ++i) {
            if (!awake[i]) {
                continue;
            }
            LoadAhead(animators, awake, i, end, true);
            Animator* animator = animators[i];
            if (!animator || !animator->IsRunning() || !animator->current_ || animator->finished_ ||
                !animator->current_->movesOnly || animator->sharesNodes_) {
                continue;
            }
            const float delta = seconds[static_cast<size_t>(animator->clock_)];
            if (delta <= 0) {
                continue;
            }
            // Without events, a loop's passes pose only where the last one ends, as each pose writes what the
            // one before wrote.
            const State& state = *animator->current_->state;
            float at = animator->TimeAfter(delta);
            int passes = 0;
            for (; state.loop && state.cues.empty() && at >= state.length; ++passes) {
                at -= state.length;
            }
            for (const BoundState::Posed& each : animator->current_->posed) {
                if (Node* target = each.node) {
                    Channel::Move(each.kind, *target, each.rest, each.track->NumbersAt(at), made);
                }
            }
            const bool all = at < state.length && (animator->nextCue_ >= state.cues.size() ||
                                                   state.cues[animator->nextCue_].time > at);
            if (all) {
                aheads[i] = {animator->time_, at, passes, Ahead::kAll};
                animator->time_ = at;
                animator->passes_ += passes;
            } else {
                aheads[i] = {animator->time_, at, 0, Ahead::kPosed};
            }
        }
        moves[part] = made;
    });
    Node::MovesApart all;
    for (const Node::MovesApart& each : moves) {
        all.Add(each);
    }
    all.Moved();
}

void Animator::AdvanceAll() {
    CloseGaps();
    // Animators made on the way are in the list, and advance from the next frame.
    const std::vector<Animator*>& animators = Animators();
    std::vector<uint8_t>& awake = Awake();
    std::vector<Ahead>& aheads = Aheads();
    const size_t count = animators.size();
    const std::array<float, 3> seconds{Time::Delta(Clock::Scaled), Time::Delta(Clock::Unscaled),
                                       Time::Delta(Clock::Real)};
    PoseAhead(count, seconds);
    for (size_t i = 0; i < count; ++i) {
        if (!awake[i]) {
            continue;
        }
        const Ahead ahead = std::exchange(aheads[i], {});
        if (ahead.done == Ahead::kAll) {
            continue;
        }
        LoadAhead(animators, awake, i, count, false);
        Animator* animator = animators[i];
        if (!animator || !animator->IsRunning() || !animator->current_ || animator->finished_) {
            awake[i] = 0;
        } else if (const float delta = seconds[static_cast<size_t>(animator->clock_)]; delta > 0) {
            const std::optional<float> posedAt =
                ahead.done == Ahead::kPosed ? std::optional(ahead.at) : std::nullopt;
            RunGuarded(*animator, [&] { animator->Advance(delta, posedAt); });
        }
    }
}

}  // namespace engine
