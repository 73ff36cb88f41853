#pragma once

namespace bench {

// Players' records loaded and saved through the HTTP server, beside the same SQL run straight on the
// database, on a SQLite file and on a PostgreSQL cluster of the bench's own that writes to the disk as a
// real one does. Prints the time per load and save each way, the 99th percentile of a player's wait for one,
// and their ratios.
void MeasureServer();

}  // namespace bench
