// The `list` command on hand-made data directories, run as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <nlohmann/json.hpp>

#include "common/ShellCommand.h"
#include "common/TempDataDir.h"

namespace cvx {
namespace {

// Runs the binary with HOME and XDG pointed into `sandbox`, so nothing of
// the real user's is read or written.
test::CommandResult RunClayvoxen(const std::filesystem::path& sandbox, const std::string& args) {
    // TZ=UTC makes printed times independent of the machine. Stderr goes to a file of its own, so
    // the captured output can be parsed as JSON; that file then counts among the sandbox's files.
    return test::RunShellCommand("env TZ=UTC HOME='" + sandbox.string() + "' XDG_DATA_HOME= '" CLAYVOXEN_BINARY "' " +
                                 args + " 2>'" + (sandbox / "stderr.txt").string() + "'");
}

std::string ReadAll(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty string, so a missing stderr.txt shows up as a
    // failed search for the message.
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the binary is started.
    std::ofstream(p) << text;
}

// Builds the stored JSON of one project by hand. The ids are 0 for the project, 1 for the frame
// list, 2 onwards for the frames, then 50 and 51, so more than 48 frames would make ids collide.
// The title goes in as it is and must already be escaped for JSON; null leaves the field out.
std::string ProjectFile(const std::string& id, int frames, int64_t edited, const char* title) {
    std::string s = "{\"$id\":0,\"$type\":\"0|Project\",\"m_id\":\"" + id + "\",\"m_frames\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":" +
                    std::to_string(frames) + ",\"$rcontent\":[";
    // Only frame 0 gets a sound, which is why a listing counts one sound however many frames there
    // are.
    for (int i = 0; i < frames; ++i)
        s += std::string(i ? "," : "") + "{\"$id\":" + std::to_string(i + 2) + ",\"$type\":\"2|F\",\"m_imageId\":\"i" +
             std::to_string(i) + ".jpg\"" + (i == 0 ? ",\"m_soundId\":\"s.wav\",\"m_soundDuration\":1" : "") + "}";
    s += "]},\"m_clipboard\":{\"$id\":50,\"$type\":\"1|L\",\"$rlength\":0,\"$rcontent\":[]},\"m_fps\":8,\"m_lastEditedTime\":" +
         std::to_string(edited) + (title ? std::string(",\"m_title\":\"") + title + "\"" : std::string()) +
         ",\"m_desiredAspectRatio\":{\"$type\":\"3|I\",\"x\":16,\"y\":9},\"m_desiredCameraFrameSize\":{\"$type\":3,\"x\":1024,\"y\":768},"
         "\"m_customBackgroundIds\":{\"$id\":51,\"$type\":\"4|S\",\"$rlength\":0,\"$rcontent\":[]}}";
    return s;
}

// Collects paths, not contents, so two calls around a run show which files appeared or vanished.
// The root must exist, or the iterator throws.
std::set<std::string> Tree(const std::filesystem::path& root) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) out.insert(e.path().string());
    return out;
}

class ListCommand : public ::testing::Test {
protected:
    test::TempDataDir sandbox;  // HOME for the run; the data directory lies inside it
    // This and the next member are built from sandbox, so they must stay declared after it.
    std::filesystem::path data = sandbox.path() / "data";
    std::string list = "--data-dir '" + (sandbox.path() / "data").string() + "' list";
};

TEST_F(ListCommand, NoDataListsNothing) {
    auto r = RunClayvoxen(sandbox.path(), list);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    r = RunClayvoxen(sandbox.path(), list + " --json");
    EXPECT_EQ(r.code, 0);
    // An empty library is still a valid JSON document, an empty array, rather than no output.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::array());
}

