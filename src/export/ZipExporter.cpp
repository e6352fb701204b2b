#include "export/ZipExporter.h"

#include <system_error>

#include "platform/archive/ZipCreate.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {

namespace fs = std::filesystem;

fs::path ZipExporter::ArchivePath(const Project& p) { return Paths::CacheDir() / ("ClayvoxenProject-" + p.id() + ".zip"); }

ExportResult ZipExporter::ExportProject(const Project& p) {
    const fs::path path = ArchivePath(p);
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return ExportResult::Failed(std::nullopt, "Cannot delete the earlier archive " + path.string() + ": " + ec.message());
    fs::create_directories(path.parent_path(), ec);
    if (ec) return ExportResult::Failed(std::nullopt, "Cannot create " + path.parent_path().string() + ": " + ec.message());
    // The archive is complete and flushed before it gets its name; on any
    // failure nothing is left at the path.
    if (auto status = CreateZipFromDirectory(p.runtimeProjectPath(), path); !status) {
        Log::Error("Archive export failed: " + status.message());
        return ExportResult::Failed(std::nullopt, status.message());
    }
    return ExportResult::Produced(path.string());
}

}  // namespace cvx
