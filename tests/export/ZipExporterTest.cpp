// The project archive: exactly the directory's files at the root, and a
// write that cannot complete is a failure that leaves no archive.
#include <gtest/gtest.h>

#include <fstream>

#include "export/ExportFixture.h"
#include "export/ZipExporter.h"
#include "platform/archive/ZipList.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::ExportTest;
using test::MakeStoredProject;

TEST_F(ExportTest, ArchiveHoldsTheProjectDirectoryAsItLies) {
    auto p = MakeStoredProject(2, 32, 24, 5, "Zip", {{0, 2000}});
    p->MoveFramesToClipboard({1, 1});
    p->DeleteFramesInClipboard();  // its picture stays behind, named by no frame
    std::ofstream(p->runtimeProjectPath() / "notes.txt") << "a file of the user's";
    fs::create_directories(p->runtimeProjectPath() / "folder");

    const ExportResult r = ZipExporter::ExportProject(*p);
    ASSERT_TRUE(r.success()) << r.exception->message;
    EXPECT_EQ(fs::path(*r.exportedVideoPath), Paths::CacheDir() / ("ClayvoxenProject-" + p->id() + ".zip"));
    auto entries = ListZipEntries(*r.exportedVideoPath);
    ASSERT_TRUE(entries);
    std::vector<std::string> names;
    for (const auto& e : entries.value()) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    for (const auto& name : test::FilesIn(p->runtimeProjectPath()))
        if (fs::is_regular_file(p->runtimeProjectPath() / name)) files.push_back(name);
    EXPECT_EQ(names, files);
    EXPECT_EQ(names.size(), 5u);  // project.json, two pictures, the sound, notes.txt

    // An earlier archive is replaced by the new one.
    const auto firstSize = fs::file_size(*r.exportedVideoPath);
    fs::remove(p->runtimeProjectPath() / "notes.txt");
    ASSERT_TRUE(ZipExporter::ExportProject(*p).success());
    EXPECT_LT(fs::file_size(*r.exportedVideoPath), firstSize);
}

TEST_F(ExportTest, ArchiveThatCannotTakeItsNameIsAFailureWithNothingLeft) {
    auto p = MakeStoredProject(1, 32, 24, 5);
    // The finished archive cannot be moved to its name: a folder with files holds it.
    fs::create_directories(ZipExporter::ArchivePath(*p) / "inside");
    const ExportResult r = ZipExporter::ExportProject(*p);
    EXPECT_FALSE(r.success());
    ASSERT_TRUE(r.exception);
    EXPECT_FALSE(r.exception->message.empty());
    for (const auto& name : test::FilesIn(Paths::CacheDir()))
        EXPECT_EQ(name, ZipExporter::ArchivePath(*p).filename().string()) << "left behind: " << name;
}

}  // namespace
}  // namespace cvx
