/*
 * Tests the file chooser that runs an external program, from the inside out. First come the plain
 * functions: a request becomes an argument vector, and an exit code with output becomes a result.
 * Then a small shell script plays the program and is driven through FilePicker. Test and script
 * talk through files in one directory: the test writes "answer", "code", "gate" and "go", and the
 * script leaves "args" and "pid". Files that steer a run must be written before PickFile starts
 * it, except "go", and the callback comes only from Poll.
 */
#include "platform/desktop/ProgramFileChooser.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "platform/desktop/FilePicker.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

TEST(ChooserCommand, IsAnArgumentVectorPerDialect) {
    test::ScopedEnv env;
    // An empty start directory falls back to HOME, so it is fixed here to give the same command on
    // any machine.
    env.Set("HOME", "/home/ann");
    // Shell syntax in a title is just text: nothing interprets it.
    const std::string title = "It's \"mine\"; $(touch pwned) `id` | *";

    struct Case {
        ChooserDialect dialect;
        ChooserRequest request;
        Args expected;
    };
    // An empty title or type list adds no argument. The slash at the end of --filename marks a
    // directory to open in, not a file. A suggested name keeps only its last part, so
    // "../../ClayvoxenProject-1.zip" cannot leave the start directory. The name "-rf" is joined to
    // its directory and so does not read as an option. Patterns are listed in lower and upper
    // case.
    const Case cases[] = {
        {ChooserDialect::Zenity,
         {ChooserMode::Open, "", {"application/zip"}, "/data/in", ""},
         {"zenity", "--file-selection", "--filename=/data/in/", "--file-filter=ZIP archives | *.zip *.ZIP"}},
        {ChooserDialect::Zenity,
         {ChooserMode::Open, title, {}, "", ""},
         {"zenity", "--file-selection", "--title=" + title, "--filename=/home/ann/"}},
        {ChooserDialect::Zenity,
         {ChooserMode::Save, "", {"application/zip"}, "/home/ann/Documents", "../../ClayvoxenProject-1.zip"},
         {"zenity", "--file-selection", "--save", "--confirm-overwrite",
          "--filename=/home/ann/Documents/ClayvoxenProject-1.zip", "--file-filter=ZIP archives | *.zip *.ZIP"}},
        {ChooserDialect::Kdialog,
         {ChooserMode::Open, title, {"image/jpeg", "image/png"}, "/home/ann/Pictures", ""},
         {"kdialog", "--title", title, "--getopenfilename", "/home/ann/Pictures",
          "*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG|Pictures"}},
        {ChooserDialect::Kdialog,
         {ChooserMode::Save, "", {}, "/tmp/out dir", "-rf"},
         {"kdialog", "--getsavefilename", "/tmp/out dir/-rf"}},
    };
    for (const Case& c : cases) {
        const std::string program = ChooserDialectName(c.dialect);
        EXPECT_EQ(BuildChooserCommand(c.dialect, program, c.request), c.expected) << c.expected.back();
    }

    // A relative start directory is made absolute, so it never reads as an option.
    ChooserRequest relative{ChooserMode::Open, "", {}, "-x", ""};
    const Args argv = BuildChooserCommand(ChooserDialect::Kdialog, "kdialog", relative);
    // Program, mode and path, with no title or filter. The check must stop the test on a mismatch,
    // as argv[2] is read next.
    ASSERT_EQ(argv.size(), 3u);
    EXPECT_EQ(argv[2], (fs::current_path() / "-x").string());
}

TEST(ChooserAnswer, IsReadFromExitCodeAndOutput) {
    struct Case {
        // When this is false the program did not exit by itself, and code holds the signal number
        // instead of an exit code.
        bool normal;
        int code;
        std::string output;
        FilePickStatus status;
        std::string pathOrError;
    };
    // Only the final newline is removed, so a file name ending in a space keeps it. Exit code 1
    // means the user cancelled. Code 0 is not enough for success, since the output must also be an
    // absolute path, and output from a program stopped by a signal is ignored.
    const Case cases[] = {
        {true, 0, "/home/ann/a.zip\n", FilePickStatus::Done, "/home/ann/a.zip"},
        {true, 0, "/home/ann/with space \n", FilePickStatus::Done, "/home/ann/with space "},
        {true, 0, "/home/ann/no-newline.zip", FilePickStatus::Done, "/home/ann/no-newline.zip"},
        {true, 1, "", FilePickStatus::Cancelled, ""},
        {true, 0, "\n", FilePickStatus::Failed, "zenity gave no file"},
        {true, 0, "a.zip\n", FilePickStatus::Failed, "zenity gave a path that is not absolute: a.zip"},
        {true, 5, "", FilePickStatus::Failed, "zenity ended with code 5"},
        {false, 9, "/x\n", FilePickStatus::Failed, "zenity was stopped by signal 9"},
    };
    for (const Case& c : cases) {
        const FilePickResult r = ReadChooserAnswer(c.normal, c.code, c.output, "zenity");
        EXPECT_EQ(r.status, c.status) << c.output;
        // One column serves both outcomes: the path when the pick is done, otherwise the error
        // text, which is empty for a cancelled pick.
        EXPECT_EQ(r.status == FilePickStatus::Done ? r.path.string() : r.error, c.pathOrError);
    }
}

