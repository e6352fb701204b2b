/*
 * Runs the process helpers against small shell programs written into a temporary directory, so
 * results come from real processes instead of mocks. Executable lookup is checked first, then
 * detached starts, whose only visible effect is a file the program writes, and last ChildProcess,
 * which is started once and polled until it reports the end. Since nothing signals completion, the
 * tests wait through WaitFor. PATH is narrowed where a lookup must not see what the machine has
 * installed.
 */
#include "platform/os/ChildProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "common/ScopedEnv.h"
#include "common/TempDir.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// The condition runs before the clock is read, so one that already holds returns without a sleep.
// It may run many times and may have side effects, as the calls to Poll below do.
bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(FindExecutable, SearchesPathForExecutableFilesOnly) {
    test::TempDir dir;
    const fs::path tool = dir.WriteProgram("bin/tool", "exit 0\n");
    dir.Write("bin/plain", "not executable");
    fs::create_directories(dir / "bin/folder");
    dir.WriteProgram("cwd-tool", "exit 0\n");
    test::ScopedEnv env;
    // The empty entry must not stand for the current directory.
    env.Set("PATH", ":" + (dir / "bin").string() + ":");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());

    EXPECT_EQ(FindExecutable("tool"), tool);
    EXPECT_EQ(FindExecutable("plain"), fs::path());
    EXPECT_EQ(FindExecutable("folder"), fs::path());
    EXPECT_EQ(FindExecutable("cwd-tool"), fs::path());
    // A name with a slash skips the PATH search and comes back as it was given, still relative.
    EXPECT_EQ(FindExecutable("./cwd-tool"), fs::path("./cwd-tool"));
    EXPECT_EQ(FindExecutable(tool.string()), tool);
    EXPECT_EQ(FindExecutable((dir / "bin/plain").string()), fs::path());
    EXPECT_EQ(FindExecutable(""), fs::path());
    // The working directory belongs to the whole process, so later tests would inherit the change.
    // The checks above are EXPECT, not ASSERT, so a failing one still reaches this line.
    fs::current_path(cwd);
}

TEST(SpawnDetached, StartsTheProgramWithExactArgumentsAndLeavesNoZombie) {
    test::TempDir dir;
    const fs::path out = dir / "args";
    // The program collects its arguments in a .part file and renames it at the end. Once the final
    // name exists the content is complete, so the wait below cannot read half of it.
    const fs::path program = dir.WriteProgram(
        "record", "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"" + out.string() + ".part\"; done\nmv \"" +
                      out.string() + ".part\" \"" + out.string() + "\"\n");
    const std::vector<std::string> argv{program.string(), "a b", "$(id)", "x;y|z", "-"};

    std::string error;
    ASSERT_TRUE(SpawnDetached(argv, &error)) << error;
    ASSERT_TRUE(WaitFor([&] { return fs::exists(out); }));
    // The explicit length keeps the embedded zeros, at which a plain literal would end: 4 + 6 + 6
    // + 2 = 18 bytes, each argument with its terminator.
    EXPECT_EQ(test::TempDir::Read(out), std::string("a b\0$(id)\0x;y|z\0-\0", 18));
    // The program ran as a grandchild: nothing is left for us to reap.
    EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0);
}

TEST(SpawnDetached, ReportsProgramsThatCannotStart) {
    test::TempDir dir;
    dir.Write("plain", "data");
    const fs::path badInterpreter = dir.Write("bad", "#!/no/such/interpreter\n");
    ::chmod(badInterpreter.c_str(), 0755);
    test::ScopedEnv env;
    env.Set("PATH", dir.path().string());

    std::string error;
    // PATH holds just the temporary directory, so this fails even on a machine that has xdg-open,
    // and no browser opens.
    EXPECT_FALSE(SpawnDetached({"xdg-open", "https://example.org"}, &error));
    EXPECT_EQ(error, "xdg-open not found");
    EXPECT_FALSE(SpawnDetached({(dir / "plain").string()}, &error));
    EXPECT_FALSE(SpawnDetached({}, &error));
    // Exec itself fails here; the grandchild reports it back.
    EXPECT_FALSE(SpawnDetached({badInterpreter.string()}, &error));
    EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
}

TEST(ChildProcess, CollectsOutputAndExitStatus) {
    test::TempDir dir;
    struct Case {
        std::string body;
        bool normal;
        int code;
        std::string output;
    };
    // When a signal ends the child, exitCode carries the signal number, here 9, so it has to be
    // read together with exitedNormally.
    const Case cases[] = {
        {"printf 'hello\\n'; exit 0\n", true, 0, "hello\n"},
        {"printf '%s' \"$1\"; exit 3\n", true, 3, "one arg"},
        {"kill -9 $$\n", false, 9, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path program = dir.WriteProgram("p" + std::to_string(n++), c.body);
        ChildProcess child;
        std::string error;
        ASSERT_TRUE(child.Start({program.string(), "one arg"}, &error)) << error;
        EXPECT_TRUE(child.running());
        ASSERT_TRUE(WaitFor([&] { return child.Poll(); }));
        EXPECT_FALSE(child.running());
        EXPECT_EQ(child.exitedNormally(), c.normal) << c.body;
        EXPECT_EQ(child.exitCode(), c.code) << c.body;
        EXPECT_EQ(child.output(), c.output) << c.body;
    }
}

TEST(ChildProcess, BoundsTheOutputItKeeps) {
    test::TempDir dir;
    const fs::path program = dir.WriteProgram("flood", "head -c 1100000 /dev/zero\n");
    ChildProcess child;
    ASSERT_TRUE(child.Start({program.string()}));
    // The program must be able to finish although it writes more than is kept, so the surplus has
    // to be drained and dropped rather than left to block the writer.
    ASSERT_TRUE(WaitFor([&] { return child.Poll(); }));
    EXPECT_TRUE(child.exitedNormally());
    EXPECT_EQ(child.output().size(), ChildProcess::MAX_OUTPUT);
    EXPECT_TRUE(child.outputTruncated());
}

TEST(ChildProcess, RefusesWhatCannotStart) {
    ChildProcess child;
    std::string error;
    EXPECT_FALSE(child.Start({"/no/such/program"}, &error));
    EXPECT_EQ(error, "/no/such/program not found");
    EXPECT_FALSE(child.running());
}

}  // namespace
}  // namespace cvx
