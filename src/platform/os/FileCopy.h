#pragma once
// Copying a file to a place the user chose, so that the target is either
// absent, as it was, or the complete copy: never a torn file.
#include <filesystem>
#include <string>

namespace cvx {

// Copies `source` into a temporary file beside `target`, flushes it, and
// renames it to `target`. An existing `target` is replaced only with
// `replaceExisting`; otherwise the copy fails and the file stays untouched.
// False, with the reason in `error`, on any failure; the temporary file is
// removed then.
bool CopyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target,
                    bool replaceExisting, std::string* error = nullptr);

}  // namespace cvx
