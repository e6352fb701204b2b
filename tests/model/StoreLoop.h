#pragma once
// A seeded loop of the store operations a user runs all day (captures,
// copies, moves, the clipboard, sounds, deletions of frames and projects)
// on the app's library, for the crash and full-disk tests. Each operation
// can be journalled: "try ID OP" before it, "done ID STATE" or "failed ID"
// after, so a checker knows what was reported saved when the process died.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "model/Project.h"

namespace cvx::test {

// Strip and clipboard as one line: "img|sound,img|;img|" ("gone" for a
// project that is no longer stored).
std::string StoreState(const Project& p);

class StoreLoop {
public:
    struct Outcome {
        std::string op;
        std::shared_ptr<Project> project;  // the project it worked on
        bool reported = false;             // what the store said
        bool removesProject = false;       // the project may be gone after it
        std::string before;                // its state before the operation
        // Two saves ("new": the capture, then the listing): a failure of
        // the second leaves the first done.
        bool twoSaves = false;
    };

    // `journalFd` below 0: no journal. Appends are single write() calls, so
    // a kill leaves whole lines.
    StoreLoop(uint32_t seed, int journalFd = -1);
    Outcome Step();

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    void Journal(const std::string& line) const;
    std::shared_ptr<Project> PickProject();

    std::mt19937 m_rng;
    int m_journal;
};

}  // namespace cvx::test
