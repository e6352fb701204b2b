// Importing project archives: what comes back, id clashes, archives that
// name files they lack, and hostile archives that must leave no trace.
#include <sys/stat.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "export/ExportFixture.h"
#include "export/ProjectImporter.h"
#include "export/ZipExporter.h"
#include "platform/ZipFixtures.h"
#include "platform/desktop/FilePicker.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/desktop/ScriptedFileChooser.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::MakeStoredProject;
using testing::FixtureEntry;

// Every path under `root` with its size (0 for directories).
std::map<std::string, uintmax_t> Snapshot(const fs::path& root) {
    // Two equal snapshots mean the same paths with the same sizes, which shows files added,
    // removed, renamed or resized. The root must exist, because the iterator throws otherwise.
    std::map<std::string, uintmax_t> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::error_code ec;
        out[it->path().string()] = it->is_regular_file() ? it->file_size() : 0;
    }
    return out;
}

// A file that cannot be read gives "", so a search in it finds nothing and the expectation fails
// with a normal test message.
std::string Text(const fs::path& p) { return ReadFileText(p).value_or(""); }

class ProjectImporterTest : public test::ExportTest {
protected:
    // Leaves one stored project of three frames, with a 0.1 s sound on frame 1 (4410 samples at
    // 44100 Hz) and a background id on frame 2. The tests rely on these positions when they spoil
    // an archive.
    ProjectImporterTest() {
        AppData::instance();  // loaded first, so the store lists the new project once
        MakeStoredProject(3, 32, 24, 7, "Clay", {{1, 4410}});
        // Settled as the store keeps it: migrated by a reload, a background on frame 2.
        AppData::instance().LoadAllProjects();
        original = AppData::instance().projects().back();
        // Only the id is set, and no picture of that name is written here. It is saved to
        // project.json so that a test can find and replace it there.
        original->GetFrame(2)->setBackgroundId("bg.jpg");
        EXPECT_TRUE(original->SaveInfo());
        dir = original->runtimeProjectPath();
        // The bytes are kept in memory, so archives can still be built after a test has deleted
        // the project's directory.
        for (const auto& name : test::FilesIn(dir)) files.emplace_back(name, Text(dir / name));
    }
    // The project's own files, with `change` applied to the list.
    fs::path Archive(const std::string& name, const std::function<void(std::vector<FixtureEntry>&)>& change = {}) {
        // Works on a fresh copy of the entries, so one test can build many archives, each spoiled
        // in its own way. The name must differ per archive, as it becomes the file name under the
        // data directory.
        std::vector<FixtureEntry> entries;
        for (const auto& [file, bytes] : files) entries.emplace_back(file, bytes);
        if (change) change(entries);
        const fs::path path = data.path() / (name + ".zip");
        testing::WriteZip(path, entries);
        return path;
    }
    // Returns a reference into the vector: edit the text before adding or erasing entries, which
    // could leave it dangling. The throw stops a test whose archive has no description to edit.
    std::string& JsonOf(std::vector<FixtureEntry>& entries) {
        for (auto& e : entries)
            if (e.name == "project.json") return e.data;
        throw std::runtime_error("no project.json");
    }
    // Changes the first match only. Callers pass ids with their quotes, so part of a longer string
    // cannot match. ASSERT_NE needs a function returning void and leaves only this one, so the
    // caller carries on after a miss, with the failure recorded.
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    std::shared_ptr<Project> original;
    fs::path dir;
    std::vector<std::pair<std::string, std::string>> files;
};

TEST_F(ProjectImporterTest, AnArchiveOfATakenIdComesBackAsANewProject) {
    const ExportResult zipped = ZipExporter::ExportProject(*original);
    ASSERT_TRUE(zipped.success());
    // Taken after the export, so the comparison below covers the import alone.
    const auto before = Snapshot(dir);
    LogCapture log;
    const auto r = ProjectImporter::ImportFile(*zipped.exportedVideoPath);
    ASSERT_TRUE(r.success()) << r.exception->message;
    EXPECT_NE(r.projectId, original->id());
    EXPECT_TRUE(log.Contains("Project with this id (" + original->id() + ") already exists. Will generate new id!"));
    EXPECT_EQ(Snapshot(dir), before);  // the original untouched
    const auto& list = AppData::instance().projects();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.back()->id(), r.projectId);  // the most recently edited
    EXPECT_EQ(list.back()->title(), "Clay");
    EXPECT_EQ(list.back()->frameCount(), 3);
    // The new id must be in the description too, not just in the directory name, or the two would
    // disagree at the next load.
    EXPECT_NE(Text(data.projects() / r.projectId / "project.json").find(r.projectId), std::string::npos);
    EXPECT_FALSE(fs::exists(data.projects() / "tempforextraction"));
}

