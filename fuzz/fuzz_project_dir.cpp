// Any bytes as the "project.json" of a project directory: loaded and
// migrated as the app does, inside a scratch data directory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "model/Project.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace {
// The first call creates the directory, points the app's data path at it and silences the log;
// later calls return the same path. It must therefore run before any project is loaded.
std::filesystem::path ScratchDataDir() {
    static std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-fuzz-XXXXXX").string();
        std::filesystem::path p = ::mkdtemp(tmpl.data());
        cvx::Paths::SetDataDirOverride(p);
        cvx::Log::SetSink([](cvx::LogLevel, std::string_view) {});
        return p;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto projDir = ScratchDataDir() / "projects" / "fuzzed";
    // Whatever an earlier input left behind is cleared, so a result depends on the current bytes
    // alone.
    std::filesystem::remove_all(projDir);
    std::filesystem::create_directories(projDir);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // loading.
    std::ofstream(projDir / "project.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
    // A refused load is an acceptable outcome.
    if (auto project = cvx::Project::LoadFromFile(projDir)) {
        project->MigrateInNeeded();
        (void)project->totalTime();
        (void)project->LoadBackgroundImageDefs();
    }
    return 0;
}
