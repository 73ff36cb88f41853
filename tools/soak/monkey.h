#pragma once

#include <functional>

#include "driver/driver.h"
#include "engine/core/random.h"

namespace soak {

// Does what a player might try. The screen can change between choosing a target and touching it, which is
// no fault of the game's; anything else is.
void Try(const std::function<void()>& act);

// One touch of the monkey's, or a fault of the backend's.
void MonkeyAction(driver::Driver& driver, engine::Random& random);

// Taps, drags and presses back anywhere, from the first start on, while the backend now and then refuses or
// lags; now and then it stops to make sure the player can still get on. Returns the process's exit code.
int Monkey(const driver::Driver::Options& options);

}  // namespace soak
