#pragma once
// What a crash can leave in the data directory, cleared up when the library
// is loaded: temporaries of atomic writes, project directories that were
// being deleted, and project directories whose first save never finished.
// The user's pictures are never deleted here; a directory that holds files
// but no description moves to "recovered" under the data directory.
#include <filesystem>
#include <string>
#include <string_view>

namespace cvx::LibraryHousekeeping {

// Where deleted project directories go (one rename) before they are removed.
constexpr const char* kDeletedAreaName = ".deleted";
constexpr const char* kRecoveredName = "recovered";

// ".NAME.tmp-XXXXXX", the temporary of an atomic write.
bool IsAtomicWriteTemporary(std::string_view name);
// Removes the temporaries in `dir` older than this process (a running
// write's temporary is newer). Not recursive.
void SweepStaleTemporaries(const std::filesystem::path& dir);
// Takes a project directory out of the library with one rename, then
// removes it; false (logged, `error` says why) when the rename failed and
// nothing changed.
bool DeleteProjectDirectory(const std::filesystem::path& projectDir, std::string* error = nullptr);
// Removes what an interrupted deletion left in the deleted area.
void EmptyDeletedArea();
// A project directory without a description: emptied of temporaries and
// removed when nothing else is left, else moved to "recovered" (logged).
void SettleDirectoryWithoutDescription(const std::filesystem::path& projectDir);

}  // namespace cvx::LibraryHousekeeping