TEST_F(ProjectImporterTest, AnIdNamingTheScratchDirectoryIsReplacedBeforeAnythingMoves) {
    // The archive claims the name of the importer's own working directory as its id. No stored
    // project has that id, so a check for clashes with listed projects would not catch it.
    const fs::path zip = Archive("scratch-id", [&](std::vector<FixtureEntry>& e) {
        Replace(JsonOf(e), "\"" + original->id() + "\"", "\"tempforextraction\"");
    });
    const auto r = ProjectImporter::ImportFile(zip);
    ASSERT_TRUE(r.success()) << r.exception->message;
    EXPECT_NE(r.projectId, "tempforextraction");
    // Already rewritten when it took its place: its file names its new id.
    EXPECT_NE(Text(data.projects() / r.projectId / "project.json").find("\"" + r.projectId + "\""), std::string::npos);
    // FilesIn sorts its names, so min and max put the two ids in the expected order. Comparing the
    // whole list also proves that no working directory is left beside them.
    EXPECT_EQ(test::FilesIn(data.projects()), (std::vector<std::string>{std::min(original->id(), r.projectId),
                                                                       std::max(original->id(), r.projectId)}));
}

TEST_F(ProjectImporterTest, FramesWhosePicturesAreMissingAreLeftOutAndCounted) {
    // Both names are read before the directory is removed: the picture of frame 0 and the sound of
    // frame 1. They test two rules, as a missing picture costs the frame while a missing sound
    // costs only the sound.
    const std::string missingPicture = original->GetFrame(0)->colorImageFilename();
    const std::string missingSound = *original->GetFrame(1)->soundId();
    const fs::path zip = Archive("partial", [&](std::vector<FixtureEntry>& e) {
        std::erase_if(e, [&](const FixtureEntry& x) { return x.name == missingPicture || x.name == missingSound; });
        e.emplace_back("stray.jpg", "a file no frame names travels along");
    });
    fs::remove_all(dir);  // no clash this time
    // The reload makes the store forget the deleted project. Its id is then free, and the import
    // is expected to keep it.
    AppData::instance().LoadAllProjects();
    const auto r = ProjectImporter::ImportFile(zip);
    ASSERT_TRUE(r.success()) << r.exception->message;
    EXPECT_EQ(r.droppedFrames, 1);
    EXPECT_EQ(r.projectId, original->id());
    auto loaded = Project::LoadFromFile(data.projects() / r.projectId);
    ASSERT_TRUE(loaded);
    // Three frames less the one without a picture. The old frame 1 is now frame 0, which is why
    // the sound is looked for there.
    EXPECT_EQ(loaded->frameCount(), 2);
    EXPECT_FALSE(loaded->GetFrame(0)->hasSound());  // its file was not there
    EXPECT_TRUE(fs::exists(data.projects() / r.projectId / "stray.jpg"));
}

