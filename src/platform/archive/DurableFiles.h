#pragma once
// Small POSIX helpers for writing files that survive a crash; used only
// inside the archive code.
#include <filesystem>
#include <string>

namespace cvx::zipdetail {

// The system's text for errno `err`.
std::string SystemErrorText(int err);

// fsyncs the file or directory at `path`; false with errno set on failure.
bool SyncPath(const std::filesystem::path& path);

// The directory that holds `path` ("." for a bare name).
std::filesystem::path ParentDirectory(const std::filesystem::path& path);

}  // namespace cvx::zipdetail
