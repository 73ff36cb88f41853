#pragma once

namespace bench {

// Guild searches at 20,000 guilds: the time of one, and the 99th percentile of a record load while 40
// players search at once.
void MeasureGuildSearch();

}  // namespace bench
