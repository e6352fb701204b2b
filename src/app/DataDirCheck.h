#pragma once

namespace cvx {
// Whether the data directory (and its projects directory) can be read; a
// missing one is fine (no data yet). Prints why not on stderr.
bool CheckDataDirReadable();
}  // namespace cvx
