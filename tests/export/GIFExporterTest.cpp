// The GIF exporter: delays, sizes, refusals and a finish that fails.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <fstream>

#include "export/ExportFixture.h"
#include "export/GIFExporter.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::ExportTest;
using test::MakeStoredProject;

TEST(GIFExporterRules, DelaysFollowTheSpeedAndPicturesHalveToFit) {
    // Entry fps - 1 is the delay in hundredths of a second, the unit GIF uses: 100 / fps to the
    // nearest whole number, with the one tie, 12.5 at 8 fps, going down to 12. Truncation alone
    // would fail at 6 fps, where 16.67 has to give 17.
    const int delays[] = {100, 50, 33, 25, 20, 17, 14, 12, 11, 10, 9, 8};
    for (int fps = 1; fps <= 12; ++fps) EXPECT_EQ(GIFExporter::FrameDelay(fps), delays[fps - 1]) << fps;
    // The level counts halvings until the longer side is at most 512: 1920 goes to 960, then 480,
    // so 2. 512 stays at 0 while 513 already needs 1.
    struct Size {
        int w, h, level;
    } sizes[] = {{1920, 1080, 2}, {1024, 768, 1}, {640, 480, 1}, {512, 512, 0}, {600, 400, 1}, {513, 10, 1},
                 {3840, 2160, 3}, {400, 300, 0}};
    for (const auto& s : sizes) EXPECT_EQ(GIFExporter::HalvingLevel(s.w, s.h), s.level) << s.w << "x" << s.h;
}

TEST_F(ExportTest, GifOfThreeFramesIsHalvedLoopsAndRefusesASecondStart) {
    auto p = MakeStoredProject(3, 600, 400, 5);
    auto* gif = Add<GIFExporter>();
    LogCapture log;
    std::optional<std::string> path;
    // An empty path stands for failure, so has_value() tells that the callback came and empty()
    // how the export ended.
    ASSERT_TRUE(gif->ExportProject(p, [&](bool ok, const std::string& at) { path = ok ? at : ""; }));
    EXPECT_FALSE(gif->ExportProject(p, [](bool, const std::string&) {}));
    EXPECT_TRUE(log.Contains("Exporting already in progress!"));
    ASSERT_TRUE(RunUntil([&] { return path.has_value(); }));
    ASSERT_FALSE(path->empty());

    int error = 0;
    GifFileType* file = DGifOpenFileName(path->c_str(), &error);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(DGifSlurp(file), GIF_OK);
    EXPECT_EQ(file->ImageCount, 3);
    EXPECT_EQ(file->SWidth, 300);
    EXPECT_EQ(file->SHeight, 200);
    // GIF keeps the delay in a control block per picture, so each one is read; 5 fps gives 100 / 5
    // = 20.
    for (int i = 0; i < file->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        ASSERT_EQ(DGifSavedExtensionToGCB(file, i, &gcb), GIF_OK);
        EXPECT_EQ(gcb.DelayTime, 20);
    }
    DGifCloseFile(file, &error);
}

TEST_F(ExportTest, GifFailuresReportFailureAndLeaveNoFile) {
    struct Case {
        const char* name;
        std::function<void(Project&)> spoil;
    } cases[] = {
        {"a picture is missing",
         [](Project& p) { fs::remove(p.runtimeProjectPath() / p.GetFrame(1)->colorImageFilename()); }},
        // The finished GIF cannot take its name: a folder of files holds it.
        {"the finish cannot complete",
         [](Project&) {
             // The entry inside keeps the folder from being empty, so a finished file cannot
             // simply replace it.
             fs::create_directories(GIFExporter::ExportPath() / "inside");
         }},
    };
    for (const auto& c : cases) {
        auto p = MakeStoredProject(3, 64, 48, 5);
        c.spoil(*p);
        auto* gif = Add<GIFExporter>();
        std::optional<bool> ok;
        // Starts as neither a path nor "", so the check below proves that the callback itself
        // passed an empty path.
        std::string path = "unset";
        ASSERT_TRUE(gif->ExportProject(p, [&](bool success, const std::string& at) { ok = success, path = at; }));
        ASSERT_TRUE(RunUntil([&] { return ok.has_value(); })) << c.name;
        EXPECT_FALSE(*ok) << c.name;
        EXPECT_EQ(path, "") << c.name;
        // Asks for a regular file because in the second case the blocking folder still exists
        // under this name.
        EXPECT_FALSE(fs::is_regular_file(GIFExporter::ExportPath())) << c.name;
        for (const auto& name : test::FilesIn(GIFExporter::ExportPath().parent_path()))
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << c.name << ": " << name;
        fs::remove_all(GIFExporter::ExportPath());
    }
}

}  // namespace
}  // namespace cvx
