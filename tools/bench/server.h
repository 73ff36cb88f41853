#pragma once

namespace bench {

// Players' records loaded and saved through the HTTP server, beside the same SQL run straight on the
// database. Prints the time per load and save each way, and their ratio.
void MeasureServer();

}  // namespace bench
