#pragma once

#include <cstdint>
#include <memory>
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
    void SetSpeed(float speed) { speed_ = speed; }
    void SetClock(Clock clock) { clock_ = clock; }

    struct State;

private:
    friend class World;
    struct Channel;
    struct BoundState;

    static constexpr float kMaxSpeed = 1000;

    static void AdvanceAll();
    static void CloseGaps();
    static void LoadAhead(const std::vector<Animator*>& animators, const std::vector<uint8_t>& awake,
                          size_t i, size_t count);
    // It may advance again: the frames look at it from the next on, or still in this one if it comes later.
    void Wake() const;
    const State* FindState(std::string_view name) const;
    const BoundState& Bind(const State& state);
    const State& GetState(std::string_view name) const;
    Channel* ChannelFor(const Track& track);
    void Leave(const BoundState* next);
    void Advance(float seconds);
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
};

}  // namespace engine
