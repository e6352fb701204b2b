// The edit history on a disk that refuses writes: an undo, a redo or an
// edit that cannot be saved changes nothing, in memory or on disk, and
// loses no file; once there is room again the same undo goes through.
// And the pictures re-keying replaced: kept while a step shows them, no
// longer.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/Pictures.h"
#include "common/TempDataDir.h"
#include "common/WriteBudget.h"
#include "editing/EditHistory.h"
#include "editing/FrameEdit.h"
#include "platform/os/Files.h"
#include "platform/os/Log.h"
#include "platform/serialization/StoredReader.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Ids(const std::vector<Project::FramePtr>& frames) {
    std::vector<std::string> ids;
    for (const auto& f : frames) ids.push_back(f->imageId());
    return ids;
}

// The description as saved (read without a load, which would settle the
// live project's trash).
std::vector<std::string> IdsOnDisk(const Project& p) {
    auto text = ReadFileText(p.infoFilePath());
    auto doc = text ? StoredDocument::Parse(std::move(*text)) : std::nullopt;
    return doc ? Ids(Project::Read(doc->root())->frames()) : std::vector<std::string>{"unreadable"};
}

TEST(EditHistory, WhatTheDiskRefusesChangesNothingAndLosesNoFile) {
    test::TempDataDir dir;
    LogCapture quiet;
    auto p = std::make_shared<Project>();
    EditHistory history(p);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(history.Record({"STEP_PHOTO", 0}, [&](Project& project) {
            project.InsertNewFrame(CameraFrame{test::GradientPicture(16, 8, i, false), {}, {}}, -1);
        }));
    const auto all = Ids(p->frames());
    ASSERT_TRUE(history.Record({"STEP_DELETE_FRAMES", 2}, [](Project& project) {
        ApplyFrameEdit(project, FrameEdit::Delete({1, 2}));
    }));
    const auto afterDelete = Ids(p->frames());
    ASSERT_EQ(afterDelete.size(), 2u);
    for (const auto& id : {all[1], all[2]}) EXPECT_TRUE(fs::exists(p->trash().folder() / id)) << id;

    {
        test::ScopedWriteBudget full(0);
        EXPECT_FALSE(history.Undo());
        EXPECT_EQ(Ids(p->frames()), afterDelete);
        EXPECT_EQ(IdsOnDisk(*p), afterDelete);
        EXPECT_TRUE(history.canUndo());
        EXPECT_FALSE(history.canRedo());
        for (const auto& id : {all[1], all[2]}) EXPECT_TRUE(fs::exists(p->trash().folder() / id)) << id;
        // An edit that cannot be saved keeps no step.
        EXPECT_FALSE(history.Record({"STEP_MOVE_FRAMES", 1}, [](Project& project) {
            ApplyFrameEdit(project, FrameEdit::Move({0, 0}, 1));
        }));
        EXPECT_EQ(Ids(p->frames()), afterDelete);
        EXPECT_EQ(history.undoCount(), 5u);
    }
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Ids(p->frames()), all);
    EXPECT_EQ(IdsOnDisk(*p), all);
    for (const auto& id : all) EXPECT_TRUE(fs::exists(p->runtimeProjectPath() / id)) << id;
    {
        test::ScopedWriteBudget full(0);
        EXPECT_FALSE(history.Redo());
        EXPECT_EQ(Ids(p->frames()), all);
        for (const auto& id : all) EXPECT_TRUE(fs::exists(p->runtimeProjectPath() / id)) << id;
    }
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(IdsOnDisk(*p), afterDelete);
}

// The kept composites in the trash, by content.
std::multiset<std::string> KeptComposites(const Project& p) {
    std::multiset<std::string> kept;
    for (const auto& name : p.trash().Names())
        if (name.find(Frame::COMPOSITE_SUFFIX + std::string(".v")) != std::string::npos)
            kept.insert(ReadFileText(p.trash().folder() / name).value_or("?"));
    return kept;
}

TEST(EditHistory, ReplacedPicturesStayOnlyWhileAStepShowsThem) {
    test::TempDataDir dir;
    LogCapture quiet;
    auto p = std::make_shared<Project>();
    EditHistory history(p, 3);
    ASSERT_TRUE(history.Record({"STEP_PHOTO", 0}, [&](Project& project) {
        project.InsertNewFrame(CameraFrame{test::GradientPicture(16, 8, 0, false), {}, {}}, -1);
    }));
    const auto frame = p->GetFrame(0);
    const fs::path composite = frame->GetPathForFrameAsset(frame->compositeImageFilename());
    auto rekey = [&](const std::string& content, bool record) {
        history.KeepPicturesOf(frame->imageId());
        ASSERT_TRUE(WriteFileAtomic(composite, content));
        if (record) ASSERT_TRUE(history.RecordChange({"STEP_GREENSCREEN", 1}));
    };
    rekey("one", true);
    // A run stopped half-way and the one after it are one step; what the
    // stopped run wrote is shown by no step.
    rekey("stopped", false);
    rekey("two", true);
    EXPECT_EQ(KeptComposites(*p), (std::multiset<std::string>{"one"}));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(ReadFileText(composite), "one");
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(fs::exists(composite));  // as taken
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(ReadFileText(composite), "one");
    // A new step drops the redo of "two"; three more drop "one" off the
    // front of the history.
    rekey("three", true);
    EXPECT_EQ(KeptComposites(*p), (std::multiset<std::string>{"one"}));
    for (const char* next : {"four", "five", "six"}) rekey(next, true);
    EXPECT_EQ(KeptComposites(*p), (std::multiset<std::string>{"three", "four", "five"}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(history.Undo());
    EXPECT_EQ(ReadFileText(composite), "three");
    EXPECT_FALSE(history.canUndo());
    history.Close();
    EXPECT_FALSE(fs::exists(p->trash().folder()));
    EXPECT_EQ(ReadFileText(composite), "three");
}

// Another load of the project while it is edited (the projects list of a
// second window, a command in a terminal) leaves its trash to the history.
TEST(EditHistory, ALoadElsewhereLeavesTheTrashOfAnOpenHistory) {
    test::TempDataDir dir;
    LogCapture quiet;
    auto p = std::make_shared<Project>();
    auto history = std::make_unique<EditHistory>(p);
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(history->Record({"STEP_PHOTO", 0}, [&](Project& project) {
            project.InsertNewFrame(CameraFrame{test::GradientPicture(16, 8, i, false), {}, {}}, -1);
        }));
    const std::string deleted = p->GetFrame(0)->imageId();
    ASSERT_TRUE(history->Record({"STEP_DELETE_FRAMES", 1}, [](Project& project) {
        ApplyFrameEdit(project, FrameEdit::Delete({0, 0}));
    }));
    auto elsewhere = Project::LoadFromFile(p->runtimeProjectPath());
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->frameCount(), 1);
    ASSERT_TRUE(history->Undo());
    EXPECT_TRUE(fs::exists(p->runtimeProjectPath() / deleted));
    ASSERT_TRUE(history->Redo());
    // Once the history is closed, a crash's trash is settled at a load again.
    history.reset();
    const std::string picture = p->GetFrame(0)->imageId();
    ASSERT_TRUE(p->trash().Put(picture));
    ASSERT_TRUE(Project::LoadFromFile(p->runtimeProjectPath()));
    EXPECT_FALSE(fs::exists(p->trash().folder()));
    EXPECT_TRUE(fs::exists(p->runtimeProjectPath() / picture));
}

}  // namespace
}  // namespace cvx
