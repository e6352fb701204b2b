#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "GreenscreenFixture.h"
#include "imaging/GreenscreenRekeying.h"
#include "platform/gpu/RenderTexturePool.h"
#include "platform/os/Log.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using GreenscreenRekeying::ChangeGreenscreenForFramesCR;

constexpr double kFrame = 1.0 / 60.0;

// The routine runs on a component of its own, as on the photos editor.
class GreenscreenRekeyingTest : public test::GreenscreenTest {
protected:
    GreenscreenRekeyingTest() {
        owner = engine().activeScene().CreateGameObject("Editor")->AddComponent<test::Recorder>("editor");
        RenderTexturePool::Clear();
        Frame(kFrame);  // real time starts counting with the first frame
    }
    RoutineHandle Start(const std::shared_ptr<Project>& p, std::vector<Project::FramePtr> frames) {
        GreenscreenRekeying::Hooks hooks;
        hooks.showProgress = [this] { ++shown; };
        hooks.hideProgress = [this] { ++hidden; };
        hooks.framesChanged = [this](const Project::FramePtr& first) { changedFirst = first; };
        hooks.newFrameBackground = [this](const std::optional<std::string>& id) { newFrameBackground = id; };
        return owner->StartCoroutine(ChangeGreenscreenForFramesCR(
            p, std::make_shared<const std::vector<Project::FramePtr>>(std::move(frames)), hooks));
    }
    static fs::path Composite(const Project::FramePtr& f) { return f->GetPathForFrameAsset(f->compositeImageFilename()); }

    test::Recorder* owner = nullptr;
    int shown = 0, hidden = 0;
    Project::FramePtr changedFirst;
    std::optional<std::optional<std::string>> newFrameBackground;
};

TEST_F(GreenscreenRekeyingTest, KeysGreenFramesDropsCompositesOfOthersAndReleasesItsScratch) {
    auto p = MakeProject(3);
    p->GetFrame(0)->setBackgroundId(std::string("red"));
    p->GetFrame(2)->setBackgroundId(std::string("blue"));
    // Frame 1 had a composite from before its greenscreen went off.
    ASSERT_TRUE(p->GetFrame(1)->SaveCompositeImage(test::SolidPicture(64, 36, 1, 2, 3)));

    RoutineHandle run = Start(p, p->frames());
    EXPECT_EQ(shown, 1);
    // The progress shows 0.4 s of real time first; then one frame per app frame.
    Frame(0.2);
    EXPECT_FALSE(fs::exists(Composite(p->GetFrame(0))));
    for (int i = 0; i < 30 && run.running(); ++i) Frame(kFrame);
    EXPECT_FALSE(run.running());
    EXPECT_EQ(hidden, 1);

    ASSERT_TRUE(fs::exists(Composite(p->GetFrame(0))));
    ASSERT_TRUE(fs::exists(Composite(p->GetFrame(2))));
    EXPECT_FALSE(fs::exists(Composite(p->GetFrame(1))));
    // The figure stays, the green became red.
    Picture keyed = p->GetFrame(0)->LoadCompositeOrColorImage();
    const uint8_t* corner = keyed->pixels();
    EXPECT_GT(corner[0], 180);
    EXPECT_LT(corner[1], 90);
    EXPECT_EQ(changedFirst, p->GetFrame(0));
    // The last re-keyed frame is the project's last: new frames take its background.
    ASSERT_TRUE(newFrameBackground);
    EXPECT_EQ(*newFrameBackground, std::optional<std::string>("blue"));
    // The one key mask went back to the pool.
    EXPECT_EQ(RenderTexturePool::stats().free, RenderTexturePool::stats().created);
    EXPECT_GE(RenderTexturePool::stats().created, 1u);
}

TEST_F(GreenscreenRekeyingTest, AFrameWithoutItsColourPictureIsLoggedAndSkipped) {
    auto p = MakeProject(3);
    for (const auto& f : p->frames()) f->setBackgroundId(std::string("white"));
    const auto missing = p->GetFrame(1);
    fs::remove(missing->GetPathForFrameAsset(missing->colorImageFilename()));
    LogCapture log;
    RoutineHandle run = Start(p, p->frames());
    for (int i = 0; i < 60 && run.running(); ++i) Frame(kFrame);
    EXPECT_FALSE(run.running());
    EXPECT_TRUE(log.Contains("Cannot re-key frame " + missing->imageId() + ": its colour picture is missing"));
    EXPECT_FALSE(fs::exists(Composite(missing)));
    // The frames around it were keyed all the same.
    EXPECT_TRUE(fs::exists(Composite(p->GetFrame(0))));
    EXPECT_TRUE(fs::exists(Composite(p->GetFrame(2))));
    EXPECT_EQ(hidden, 1);
}

TEST_F(GreenscreenRekeyingTest, FramesTakenOffTheStripMeanwhileAreSkippedAndAStopReleasesTheScratch) {
    auto p = MakeProject(4);
    for (const auto& f : p->frames()) f->setBackgroundId(std::string("red"));
    const auto frames = p->frames();
    RoutineHandle run = Start(p, frames);
    Frame(0.45);  // the first frame is keyed
    ASSERT_TRUE(fs::exists(Composite(frames[0])));
    // The user, with the progress dismissed, parks frame 1 in the clipboard
    // and deletes frame 2.
    p->MoveFramesToClipboard({1, 1});
    p->DeleteFrames({1, 1});  // what was frame 2
    for (int i = 0; i < 30 && run.running(); ++i) Frame(kFrame);
    EXPECT_FALSE(fs::exists(Composite(frames[1])));
    EXPECT_FALSE(fs::exists(Composite(frames[2])));
    EXPECT_TRUE(fs::exists(Composite(frames[3])));

    // A run stopped half-way (the editor was left) gives its key mask back.
    RenderTexturePool::Clear();
    RoutineHandle second = Start(p, p->frames());
    Frame(0.45);
    ASSERT_TRUE(second.running());
    ASSERT_EQ(RenderTexturePool::stats().free + 1, RenderTexturePool::stats().created);  // the mask is out
    owner->StopCoroutine(second);
    Frame(kFrame);
    EXPECT_EQ(RenderTexturePool::stats().free, RenderTexturePool::stats().created);
}

TEST_F(GreenscreenRekeyingTest, TheScratchPicturesDieWithIt) {
    auto p = MakeProject(1);
    p->GetFrame(0)->setBackgroundId(std::string("red"));
    Picture color, composite;
    {
        GreenscreenRekeying::Scratch scratch;
        ASSERT_TRUE(GreenscreenRekeying::RekeyFrame(*p, p->GetFrame(0), scratch));
        color = scratch.color;
        composite = scratch.composite;
        ASSERT_TRUE(color);
        ASSERT_TRUE(composite);
    }
    EXPECT_FALSE(color);
    EXPECT_FALSE(composite);
}

}  // namespace
}  // namespace cvx
