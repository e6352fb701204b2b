#pragma once
// The rule for names inside our archives. An archive is a foreign file and
// its entry names become paths under the extraction directory, so a name is
// accepted only as a plain relative path: components separated by "/", none
// of them empty, "." or ".."; no leading "/", no drive letter ("C:"), no
// backslash, no control character (below 0x20, or 0x7f). Archives we write
// obey the same rule, so whatever we export we can import.
#include <optional>
#include <string>
#include <string_view>

namespace cvx {

// Why `path` is not acceptable as an entry path, or nothing when it is.
// A directory entry is checked without its trailing "/".
std::optional<std::string> ZipEntryNameProblem(std::string_view path);

}  // namespace cvx