TEST_F(ProjectImporterTest, HostileArchivesAreRefusedAndLeaveNoTrace) {
    // These are the exact strings in project.json that the cases below swap for paths leading
    // elsewhere.
    const std::string image = original->GetFrame(0)->imageId();
    const std::string sound = *original->GetFrame(1)->soundId();
    const std::string projectId = original->id();
    // Turns an edit of the JSON text into a change of the entry list. The edit is captured by
    // value because the returned lambda outlives this call.
    auto withJson = [&](std::function<void(std::string&)> edit) {
        return [this, edit](std::vector<FixtureEntry>& e) { edit(JsonOf(e)); };
    };
    // Archives whose bytes are changed after libzip wrote them.
    auto patched = [&](const std::string& name, std::function<void(std::vector<FixtureEntry>&)> change,
                       std::function<void(std::vector<uint8_t>&, const std::vector<testing::ZipRecord>&)> f) {
        // The archive is first written normally and then altered byte by byte, which allows
        // contradictions such as a wrong CRC or a false size. Changes are made in place at the
        // records found; the duplicate case therefore starts from "project.jsoX", which is as long
        // as "project.json".
        const fs::path path = Archive(name, change);
        auto bytes = testing::ReadBytes(path);
        f(bytes, testing::FindZipRecords(bytes));
        testing::WriteBytes(path, bytes);
        return path;
    };
    struct Case {
        const char* name;
        fs::path archive;
        // An empty string is found in every message, so for the last two cases any refusal will
        // do.
        const char* says;  // part of the message
    };
    // All the archives are written while this array is built, before the snapshot is taken. Built
    // inside the loop, they would show up as changes in the data directory.
    const Case cases[] = {
        {"slip path", Archive("slip", [](auto& e) { e.emplace_back("../escaped.jpg", "x"); }), "\"..\""},
        {"absolute path", Archive("absolute", [&](auto& e) { e.emplace_back((data.path() / "abs.jpg").string(), "x"); }),
         "absolute"},
        {"backslash", Archive("backslash", [](auto& e) { e.emplace_back("..\\escaped.jpg", "x"); }), "backslash"},
        {"symlink", Archive("symlink", [](auto& e) { e.emplace_back("link.jpg", "/etc/passwd", S_IFLNK | 0777); }),
         "symbolic link"},
        {"duplicate name", patched("duplicate", [](auto& e) { e.emplace_back("project.jsoX", "{}"); },
                                   [](auto& bytes, const auto& records) { testing::PatchName(bytes, records.back(), "project.json"); }),
         "more than once"},
        {"nested folder", Archive("nested", [](auto& e) { e.emplace_back("photos/a.jpg", "x"); }), "folder"},
        {"photos without a description",
         Archive("photos", [](auto& e) { std::erase_if(e, [](const auto& x) { return x.name == "project.json"; }); }),
         "File was not recognized as a project."},
        {"hostile image id", Archive("image-id", withJson([&](std::string& j) { Replace(j, "\"" + image + "\"", "\"../../x.jpg\""); })),
         "unsafe image id"},
        {"hostile sound id", Archive("sound-id", withJson([&](std::string& j) { Replace(j, "\"" + sound + "\"", "\"/etc/x.wav\""); })),
         "unsafe id"},
        {"hostile project id", Archive("project-id", withJson([&](std::string& j) { Replace(j, "\"" + projectId + "\"", "\"..\""); })),
         "unsafe id"},
        {"hostile background id",
         Archive("background-id", withJson([&](std::string& j) {
             // After C++ escaping the file holds a\\b.jpg, which JSON reads as a\b.jpg: a single
             // backslash in the id.
             Replace(j, "\"bg.jpg\"", "\"a\\\\b.jpg\"");
         })),
         "unsafe id"},
        {"bomb whose sizes lie",
         patched("bomb", {}, [](auto& bytes, const auto& recs) { testing::PatchDeclaredSize(bytes, recs.front(), 10); }),
         "declared size"},
        {"CRC mismatch",
         patched("crc", {}, [](auto& bytes, const auto& recs) {
             // Flipping the lowest bit guarantees a value that differs from the true one, whatever
             // the contents are.
             testing::PatchCrc(bytes, recs.front(), testing::ReadCrc(bytes, recs.front()) ^ 1);
         }),
         "CRC"},
        {"truncated file", patched("truncated", {}, [](auto& bytes, const auto&) { bytes.resize(bytes.size() / 2); }), ""},
        {"no archive at all", [&] {
             // The lambda is called on the spot, so the file exists by the time the case holds its
             // path.
             const fs::path p = data.path() / "noise.zip";
             testing::WriteBytes(p, testing::RandomBytes(4000, 7));
             return p;
         }(), ""},
    };
    // Covers the whole data directory rather than just the projects, so a leftover working
    // directory or the target of the absolute path case would show as well.
    const auto before = Snapshot(data.path());
    for (const auto& c : cases) {
        const auto r = ProjectImporter::ImportFile(c.archive);
        ASSERT_FALSE(r.success()) << c.name;
        EXPECT_NE(r.exception->message.find(c.says), std::string::npos) << c.name << ": " << r.exception->message;
        EXPECT_EQ(Snapshot(data.path()), before) << c.name;
        EXPECT_EQ(AppData::instance().projects().size(), 1u) << c.name;
    }
    // A file one level above the data directory lies outside the snapshots, so it is looked for
    // separately.
    EXPECT_FALSE(fs::exists(data.path().parent_path() / "escaped.jpg"));
}

TEST_F(ProjectImporterTest, ThePickerAnswersCancelBusyAndAChosenFile) {
    // The importer is given no picker of its own, so the script is set on the shared one, and the
    // hook below polls that same one.
    FilePicker& picker = FilePicker::Shared();
    ScriptedFileChooser& chooser = picker.UseScriptedChooser();
    Engine::Instance().AddHook(FrameStage::Poll, [] { FilePicker::Shared().Poll(); });
    auto* importer = Add<ProjectImporter>();
    std::vector<ProjectImporter::ImportResult> results;
    auto collect = [&](const ProjectImporter::ImportResult& r) { results.push_back(r); };

    chooser.QueueCancelled();
    importer->InitializeImport(collect);
    // The busy answer overtakes the first request, which is still waiting for its poll. That is
    // why results[0] belongs to this second call and results[1] to the cancelled first.
    importer->InitializeImport(collect);  // while the first is open
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results[0].exception->message, "Pile Picker is busy");
    EXPECT_FALSE(results[0].cancelled);
    EXPECT_TRUE(results[1].cancelled);
    EXPECT_EQ(results[1].exception->message, "Operation cancelled");

    chooser.SetPermission(FilePickerPermission::Denied);
    importer->InitializeImport(collect);
    // No frame has run since the call, so a denied permission has to be answered before
    // InitializeImport returns.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].exception->message, "Permission denied by user");

    chooser.SetPermission(FilePickerPermission::Granted);
    chooser.QueueChosen(Archive("chosen"));
    importer->InitializeImport(collect);
    ASSERT_TRUE(RunUntil([&] { return results.size() == 4; }));
    EXPECT_TRUE(results[3].success());
    // The fixture's project is still stored under the archive's id, so the import adds a second
    // project instead of replacing it.
    EXPECT_EQ(AppData::instance().projects().size(), 2u);
}

}  // namespace
}  // namespace cvx
