#pragma once

namespace bench {

// Two players' co-op messages through a real gladeward-server on loopback, and the server's memory for each
// open room. Prints coop_relay_ms (median and p99) and coop_room_kb.
void MeasureCoop();

}  // namespace bench
