// Any bytes as a project archive, imported as the app imports it. Besides
// crashes it catches a refusal that leaves anything under the projects
// directory, and a success whose project the store does not list or that
// names a file it does not hold.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "common/WorkDirectory.h"
#include "export/ProjectImporter.h"
#include "model/AppData.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace fs = std::filesystem;

namespace {

// The run's directory, with the store's data directory inside it and the
// log silenced, set up once.
const fs::path& WorkDir() {
    static const fs::path dir = [] {
        const fs::path& path = cvx::fuzz::WorkDir("cvx-fuzz-import");
        cvx::Paths::SetDataDirOverride(path / "data");
        cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
        return path;
    }();
    return dir;
}

bool Holds(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(dir / name, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path archive = WorkDir() / "input.zip";
    const fs::path projects = cvx::AppData::projectsPath();
    std::error_code ec;
    fs::remove_all(projects, ec);
    cvx::AppData::ResetDomain();
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const auto result = cvx::ProjectImporter::ImportFile(archive);
    size_t left = 0;
    for (auto it = fs::directory_iterator(projects, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        ++left;
    if (!result.success()) {
        if (left != 0) ::abort();  // a refusal leaves nothing
        return 0;
    }
    if (left != 1) ::abort();
    bool listed = false;
    for (const auto& p : cvx::AppData::instance().projects()) {
        if (p->id() != result.projectId) continue;
        listed = true;
        const fs::path dir = p->runtimeProjectPath();
        if (dir.parent_path() != projects) ::abort();
        for (const auto& f : p->frames())
            if (!Holds(dir, f->colorImageFilename()) || (f->hasSound() && !Holds(dir, *f->soundId()))) ::abort();
    }
    if (!listed) ::abort();
    return 0;
}
