#pragma once

namespace driver {
class Driver;
}

namespace bench {

// Two players on one server over loopback, each pumping the chat once a frame as the lobby does: the time
// from a line's sending to its arrival at the other, as its median and its 99th percentile.
void MeasureChat(driver::Driver& driver);

}  // namespace bench
