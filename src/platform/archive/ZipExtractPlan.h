#pragma once
// The first pass of an extraction: every entry of the archive is checked
// (name, kind, encryption, method, duplicates) before anything is written.
// Used only inside the archive code.
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/ArchiveResult.h"

namespace cvx::zipdetail {

struct PlannedEntry {
    zip_uint64_t index = 0;
    std::string name;  // for messages
    std::string path;  // relative path under the target, without a trailing "/"
    bool directory = false;
    uint64_t declaredSize = 0;
};

// `maxEntries` counts the entries and the folders their paths imply;
// `maxDepth` caps the path components of one entry.
ArchiveResult<std::vector<PlannedEntry>> PlanExtraction(zip_t* zip, const std::filesystem::path& archive,
                                                        uint64_t maxEntries, uint64_t maxDepth);

}  // namespace cvx::zipdetail
