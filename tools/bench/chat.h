#pragma once

namespace driver {
class Driver;
}

namespace bench {

// Two players each pumping the chat once a frame as the lobby does, to whom the server pushes: the time from
// a line's sending to its arrival at the other, as its median and its 99th percentile, on one server and,
// with PostgreSQL, across two; and the requests that idle players cost the server, pushed to and polling.
void MeasureChat(driver::Driver& driver);

}  // namespace bench
