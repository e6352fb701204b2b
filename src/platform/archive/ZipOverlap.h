#pragma once
// Entries whose stored bytes overlap (central records pointing into the
// same local data) let a few kilobytes inflate to any size while every
// entry's declared size is honest. The central directory is read here, each
// entry's extent measured from its local header, and any overlap refused.
// Used only inside the archive code.
#include <filesystem>

#include "platform/archive/ArchiveResult.h"

namespace cvx::zipdetail {

ArchiveStatus CheckEntriesDoNotOverlap(const std::filesystem::path& archive);

}  // namespace cvx::zipdetail
