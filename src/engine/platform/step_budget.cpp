#include "engine/platform/step_budget.h"

#include <algorithm>

namespace engine {
namespace {

// The weight of the newest frame in the averages.
constexpr double kNewest = 0.25;

double Blend(double average, double newest) {
    return average + (newest - average) * kNewest;
}

}  // namespace

void StepBudget::Note(int steps, double stepSeconds, double restSeconds, double waitSeconds,
                      double frameSeconds) {
    // A frame that waited for something else, such as the first of a scene, counts as two at most.
    restSeconds_ = Blend(restSeconds_, std::min(restSeconds, 2 * frameSeconds));
    waitSeconds_ = Blend(waitSeconds_, std::min(waitSeconds, 2 * frameSeconds));
    if (steps > 0) {
        const double each = stepSeconds / steps;
        stepSeconds_ = stepSeconds_ > 0 ? Blend(stepSeconds_, each) : each;
    }
    if (stepSeconds_ <= 0) {
        return;
    }
    // The time waited for the device goes to the steps only in frames that afford a whole step without it.
    // Where a step is dearer than that, a frame that took one would outlast the device's frame as well: a
    // software renderer draws on the cores that the step takes, and a crowd's frames then fell to the
    // rate of one step each instead of showing the bodies on their way between steps.
    const double ownFit = (frameSeconds - restSeconds_) / stepSeconds_;
    const double fit = ownFit < 1 ? ownFit : ownFit + waitSeconds_ / stepSeconds_;
    mostSteps_ = static_cast<float>(std::clamp(fit, double{kLeastSteps}, double{kMostSteps}));
}

}  // namespace engine
