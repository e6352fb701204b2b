/*
 * Checks the arguments, the data directory and the archive path in that order, then hands the file
 * to the importer and reports the new project. Results go to stdout and everything else to stderr,
 * so a script can capture the id alone.
 */
#include "app/ImportCommand.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/DataDirCheck.h"
#include "export/ProjectImporter.h"

namespace cvx {

int RunImportCommand(const std::vector<std::string>& args) {
    bool json = false;
    std::string file;
    for (const auto& a : args) {
        if (a == "--json") {
            // The flag may stand before or after the file name.
            json = true;
        } else if ((!a.empty() && a[0] == '-') || !file.empty()) {
            std::fprintf(stderr, "clayvoxen import: unexpected '%s'\nUsage: clayvoxen import FILE.zip [--json]\n",
                         a.c_str());
            return 64;
        } else {
            file = a;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "clayvoxen import: which archive?\nUsage: clayvoxen import FILE.zip [--json]\n");
        return 64;
    }
    if (!CheckDataDirReadable()) return 2;
    std::error_code ec;
    // A directory or a path that can't be examined is turned down here too, because the error form
    // returns false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::fprintf(stderr, "clayvoxen import: %s: no such file\n", file.c_str());
        return 2;
    }
    const ProjectImporter::ImportResult r = ProjectImporter::ImportFile(file);
    if (!r.success()) {
        std::fprintf(stderr, "clayvoxen import: %s refused: %s\n", file.c_str(), r.exception->message.c_str());
        return 2;
    }
    if (json) {
        nlohmann::ordered_json o;
        o["id"] = r.projectId;
        o["droppedFrames"] = r.droppedFrames;
        std::printf("%s\n", o.dump().c_str());
    } else {
        std::printf("%s\n", r.projectId.c_str());
        // Dropped frames don't make the import fail: the exit code stays 0, and the note goes to
        // stderr to keep the id the only output.
        if (r.droppedFrames > 0)
            std::fprintf(stderr, "clayvoxen import: %d frames were left out: their pictures are not in the archive\n",
                         r.droppedFrames);
    }
    return 0;
}

}  // namespace cvx
