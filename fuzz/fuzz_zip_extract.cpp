// Extracts arbitrary bytes as a zip archive. Besides crashes it catches a
// failed extraction that leaves anything behind, and a success that puts
// anything outside the target.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/WorkDirectory.h"
#include "platform/archive/ZipExtract.h"

namespace fs = std::filesystem;

namespace {

const fs::path& WorkDir() { return cvx::fuzz::WorkDir("cvx-fuzz-zip"); }

size_t CountEntries(const fs::path& dir) {
    size_t count = 0;
    for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path archive = WorkDir() / "input.zip";
    const fs::path target = WorkDir() / "out";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    cvx::ZipExtractLimits limits;
    limits.maxTotalBytes = 64 << 20;  // keeps runs quick; bombs stop at the first lie anyway
    const cvx::ArchiveStatus status = cvx::ExtractZip(archive, target, limits);

    if (status.ok() != fs::exists(fs::symlink_status(target))) ::abort();
    if (CountEntries(WorkDir()) != (status.ok() ? 2u : 1u)) ::abort();  // no scratch directory left
    if (status.ok()) {
        for (const auto& entry : fs::recursive_directory_iterator(target)) {
            const fs::file_type type = entry.symlink_status().type();
            if (type != fs::file_type::regular && type != fs::file_type::directory) ::abort();
        }
        fs::remove_all(target);
    }
    return 0;
}
