#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/time.h"

namespace engine {

struct Cue;
struct Track;

// Plays named states, made of clips, on its node and the nodes below it (see docs/templates.md). Each clip
// event fires exactly once per pass, whatever the speed and the frame's length, because events deal the
// game's damage. When it is shown it starts its `start` state; when it is hidden it stops and restores the
// rest pose.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

    // Starts a state from its beginning, also when it is already playing. Throws when there is none of that
    // name.
    void Play(std::string_view state);
    // The name that was played last; empty when nothing plays.
    const std::string& state() const { return stateName_; }
    // The seconds that one pass of a state takes at speed 1.
    float Length(std::string_view state) const;
    // Passes played of the current state: 1 or more once a single one is over.
    float Progress() const;

    // Looks again for the optional nodes that were absent, as after a figure has got new parts.
    void FindNewTargets();

    // Multiplies the pace of every state but those marked `steady`.
    float speed() const { return speed_; }
    void SetSpeed(float speed) {
        speed_ = speed;
        ForgetAhead();
    }
    void SetClock(Clock clock) {
        clock_ = clock;
        ForgetAhead();
    }

    struct State;

private:
    friend class World;
    struct Channel;
    struct BoundState;

    static constexpr float kMaxSpeed = 1000;

    static void AdvanceAll();
    static void CloseGaps();
    static void LoadAhead(const std::vector<Animator*>& animators, const std::vector<uint8_t>& awake,
                          size_t i, size_t count, bool poses);
    static void PoseAhead(size_t count, const std::array<float, 3>& seconds);
    // It may advance again: the frames look at it from the next on, or still in this one if it comes later.
    void Wake() const;
    // What was done of its advance ahead in this frame no longer holds.
    void ForgetAhead();
    const State* FindState(std::string_view name) const;
    const BoundState& Bind(const State& state);
    void ClaimPosed(const BoundState& bound);
    const State& GetState(std::string_view name) const;
    Channel* ChannelFor(const Track& track);
    void Leave(const BoundState* next);
    float TimeAfter(float seconds) const;
    // `posedAt`: the time that its state was posed for ahead, if it was.
    void Advance(float seconds, std::optional<float> posedAt);
    bool RunCues();
    void Switch(const Cue& cue);
    void Pose();

    const std::vector<State>* states_ = nullptr;
    std::vector<std::unique_ptr<Channel>> channels_;
    std::vector<std::unique_ptr<BoundState>> bound_;
    std::string start_;
    std::string stateName_;
    const BoundState* current_ = nullptr;
    float time_ = 0;
    int passes_ = 0;
    size_t nextCue_ = 0;
    bool finished_ = false;
    // Counts the changes of state, to notice one made by an event's handler.
    int epoch_ = 0;
    float speed_ = 1;
    Clock clock_ = Clock::Scaled;
    // Where it stands in the list of those that advance.
    size_t place_;
    // What it has claimed of the nodes it poses, and whether another poses any of it too.
    std::vector<uintptr_t> claims_;
    bool sharesNodes_ = false;
};

}  // namespace engine
