#pragma once

namespace bench {

// The Ability page's board in a real window, dragged in every direction at the app's own pacing: the frames
// shown per second of real time and the frame's own work. It runs in a process of its own, on the display
// given or on a virtual one that it starts.
void MeasureAbilityPan();

}  // namespace bench