// A stand-in for zenity: records its arguments (NUL-separated) and its pid,
// waits for "go" when a "gate" file exists, prints "answer" and exits with
// the code in "code".
constexpr const char* kFakeChooser = R"sh(d="$(dirname "$0")"
: > "$d/args.part"
for a in "$@"; do printf '%s\0' "$a" >> "$d/args.part"; done
mv "$d/args.part" "$d/args"
echo $$ > "$d/pid"
if [ -e "$d/gate" ]; then while [ ! -e "$d/go" ]; do sleep 0.01; done; fi
if [ -e "$d/answer" ]; then cat "$d/answer"; fi
exit "$(cat "$d/code" 2>/dev/null || echo 0)"
)sh";

// Splits at the NUL after each argument, so blanks, newlines and empty arguments survive: "a",
// NUL, "b c", NUL gives two entries. Text after the last NUL is left out.
Args ReadArgs(const fs::path& file) {
    Args args;
    const std::string text = test::TempDir::Read(file);
    size_t begin = 0;
    for (size_t end; (end = text.find('\0', begin)) != std::string::npos; begin = end + 1)
        args.push_back(text.substr(begin, end - begin));
    return args;
}

// Tries the condition about every millisecond and gives up after ten seconds, so a hanging program
// fails the test instead of blocking it. The condition may do work of its own, as PollUntilIdle
// does by polling in it.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class FakeChooserTest : public ::testing::Test {
protected:
    FakeChooserTest()
        : program(dir.WriteProgram("fake-zenity", kFakeChooser)),
          picker(std::make_unique<ProgramFileChooser>(ChooserDialect::Zenity, program, false)) {}

    // Declared before the picker and so destroyed after it, which keeps the vector valid for the
    // callbacks the picker holds.
    std::vector<FilePickResult> results;
    FilePicker::Callback Record() {
        return [this](const FilePickResult& r) { results.push_back(r); };
    }
    // Polls as the frame loop does until the pick has called back.
    bool PollUntilIdle() {
        return WaitFor([this] {
            picker.Poll();
            return !picker.IsBusy();
        });
    }

    // The order of these three matters. The script is written into dir and the picker is built
    // from its path, and on destruction the picker goes first, while the directory still exists.
    test::TempDir dir;
    fs::path program;
    FilePicker picker;
};

TEST_F(FakeChooserTest, PickRunsTheProgramAndDeliversItsAnswer) {
    // The file has to exist, because a picked path that is missing counts as a failure. A blank, a
    // non-ASCII letter and a "$" in the name show that the path comes back byte for byte.
    const fs::path chosen = dir.Write("my files/ärchive $1.zip", "PK");
    dir.Write("answer", chosen.string() + "\n");
    const std::string title = "Pick; $(touch pwned) `id`";

    EXPECT_EQ(picker.PickFile(Record(), {"application/zip"}, title, dir.path()), FilePickerPermission::Granted);
    EXPECT_TRUE(picker.IsBusy());
    ASSERT_TRUE(PollUntilIdle());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, FilePickStatus::Done) << results[0].error;
    EXPECT_EQ(results[0].path, chosen);

    ChooserRequest request{ChooserMode::Open, title, {"application/zip"}, dir.path(), ""};
    Args expected = BuildChooserCommand(ChooserDialect::Zenity, program.string(), request);
    // The script records its arguments without its own name, so the program at the front of the
    // vector is dropped before comparing.
    expected.erase(expected.begin());
    EXPECT_EQ(ReadArgs(dir / "args"), expected);
    // A shell that interpreted the title would have run the touch and left this file, either
    // beside the script or in the current directory.
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(FakeChooserTest, IsBusyUntilTheProgramEnds) {
    dir.Write("gate", "");
    const fs::path chosen = dir.Write("a.zip", "PK");
    dir.Write("answer", chosen.string() + "\n");
    picker.PickFile(Record(), {});
    // The script writes its pid just before it looks for the gate, so from here on it is known to
    // be running and held there.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "pid"); }));
    for (int i = 0; i < 5; ++i) {
        picker.Poll();
        EXPECT_TRUE(picker.IsBusy());
    }
    EXPECT_TRUE(results.empty());
    dir.Write("go", "");
    ASSERT_TRUE(PollUntilIdle());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].path, chosen);
}

