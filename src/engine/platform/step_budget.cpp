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
    const double fit = (frameSeconds + waitSeconds_ - restSeconds_) / stepSeconds_;
    mostSteps_ = static_cast<float>(std::clamp(fit, double{kLeastSteps}, double{kMostSteps}));
}

}  // namespace engine
