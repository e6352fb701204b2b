// Started with a project archive (what a double click on one runs), the app
// opens on the projects list and imports it there; an archive it refuses is
// reported in the dialog over a list that stays as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "common/ShellCommand.h"
#include "common/TempDataDir.h"
#include "common/TempDir.h"
#include "export/ExportFixture.h"
#include "export/ZipExporter.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
constexpr const char* kCells = "ProjectsList/Scroll/Viewport/Content";

struct Outcome {
    int code = -1;
    std::vector<nlohmann::json> dump;
    std::string err;

    // The text of the dumped object at `path`; empty when it has none.
    std::string TextOf(const std::string& path) const {
        for (const auto& line : dump)
            if (line["path"] == path && line["text"].is_string()) return line["text"];
        return "";
    }
    size_t CellCount() const {
        size_t n = 0;
        const std::string prefix = std::string(kCells) + "/Cell";
        for (const auto& line : dump) {
            const std::string path = line["path"];
            if (path.rfind(prefix, 0) == 0 && path.find('/', prefix.size()) == std::string::npos) ++n;
        }
        return n;
    }
};

class OpenArchive : public ::testing::Test {
protected:
    // The binary on `args`, headless, its data in the test's data directory.
    Outcome Clayvoxen(const std::string& args) {
        const fs::path errFile = dir / "stderr.txt";
        const auto r = test::RunShellCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy HOME='" +
                                             dir.path().string() + "' '" CLAYVOXEN_BINARY "' --data-dir '" +
                                             data.path().string() + "' " + args + " 2>'" + errFile.string() + "'");
        Outcome run;
        run.code = r.code;
        run.err = test::TempDir::Read(errFile);
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') run.dump.push_back(nlohmann::json::parse(line));
        return run;
    }
    // Opens `archive` with a walk that looks at the list and the dialog.
    Outcome Open(const fs::path& archive) {
        const fs::path walk = dir.Write("walk.txt", "wait 1\ndump " + std::string(kCells) + "\ndump Dialog\nquit\n");
        return Clayvoxen("--script '" + walk.string() + "' '" + archive.string() + "'");
    }

    test::TempDataDir data;
    test::TempDir dir;
};

TEST_F(OpenArchive, TheListOpensWithTheImportedProjectOrTheReasonItWasRefused) {
    const auto project = test::MakeStoredProject(2, 64, 48, 5, "Traveller");
    const auto zipped = ZipExporter::ExportProject(*project);
    ASSERT_TRUE(zipped.success());
    const fs::path archive = dir / fs::path(*zipped.exportedVideoPath).filename();
    fs::copy_file(*zipped.exportedVideoPath, archive);

    const Outcome imported = Open(archive);
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.CellCount(), 2u);  // the original and its imported copy
    EXPECT_EQ(imported.TextOf("Dialog/Content/Message"), "The project was imported!");

    // Not an archive: the dialog says so and the list keeps what it had.
    const fs::path broken = dir.Write("ClayvoxenProject-broken.zip", "these bytes are no ZIP archive");
    const Outcome refused = Open(broken);
    ASSERT_EQ(refused.code, 0) << refused.err;
    EXPECT_EQ(refused.CellCount(), 2u);
    EXPECT_EQ(refused.TextOf("Dialog/Content/Message"), "Oops!");

    const auto listed = test::RunShellCommand("'" CLAYVOXEN_BINARY "' --data-dir '" + data.path().string() +
                                              "' list --json");
    ASSERT_EQ(listed.code, 0);
    const auto projects = nlohmann::json::parse(listed.out);
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0]["title"], "Traveller");
    EXPECT_EQ(projects[1]["title"], "Traveller");
    EXPECT_NE(projects[0]["id"], projects[1]["id"]);
}

TEST_F(OpenArchive, AMissingFileOrASecondArchiveIsRefusedBeforeTheWindowOpens) {
    const Outcome missing = Clayvoxen("'" + (dir / "ClayvoxenProject-gone.zip").string() + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("ClayvoxenProject-gone.zip: no such file"), std::string::npos) << missing.err;
    const fs::path a = dir.Write("a.zip", "x"), b = dir.Write("b.zip", "x");
    const Outcome two = Clayvoxen("'" + a.string() + "' '" + b.string() + "'");
    EXPECT_EQ(two.code, 64);
    EXPECT_NE(two.err.find("one archive at a time"), std::string::npos) << two.err;
    // A word that is neither a command nor a file stays an unknown command.
    EXPECT_EQ(Clayvoxen("lsit").code, 64);
    EXPECT_TRUE(test::FilesIn(data.projects()).empty());
}

}  // namespace
}  // namespace cvx
