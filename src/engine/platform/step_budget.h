#pragma once

namespace engine {

// How many physics steps the next frame on the real clock may take: as many as fit, beside the rest of the
// frame's own work, in one frame at the target rate and the time it waited for the device. A crowd too large
// for the machine then plays slower, at a steady rate of frames, instead of catching up the time lost in each
// slow frame with more steps, which would make the next one slower still; while the device is what holds the
// frames back, the steps take the time it would be waited for, as fewer would not bring the frames sooner.
// Where not even one step fits in a frame at the target rate, the wait is not counted (a frame with a step
// would then hold the device back too), and frames take a step only every so often (half a step's game time
// a frame at least), those between showing the bodies on their way. The figures are averaged over a few
// frames, so that one slow frame does not make the game stutter.
class StepBudget {
public:
    // The most that any frame takes, as many as a frame of a tenth of a second at the top speed needs, and
    // the least game time that a frame covers, in steps.
    static constexpr float kMostSteps = 10;
    static constexpr float kLeastSteps = 0.5f;

    // For World::Step.
    float mostSteps() const { return mostSteps_; }
    // What a frame took: its physics steps and their time, the rest of its own work (input, the other steps
    // of the world, the draw list) and the time it waited for the device to draw the frame before and take
    // this one, without the sleep; `frameSeconds` is the length of a frame at the target rate.
    void Note(int steps, double stepSeconds, double restSeconds, double waitSeconds, double frameSeconds);

private:
    // Averages; a step's is unknown until a frame has taken one.
    double stepSeconds_ = 0;
    double restSeconds_ = 0;
    double waitSeconds_ = 0;
    float mostSteps_ = kMostSteps;
};

}  // namespace engine