TEST_F(ListCommand, Version2DataIsMigratedAndListedNewestFirst) {
    const int64_t base = 5249201342178426880LL;
    std::string appdata = "{\"$id\":0,\"$type\":\"0|AppData\",\"m_projects\":{\"$id\":1,\"$type\":\"1|L\",\"$rlength\":3,\"$rcontent\":[";
    const char* ids[] = {"first", "second", "third"};
    // All three projects carry the same edit time, and the expected listing is the reverse of
    // their order here. Their frame counts of 1, 2 and 3 bring out both the singular and the
    // plural wording.
    for (int i = 0; i < 3; ++i) {
        std::string p = ProjectFile(ids[i], i + 1, base, i == 1 ? "Robot \\u00e9" : nullptr);
        // The first eight characters are the opening brace, the id key and its 0; they become ids
        // 100, 101 and 102, since 0 is taken by the enclosing object.
        p.replace(0, 8, "{\"$id\":" + std::to_string(100 + i));  // a fresh id inside this file
        appdata += (i ? "," : "") + p;
    }
    appdata += "]},\"dataVersion\":2}";
    Write(data / "appdata", appdata);

    auto r = RunClayvoxen(sandbox.path(), list);
    ASSERT_EQ(r.code, 0) << ReadAll(sandbox.path() / "stderr.txt");
    EXPECT_EQ(r.out,
              "third  3 frames  8 fps  (untitled)\n"
              "second  2 frames  8 fps  Robot \xc3\xa9\n"
              "first  1 frame  8 fps  (untitled)\n");
    // The project files exist from the first run on, so the JSON run below starts with them in
    // place.
    for (const char* id : ids) EXPECT_TRUE(std::filesystem::exists(data / "projects" / id / "project.json"));

    r = RunClayvoxen(sandbox.path(), list + " --json");
    ASSERT_EQ(r.code, 0);
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 3u);
    EXPECT_EQ(j[0]["id"], "third");
    // The JSON keeps a missing title as null; the placeholder text belongs to the plain listing.
    EXPECT_TRUE(j[0]["title"].is_null());
    EXPECT_EQ(j[1]["title"], "Robot \xc3\xa9");
    EXPECT_EQ(j[0]["frames"], 3);
    EXPECT_EQ(j[0]["clipboard"], 0);
    EXPECT_EQ(j[0]["fps"], 8);
    EXPECT_EQ(j[0]["sounds"], 1);
    EXPECT_EQ(j[0]["aspectRatio"], nlohmann::json::array({16, 9}));
    EXPECT_EQ(j[0]["cameraFrameSize"], nlohmann::json::array({1024, 768}));
    const std::string edited = j[0]["lastEdited"];
    EXPECT_EQ(edited.size(), 20u);  // 2026-12-23T00:03:00Z form
    // The date takes the first ten characters, so the rest starts at the T. Only the time of day
    // is pinned.
    EXPECT_EQ(edited.substr(10), "T00:03:00Z");
    const std::string older = j[1]["lastEdited"];
    // Both strings have the same fixed-width form, so comparing them as text compares the times.
    EXPECT_GT(edited, older);
}

TEST_F(ListCommand, HostileAndTornProjectsAreSkippedAndNothingOutsideIsTouched) {
    Write(data / "projects" / "good" / "project.json", ProjectFile("good", 2, 10, "Fine"));
    // Cutting at 120 characters leaves JSON that ends in the middle. Its edit time of 20 lies
    // between the other two, so it would come second if it were listed.
    Write(data / "projects" / "torn" / "project.json", ProjectFile("torn", 2, 20, nullptr).substr(0, 120));
    // A file whose ids try to reach outside its directory.
    Write(data / "projects" / "evil" / "project.json", ProjectFile("../../../outside", 1, 30, nullptr));
    Write(sandbox.path() / "victim.txt", "keep me");
    // Taken before the run, when stderr.txt does not exist yet; that is why it is removed from the
    // later set.
    const auto before = Tree(sandbox.path());

    auto r = RunClayvoxen(sandbox.path(), list + " --json");
    ASSERT_EQ(r.code, 0);
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["id"], "evil");  // listed under its directory's name
    EXPECT_EQ(j[1]["id"], "good");
    auto after = Tree(sandbox.path());
    after.erase((sandbox.path() / "stderr.txt").string());
    // New paths are allowed under the data directory alone; whatever else is found must have been
    // there before.
    for (const auto& p : after) EXPECT_TRUE(p.starts_with(data.string()) || before.count(p)) << p;
    EXPECT_EQ(ReadAll(sandbox.path() / "victim.txt"), "keep me");
    // A project that cannot be parsed is left out of the list but stays on disk.
    EXPECT_TRUE(std::filesystem::exists(data / "projects" / "torn" / "project.json"));
}

TEST_F(ListCommand, UnreadableDataDirectoryIsExitCode2) {
    // A plain file now stands where the data directory should be.
    Write(data, "not a directory");
    auto r = RunClayvoxen(sandbox.path(), list);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(ReadAll(sandbox.path() / "stderr.txt").find("not a directory"), std::string::npos);
    // A symbolic-link loop is no empty library either.
    std::filesystem::remove(data);
    // The link points to itself, so following it can never end. The plain file had to go first,
    // because a link cannot be created over an existing path.
    std::filesystem::create_symlink(data, data);
    r = RunClayvoxen(sandbox.path(), list);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(ReadAll(sandbox.path() / "stderr.txt").find("Too many levels of symbolic links"), std::string::npos);
}

TEST_F(ListCommand, HelpVersionAndBadUsage) {
    auto r = RunClayvoxen(sandbox.path(), "--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("list [--json]"), std::string::npos);
    r = RunClayvoxen(sandbox.path(), "--version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("clayvoxen ", 0), 0u);
    // Here it is enough that the code is not zero; the last case gives the option without its
    // value.
    EXPECT_NE(RunClayvoxen(sandbox.path(), "frobnicate").code, 0);
    EXPECT_NE(RunClayvoxen(sandbox.path(), "list --bogus").code, 0);
    EXPECT_NE(RunClayvoxen(sandbox.path(), "--data-dir").code, 0);
}

}  // namespace
}  // namespace cvx