TEST_F(FakeChooserTest, CancelAndErrorsOfTheProgram) {
    struct Case {
        std::string code;
        std::string answer;
        FilePickStatus status;
    };
    const Case cases[] = {
        {"1", "", FilePickStatus::Cancelled},
        {"255", "", FilePickStatus::Failed},
        {"0", "relative.zip\n", FilePickStatus::Failed},
        {"0", (dir / "missing.zip").string() + "\n", FilePickStatus::Failed},
    };
    // The picks must run one after another: they share the "code" and "answer" files, and each
    // round overwrites them once the previous pick has called back.
    for (const Case& c : cases) {
        dir.Write("code", c.code);
        dir.Write("answer", c.answer);
        picker.PickFile(Record(), {});
        ASSERT_TRUE(PollUntilIdle());
    }
    // Guards the loop below, which uses one index for both results and cases.
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].status, cases[i].status) << cases[i].code;
}

TEST_F(FakeChooserTest, ExportSavesWhereTheProgramSays) {
    const fs::path source = dir.Write("cache/ClayvoxenProject-7.zip", "archive bytes");
    const fs::path target = dir / "Documents" / "film.zip";
    // The target's folder is made beforehand, but the target itself does not exist yet. That is
    // fine for saving, unlike for opening.
    fs::create_directories(target.parent_path());
    dir.Write("answer", target.string() + "\n");

    picker.ExportFile(source, Record());
    ASSERT_TRUE(PollUntilIdle());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, FilePickStatus::Done) << results[0].error;
    EXPECT_EQ(test::TempDir::Read(target), "archive bytes");
    const Args args = ReadArgs(dir / "args");
    EXPECT_NE(std::find(args.begin(), args.end(), "--save"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "--confirm-overwrite"), args.end());
}

TEST_F(FakeChooserTest, ClosingThePickerEndsTheProgram) {
    // Holds the script in its waiting loop. Without the gate it would end by itself and the test
    // would prove nothing about closing.
    dir.Write("gate", "");
    auto local = std::make_unique<FilePicker>(std::make_unique<ProgramFileChooser>(ChooserDialect::Zenity, program, false));
    local->PickFile(Record(), {});
    // The shell creates the file before echo fills it, so the test also waits for content;
    // std::stoi would throw on an empty string.
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir / "pid") && !test::TempDir::Read(dir / "pid").empty(); }));
    const pid_t pid = std::stoi(test::TempDir::Read(dir / "pid"));
    local.reset();
    // Signal 0 delivers nothing and only asks whether the process exists. A child that was ended
    // but not waited for would still be found, so ESRCH shows that both steps were done by the
    // time reset returned.
    EXPECT_EQ(::kill(pid, 0), -1) << "the chooser was ended and reaped";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_TRUE(results.empty());
}

TEST(ProgramChooserAvailability, NeedsTheProgramAndADisplay) {
    test::TempDir dir;
    test::ScopedEnv env;
    env.Set("DISPLAY", std::nullopt);
    env.Set("WAYLAND_DISPLAY", std::nullopt);
    const fs::path program = dir.WriteProgram("zenity", kFakeChooser);

    FilePicker picker(std::make_unique<ProgramFileChooser>(ChooserDialect::Zenity, program));
    EXPECT_FALSE(picker.CanExportFiles());
    std::vector<FilePickResult> results;
    // The missing display is reported through the callback on the next Poll, like any other
    // result, and not thrown or returned here.
    picker.PickFile([&](const FilePickResult& r) { results.push_back(r); }, {});
    picker.Poll();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, FilePickStatus::Failed);
    EXPECT_EQ(results[0].error, "there is no graphical display for the file chooser");
    EXPECT_FALSE(fs::exists(dir / "pid")) << "not started without a display";

    // One of the two variables is enough, and the same picker now says yes, so the environment is
    // looked at on each question and not just at construction.
    env.Set("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(picker.CanExportFiles());

    // A display is set by now, so the missing program is the only reason left for the refusal.
    ProgramFileChooser missing(ChooserDialect::Kdialog, dir / "no-kdialog");
    std::string why;
    EXPECT_FALSE(missing.IsAvailable(&why));
    EXPECT_EQ(why, "the file chooser " + (dir / "no-kdialog").string() + " is not installed");
}

}  // namespace
}  // namespace cvx
