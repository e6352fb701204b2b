// The store loop in a child process, killed with SIGKILL at seeded random
// moments; after each kill the app loads the library in a fresh process
// (`clayvoxen list`) and the data directory is checked: every project the
// journal says was saved is there as saved, every file a frame names
// exists, and no temporary, trash or description-less folder is left.
// CLAYVOXEN_STORE_KILLS sets the number of kills (20 unless told).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "common/TempDir.h"
#include "model/AppData.h"
#include "model/LibraryHousekeeping.h"
#include "model/StoreLoop.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

// Hands the test root from the parent to the child process. ChildLoop skips unless both variables
// are set, so an ordinary run of the whole suite does not enter its long loop.
constexpr const char* kDirEnv = "CLAYVOXEN_STORE_LOOP_DIR";
constexpr const char* kSeedEnv = "CLAYVOXEN_STORE_LOOP_SEED";

// The child: runs the loop until it is killed.
TEST(StoreCrash, ChildLoop) {
    const char* dir = std::getenv(kDirEnv);
    const char* seed = std::getenv(kSeedEnv);
    if (!dir || !seed) GTEST_SKIP() << "runs only as the crash test's child";
    Log::SetSink([](LogLevel, std::string_view) {});
    // Set before the loop takes its first step, so that the library it works on lies under the
    // test root.
    Paths::SetDataDirOverride(fs::path(dir) / "data");
    // Appending lets each new child carry on the journal of the ones killed before it, so the
    // expectations build up over the whole run.
    const int journal = ::open((fs::path(dir) / "journal").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(journal, 0);
    test::StoreLoop loop(static_cast<uint32_t>(std::stoul(seed)), journal);
    // The count is a mere upper bound. A child that got through all its steps would exit normally,
    // which the parent treats as a failure.
    for (int i = 0; i < 100000; ++i) loop.Step();
}

// Totals of one run. CheckLibrary adds to the fault counters after each kill, but overwrites
// operations, because it reads the whole journal again every time.
struct Counts {
    int kills = 0, lostProjects = 0, wrongState = 0, missingFiles = 0, temporaries = 0, trash = 0,
        withoutDescription = 0, loadFailures = 0, recovered = 0, operations = 0;
    // Recovered folders are left out: they are reported, but do not fail the test.
    int Faults() const {
        return lostProjects + wrongState + missingFiles + temporaries + trash + withoutDescription + loadFailures;
    }
};

// Per project: the last state reported saved, and whether an operation was
// under way when the kill came (then either state may be on disk).
struct Expected {
    // A StoreState line, or "gone" after a removal. It stays empty until an operation on the
    // project is reported done.
    std::string state;
    bool inFlight = false;
    // Counts only together with inFlight: the interrupted operation could have removed the
    // project, so its absence is acceptable.
    bool mayRemove = false;
};

// Replays the journal from its start, keeping one entry per project id. For example "try A
// capture", "done A x.jpg|;", "try A delete" leaves A with the state "x.jpg|;" and both flags set,
// so the checker accepts A with or without its folder. The number of "done" lines goes to
// operations.
std::map<std::string, Expected> ReadJournal(const fs::path& path, int& operations) {
    std::map<std::string, Expected> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, id, rest;
        words >> kind >> id;
        // A "failed" line ends after the id; rest is then simply empty.
        std::getline(words >> std::ws, rest);
        if (kind == "try") {
            // The state is left alone here, as the last one reported saved is still needed if the
            // kill comes before the next line.
            out[id].inFlight = true;
            out[id].mayRemove = rest == "delete" || rest == "drop" || rest == "clear";
        } else if (kind == "done") {
            ++operations;
            out[id] = {rest, false, false};
        } else if (kind == "failed") {
            // The earlier state remains the expected one, since a failed operation must not have
            // changed what is stored.
            out[id].inFlight = false;
        }
    }
    return out;
}

// Compares the data directory with the journal, and must run while no other process works on
// either. It first looks for leftovers by name, then loads every project folder by itself, and
// last holds each journalled project against what it found.
void CheckLibrary(const fs::path& root, Counts& counts) {
    const fs::path data = root / "data", projects = data / "projects";
    // Names are matched at any depth, because leftovers can lie inside a project folder as well as
    // beside it.
    for (auto it = fs::recursive_directory_iterator(data); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (LibraryHousekeeping::IsAtomicWriteTemporary(name)) {
            ++counts.temporaries;
            ADD_FAILURE() << "temporary left: " << it->path();
        }
        if (name == ProjectTrash::kFolderName || name == LibraryHousekeeping::kDeletedAreaName) {
            ++counts.trash;
            ADD_FAILURE() << "trash left: " << it->path();
        }
    }
    if (fs::exists(data / LibraryHousekeeping::kRecoveredName))
        for (const auto& e : fs::directory_iterator(data / LibraryHousekeeping::kRecoveredName)) {
            (void)e;
            ++counts.recovered;
        }
    fs::remove_all(data / LibraryHousekeeping::kRecoveredName);  // counted once

    int operations = 0;
    const auto expected = ReadJournal(root / "journal", operations);
    counts.operations = operations;
    std::map<std::string, std::string> onDisk;
    if (fs::exists(projects))
        for (const auto& e : fs::directory_iterator(projects)) {
            // The folder name serves as the project id here, and is what the journal entries are
            // looked up by.
            const std::string id = e.path().filename().string();
            auto project = Project::LoadFromFile(e.path());
            if (!project) {
                ++counts.withoutDescription;
                ADD_FAILURE() << "project folder without a readable description: " << e.path();
                continue;
            }
            onDisk[id] = test::StoreState(*project);
            // Frames on the clipboard need their files as much as those in the strip, so both
            // lists are walked. A frame without sound yields an empty optional and is passed over.
            for (const auto& list : {project->frames(), project->clipboard()})
                for (const auto& f : list)
                    for (const auto& file : {std::optional<std::string>(f->imageId()), f->soundId()})
                        if (file && !fs::exists(e.path() / *file)) {
                            ++counts.missingFiles;
                            ADD_FAILURE() << id << " names a missing file " << *file;
                        }
        }
    // Goes by the journal, not by the folders. A project on disk without a "done" line is no
    // fault: the kill may have come between saving a new project and reporting it.
    for (const auto& [id, want] : expected) {
        if (want.state.empty()) continue;  // never reported saved
        auto found = onDisk.find(id);
        if (want.state == "gone") {
            if (found != onDisk.end() && !want.inFlight) {
                ++counts.wrongState;
                ADD_FAILURE() << id << " was deleted but is back";
            }
            continue;
        }
        if (found == onDisk.end()) {
            // A missing project is excused only if a removing operation was cut off. With a
            // capture under way, for instance, it counts as lost.
            if (!want.mayRemove || !want.inFlight) {
                ++counts.lostProjects;
                ADD_FAILURE() << id << " was saved but is gone";
            }
            continue;
        }
        // With an operation under way the states are not compared: the disk may hold the one
        // before or the one after it, and the journal knows only the first.
        if (!want.inFlight && found->second != want.state) {
            ++counts.wrongState;
            ADD_FAILURE() << id << " differs from what was saved:\n  " << want.state << "\n  " << found->second;
        }
    }
}

