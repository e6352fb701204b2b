// The store loop on a disk that fills up: writes fail with ENOSPC once a
// budget of bytes is spent. After every operation the project in memory
// must be the one on disk, an operation reported as failed must have left
// it as it was, and once there is room again a fresh load must show what
// memory held.
#include <gtest/gtest.h>

#include <map>

#include "common/TempDataDir.h"
#include "common/WriteBudget.h"
#include "model/AppData.h"
#include "model/StoreLoop.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

std::string StateOnDisk(const Project& p) {
    if (!std::filesystem::exists(p.infoFilePath())) return "gone";
    auto loaded = Project::LoadFromFile(p.runtimeProjectPath());
    return loaded ? test::StoreState(*loaded) : "unreadable";
}

bool Listed(const std::shared_ptr<Project>& p) {
    const auto& list = AppData::instance().projects();
    return std::find(list.begin(), list.end(), p) != list.end();
}

TEST(StoreFullDisk, ReportedWorkIsOnDiskAndFailedWorkChangedNothing) {
    const struct {
        uint32_t seed;
        uint64_t budget;
    } runs[] = {{1, 6'000}, {2, 25'000}, {3, 60'000}, {4, 120'000}, {5, 150'000}};
    for (const auto& run : runs) {
        test::TempDataDir dir;
        LogCapture quiet;
        test::StoreLoop loop(run.seed);
        int done = 0, failed = 0;
        {
            test::ScopedWriteBudget disk(run.budget);
            for (int step = 0; step < 80; ++step) {
                const auto o = loop.Step();
                const std::string inMemory = Listed(o.project) ? test::StoreState(*o.project) : "gone";
                ASSERT_EQ(StateOnDisk(*o.project), inMemory) << "seed " << run.seed << " step " << step << " " << o.op;
                if (o.reported) {
                    ++done;
                } else {
                    ++failed;
                    if (!o.twoSaves)
                        EXPECT_EQ(test::StoreState(*o.project), o.before) << "seed " << run.seed << " " << o.op;
                    if (o.op != "drop")
                        EXPECT_NE(o.project->lastError().find("No space left on device"), std::string::npos)
                            << o.op << ": " << o.project->lastError();
                }
            }
        }
        EXPECT_GT(done, 0) << run.seed;
        EXPECT_GT(failed, 0) << run.seed;  // the disk really filled up
        std::map<std::string, std::string> expected;
        for (const auto& p : AppData::instance().projects()) expected[p->id()] = test::StoreState(*p);
        AppData::ResetDomain();
        std::map<std::string, std::string> reloaded;
        for (const auto& p : AppData::instance().projects()) {
            reloaded[p->id()] = test::StoreState(*p);
            for (const auto& f : p->frames()) EXPECT_TRUE(std::filesystem::exists(p->runtimeProjectPath() / f->imageId()));
        }
        EXPECT_EQ(reloaded, expected) << run.seed;
        std::printf("full disk at %llu bytes (seed %u): %d operations done, %d refused\n",
                    static_cast<unsigned long long>(run.budget), run.seed, done, failed);
    }
}

}  // namespace
}  // namespace cvx
