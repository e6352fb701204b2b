// Desktop permissions: granted unless refused (by a test, or by a webcam
// that denies access), answers to requests delivered on the next dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/V4l2Probe.h"
#include "platform/desktop/Permissions.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

// Points the webcam probe at an empty directory and, when the test ends, removes the refusals and
// the directory setting. Both are process-wide and would otherwise reach later tests.
class PermissionsTest : public ::testing::Test {
protected:
    PermissionsTest() {
        // No webcam: the camera permission does not depend on this machine.
        std::string tmpl = (std::filesystem::temp_directory_path() / "clayvoxen-perm-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters, so it needs a writable buffer,
        // and it returns a pointer into that buffer. Assigning to the path copies the text before
        // tmpl goes away.
        dir = ::mkdtemp(tmpl.data());
        SetV4l2DeviceDirForTests(dir);
    }
    ~PermissionsTest() override {
        Permissions::ClearTestOverrides();
        SetV4l2DeviceDirForTests({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(PermissionsTest, GrantedUnlessRefusedAndUnknownNamesNever) {
    for (auto p : {Permissions::CAMERA, Permissions::MICROPHONE, Permissions::GALLERY})
        EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(p)) << p;
    // A refusal applies to one permission: the microphone stays granted, and passing false takes
    // the refusal back.
    Permissions::SetRefusedForTests(Permissions::CAMERA, true);
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permissions::CAMERA));
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permissions::MICROPHONE));
    Permissions::SetRefusedForTests(Permissions::CAMERA, false);
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permissions::CAMERA));

    LogCapture log;
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
    EXPECT_TRUE(log.Contains("Unknown permission 'android.permission.CAMERA'"));
}

TEST_F(PermissionsTest, AnswersArriveOnTheNextDispatchOnly) {
    std::vector<std::pair<std::string, bool>> answers;
    Permissions::SetRefusedForTests(Permissions::MICROPHONE, true);
    // Both lambdas refer to the test's own vector, so the inner one still works after the outer
    // one has returned.
    Permissions::RequestUserPermission(Permissions::CAMERA, [&](bool g) {
        answers.emplace_back("camera", g);
        // Asked from inside an answer: answered on the dispatch after.
        Permissions::RequestUserPermission(Permissions::GALLERY, [&](bool g2) { answers.emplace_back("gallery", g2); });
    });
    Permissions::RequestUserPermission(Permissions::MICROPHONE, [&](bool g) { answers.emplace_back("microphone", g); });
    Permissions::RequestUserPermission(Permissions::CAMERA);  // no callback: nothing to call
    EXPECT_TRUE(answers.empty());

    Permissions::DispatchAnswers();
    // Only two answers, in the order of the requests. The one without a callback adds nothing, and
    // the gallery request made during this dispatch has to wait, so a callback that asks again
    // cannot keep one dispatch running forever.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (std::pair<std::string, bool>{"camera", true}));
    EXPECT_EQ(answers[1], (std::pair<std::string, bool>{"microphone", false}));
    Permissions::DispatchAnswers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], (std::pair<std::string, bool>{"gallery", true}));
    // An answer is delivered once, so a further dispatch adds nothing.
    Permissions::DispatchAnswers();
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(PermissionsTest, ClearingOverridesForgetsUnansweredRequests) {
    bool called = false;
    Permissions::SetRefusedForTests(Permissions::GALLERY, true);
    Permissions::RequestUserPermission(Permissions::GALLERY, [&](bool) { called = true; });
    // Clears the queued request along with the refusal, so a callback that refers to a finished
    // test's locals is not called later.
    Permissions::ClearTestOverrides();
    Permissions::DispatchAnswers();
    EXPECT_FALSE(called);
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permissions::GALLERY));
}

}  // namespace
}  // namespace cvx
