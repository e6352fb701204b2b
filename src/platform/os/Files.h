#pragma once
// File access the app relies on: whole-file reads and atomic replacement.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cvx {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);
std::optional<std::string> ReadFileText(const std::filesystem::path& path);
// The same into a buffer that is reused from call to call (its allocation is
// kept when large enough). False when the file cannot be read; `into` is
// then undefined.
bool ReadFileBytesInto(const std::filesystem::path& path, std::vector<uint8_t>& into);
// A text file of at most `maxBytes`; none, with `error` (when given) saying
// why, when it is larger, is no regular file or cannot be read. Reads never
// block on a FIFO or device standing in a file's place.
std::optional<std::string> ReadFileTextAtMost(const std::filesystem::path& path, uint64_t maxBytes,
                                              std::string* error = nullptr);

// Writes a temporary file beside `path`, flushes and fsyncs it, then renames
// it over `path`: a crash leaves either the old or the new file, never a torn
// one. On failure the old file stays, the temporary is removed, `error` (when
// given) says why and the result is false.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                     std::string* error = nullptr);

// A full disk, for tests: once `bytes` more bytes have gone through
// WriteFileAtomic, its writes fail with ENOSPC (none: no limit). Process-wide.
void SetWriteBudgetForTesting(std::optional<uint64_t> bytes);
// Bytes left of that budget (none: no limit).
std::optional<uint64_t> WriteBudgetLeftForTesting();

}  // namespace cvx
