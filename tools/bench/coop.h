#pragma once

namespace bench {

// Two players' co-op messages through a real gladeward-server on loopback, and the server's memory for each
// open room. Prints coop_relay_ms (median and p99) and coop_room_kb.
void MeasureCoop();

// Co-op on three real servers that share one PostgreSQL database: where the rooms of players who ask on all
// of them at once are made, and how long a random match takes with one, two and three servers. Prints
// coop_rooms_per_server and the lines beside it; needs the cluster of ./dev bench.
void MeasureCoopAcrossServers();

}  // namespace bench
