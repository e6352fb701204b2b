// The capture tools driven as a user drives them: a deeper onion skin, a
// time-lapse that shoots while the user waits, the camera settings window,
// and leaving the editor with everything saved.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/script/ScriptRunner.h"
#include "common/TempDataDir.h"
#include "model/AppData.h"
#include "platform/i18n/Localization.h"

namespace cvx::script {
namespace {

TEST(CaptureToolsScriptTest, SkinTimeLapseAndSettingsThroughTheRealPhotosEditor) {
    // The script runs inside this process and not in a child like the command tests, so
    // process-wide state is reset before it and again at the end to keep tests independent of each
    // other.
    Localization::ResetInstance();
    test::TempDataDir data;
    const std::string top = "EditProject/PhotosEditor/TopBar/";
    std::ostringstream out, err;
    // Each line is one command, run in order; dumped objects go to `out` and are read back below.
    // The eight taps on Interval step from 5 s through 10 min and round to 1 s. With that interval
    // the 2.5 s wait covers shots at 1 s and 2 s but ends before a third at 3 s, and the 2 s wait
    // after stopping would expose a timer that kept running.
    const int code = RunScript("wait 0.3\n"
                               "tap StartMenu/Cards/NewProject\n"
                               "wait 1\n"
                               "tap \"EditProject/AspectRatioEditor/Ratios/Ratio 16:9\"\n"
                               "tap EditProject/AspectRatioEditor/ForwardHolder/Forward\n"
                               "wait 1.5\n"
                               "tap EditProject/PhotosEditor/Recording/TakePicture\n"
                               "wait 0.3\n"
                               "tap EditProject/PhotosEditor/Recording/TakePicture\n"
                               "wait 0.3\n"
                               "tap " + top + "OnionDepth\n"
                               "tap " + top + "OnionDepth\n"
                               "dump " + top + "OnionDepth/Count\n"
                               // 5 s, 10, 15, 30 s, 1, 2, 5, 10 min, then round to 1 s.
                               "tap " + top + "Interval\n"
                               "tap " + top + "Interval\ntap " + top + "Interval\ntap " + top + "Interval\n"
                               "tap " + top + "Interval\ntap " + top + "Interval\ntap " + top + "Interval\n"
                               "tap " + top + "Interval\n"
                               "dump " + top + "Interval/Count\n"
                               "tap " + top + "TimeLapse\n"
                               "wait 2.5\n"
                               "tap " + top + "TimeLapse\n"
                               "wait 2\n"
                               "tap " + top + "CameraSettings\n"
                               "wait 0.5\n"
                               "dump EditProject/PhotosEditor/CameraSettingsWindow/Card/Body/NoSettingsNote\n"
                               "tap EditProject/PhotosEditor/CameraSettingsWindow/Card/Close\n"
                               "wait 0.5\n"
                               "key Escape\n"
                               "wait 1.5\n"
                               "quit\n",
                               1280, 720, out, err);
    ASSERT_EQ(code, 0) << err.str();
    // Finds the first dumped line with exactly this path. The closing quote is part of the search,
    // so the path of a child object does not match. A missing dump records a failure and gives an
    // empty string, so the checks below fail too but the test goes on.
    const auto line = [&](const std::string& path) {
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);)
            if (l.find("\"path\":\"" + path + "\"") != std::string::npos) return l;
        ADD_FAILURE() << "no dump of " << path;
        return std::string();
    };
    // Two taps on OnionDepth must end at a count of 3.
    EXPECT_NE(line(top + "OnionDepth/Count").find("\"text\":\"3\""), std::string::npos);
    EXPECT_NE(line(top + "Interval/Count").find("\"text\":\"1 s\""), std::string::npos);
    const std::string note = line("EditProject/PhotosEditor/CameraSettingsWindow/Card/Body/NoSettingsNote");
    EXPECT_NE(note.find("\"active\":true"), std::string::npos) << note;

    // The projects held in memory are dropped and loaded again, so the count below speaks for what
    // was saved when Escape left the editor and not for what the editor still held.
    AppData::ResetDomain();
    AppData::instance().LoadAllProjects();
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(AppData::instance().projects().size(), 1u);
    // Two by hand, two by the time-lapse at 1 s and 2 s, none after it stopped.
    EXPECT_EQ(AppData::instance().projects().front()->frameCount(), 4);
    // Done while `data` still exists, since the temporary directory is only destroyed when the
    // test body returns.
    AppData::ResetDomain();
    Localization::ResetInstance();
}

}  // namespace
}  // namespace cvx::script