// Forks and executes this same test binary again, filtered to ChildLoop, so the child starts with
// fresh static state and not a copy of the parent's. The caller has to kill and wait for the
// returned process; a failed fork comes back as a negative number.
pid_t StartChild(const fs::path& root, uint32_t seed) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const pid_t pid = ::fork();
    // The variables are set after the fork, so they do not reach the parent or the load command it
    // runs later.
    if (pid == 0) {
        ::setenv(kDirEnv, root.c_str(), 1);
        ::setenv(kSeedEnv, std::to_string(seed).c_str(), 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // Keeps the child's own test output from mixing with the parent's.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(self.c_str(), self.c_str(), "--gtest_filter=StoreCrash.ChildLoop", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Cuts the journal back to just after its last newline: "try a\ndone b" shrinks to the 6 bytes of
// "try a\n", and a file with no newline at all becomes empty. Otherwise the next child, which
// appends, would join its first line to the fragment.
void DropPartialLastLine(const fs::path& journal) {
    std::string text;
    {
        std::ifstream in(journal, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (text.empty() || text.back() == '\n') return;
    const size_t keep = text.rfind('\n');
    fs::resize_file(journal, keep == std::string::npos ? 0 : keep + 1);
}

// Gives 0 while the file does not exist, which is the case until the first child has created it.
uintmax_t JournalSize(const fs::path& root) {
    std::error_code ec;
    const auto size = fs::file_size(root / "journal", ec);
    return ec ? 0 : size;
}

// Rounds share one data directory and one journal, so every child goes on from what the kills
// before it left behind.
TEST(StoreCrash, NothingSavedIsLostWhenTheProcessIsKilled) {
    const char* kills = std::getenv("CLAYVOXEN_STORE_KILLS");
    const int total = kills ? std::atoi(kills) : 20;
    // Fixed, so the delays and the children's seeds repeat from run to run. Where exactly a kill
    // lands still depends on timing.
    const uint32_t baseSeed = 20270104;
    std::mt19937 rng(baseSeed);
    test::TempDir root;
    Counts counts;
    auto report = [&] {
        std::printf("store crash test: %d kills, %d operations reported done, %d projects lost, %d in a wrong state, "
                    "%d missing files, %d temporaries left, %d trash folders left, %d folders without a description, "
                    "%d failed loads, %d folders recovered\n",
                    counts.kills, counts.operations, counts.lostProjects, counts.wrongState, counts.missingFiles,
                    counts.temporaries, counts.trash, counts.withoutDescription, counts.loadFailures, counts.recovered);
        std::fflush(stdout);
    };
    for (int k = 0; k < total; ++k) {
        // Taken before the child starts, so that its very first line shows up as a change in size.
        const uintmax_t before = JournalSize(root.path());
        const pid_t child = StartChild(root.path(), baseSeed + static_cast<uint32_t>(k));
        ASSERT_GT(child, 0);
        // Kill once the child is at work: after its first journal line, at a
        // random moment within the next fraction of a second.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The deadline keeps a child that never writes a line from hanging the test.
        while (JournalSize(root.path()) == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 250'000)(rng)));
        ::kill(child, SIGKILL);
        // Once the wait returns the child is gone, and nothing writes to the journal or the
        // library while they are examined.
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that skipped, finished or could not be executed (exit code 127) has ended before
        // the signal, and its status shows a normal exit.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself at kill " << k;
        ++counts.kills;
        // A kill can cut a journal line short: that line never happened.
        DropPartialLastLine(root / "journal");

        // The startup of the real program has to tidy up after the kill first; CheckLibrary counts
        // whatever it leaves as a fault.
        const std::string command = std::string(CLAYVOXEN_BINARY) + " --data-dir " + (root / "data").string() +
                                    " list > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            ++counts.loadFailures;
            ADD_FAILURE() << "the load after kill " << k << " failed";
        }
        CheckLibrary(root.path(), counts);
        // Later rounds reuse the same directory and journal, so they could count the same fault
        // again.
        if (counts.Faults() > 0) break;
        if (counts.kills % 100 == 0 && counts.kills < total) report();  // progress of a long soak
    }
    report();

    EXPECT_EQ(counts.Faults(), 0);
}

}  // namespace
}  // namespace cvx
