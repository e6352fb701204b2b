// The movie exporter: its sound track, its file names, the gallery save and
// its refusals, on projects the store made.
#include <gtest/gtest.h>

#include <fstream>

#include "export/GIFExporter.h"
#include "export/VideoExporter.h"
#include "export/ExportFixture.h"
#include "platform/os/Log.h"
#include "platform/video/MovieEncoder.h"

namespace cvx {
namespace {

namespace fs = std::filesystem;
using test::ExportTest;
using test::MakeStoredProject;

using CombineAudioTest = ExportTest;

TEST_F(CombineAudioTest, TrackLastsUntilTheLastSoundAndStartsEachAtItsFrame) {
    // 10 frames at 5 fps, a 3.5 s sound on frame 8: L = max(2.0, 3.5 + 1.6).
    auto p = MakeStoredProject(10, 32, 24, 5, std::nullopt, {{8, 3 * 44100 + 22050, 0.5f}});
    AudioClip track = VideoExporter::CombineAudio(*p);
    ASSERT_TRUE(track);
    const float length = std::max(10 / 5.0f, p->GetFrame(8)->soundDuration() + 8 / 5.0f);
    EXPECT_EQ(track->samplesPerChannel(), static_cast<int>(length * 44100.0f));
    EXPECT_EQ(track->name, "CombinedTrack");
    EXPECT_EQ(track->frequency, 44100);
    const size_t start = 8 * 44100 / 5;
    EXPECT_EQ(track->samples[start - 1], 0.0f);
    EXPECT_NEAR(std::fabs(track->samples[start]), 0.5f, 1e-3);
    EXPECT_EQ(track->samples.back(), 0.0f);  // the last sample is never written
}

TEST_F(CombineAudioTest, OverlappingSoundsAddAndClip) {
    auto p = MakeStoredProject(4, 32, 24, 4, std::nullopt, {{0, 44100, 0.75f}, {1, 44100, 0.75f}});
    AudioClip track = VideoExporter::CombineAudio(*p);
    ASSERT_TRUE(track);
    // Where the two squares meet on the same sign, 1.5 is clipped to 1.
    float peak = 0;
    for (size_t k = 44100 / 4; k < 44100; ++k) peak = std::max(peak, std::fabs(track->samples[k]));
    EXPECT_EQ(peak, 1.0f);
    EXPECT_NEAR(std::fabs(track->samples[100]), 0.75f, 1e-3);  // one sound alone
}

TEST_F(CombineAudioTest, ReadsNoFurtherThanTheClipOrTheBuffer) {
    // A stored duration longer than the file, and a sound longer than the
    // buffer of 180 s: neither reads past what is there.
    auto p = MakeStoredProject(2, 32, 24, 1, std::nullopt, {{0, 44100}, {1, 181 * 44100}});
    auto frame0 = p->GetFrame(0);
    frame0->SetSound(frame0->soundId(), 30.0f);
    AudioClip track = VideoExporter::CombineAudio(*p);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->samplesPerChannel(), static_cast<int>((181.0f + 1.0f) * 44100.0f));
    EXPECT_NEAR(std::fabs(track->samples[44100 / 2]), 0.5f, 1e-3);
    // Past the first sound's real second only the second sound plays, and
    // past its 180 buffered seconds nothing.
    EXPECT_NEAR(std::fabs(track->samples[2 * 44100 + 7]), 0.5f, 1e-3);
    EXPECT_EQ(track->samples[181 * 44100 + 10], 0.0f);
}

TEST_F(CombineAudioTest, ASoundAtAnotherRateKeepsItsLengthAndPitch) {
    // A recording made at a microphone's 48 kHz: one second rising from 0 to 0.5.
    auto p = MakeStoredProject(2, 32, 24, 1, std::nullopt, {});
    AudioClip recording = CreateAudioClip("recording", 48000, 1, 48000);
    for (size_t j = 0; j < recording->samples.size(); ++j) recording->samples[j] = 0.5f * static_cast<float>(j) / 48000;
    ASSERT_TRUE(p->SetSoundToFrame(1, recording));
    AudioClip track = VideoExporter::CombineAudio(*p);
    ASSERT_TRUE(track);
    // At the track's 44.1 kHz it still rises over one second from frame 1's start.
    EXPECT_EQ(track->samplesPerChannel(), 2 * 44100);
    for (const double t : {0.1, 0.5, 0.9, 0.99})
        EXPECT_NEAR(track->samples[static_cast<size_t>((1 + t) * 44100)], 0.5 * t, 1e-3) << t;
}

TEST(VideoExporterNames, GalleryNamesComeFromTheTitle) {
    struct Case {
        std::optional<std::string> title;
        std::string expected;  // "" for the fallback
    } cases[] = {
        {"My film #2!", "My film 2"},
        {"Žába ve vodě", "Žába ve vodě"},
        {"日本の映画", "日本の映画"},
        {"a/b\\c:d", "abcd"},
        {"?!#", ""},
        {"   ", ""},
        {std::nullopt, ""},
        {"temp", "temp"},
    };
    for (const auto& c : cases) {
        Project p;
        p.setTitle(c.title);
        const std::string expected = c.expected.empty() ? "Clayvoxen Movie-" + p.id() : c.expected;
        EXPECT_EQ(VideoExporter::GenerateFilename(p), expected) << c.title.value_or("(none)");
    }
    // Long titles are cut on a character boundary.
    Project p;
    p.setTitle(std::string(199, 'a') + "é" + "rest");
    const std::string name = VideoExporter::GenerateFilename(p);
    EXPECT_EQ(name, std::string(199, 'a'));
    EXPECT_LE(name.size(), VideoExporter::MAX_NAME_BYTES);
}

TEST_F(ExportTest, MovieOfSharedPicturesThenGalleryUnderTheTitle) {
    auto p = MakeStoredProject(1, 64, 48, 6, "Film");
    p->InsertFrameCopies({0, 0}, 1);
    p->InsertFrameCopies({0, 1}, 2);  // three frames share one picture... and one more
    ASSERT_EQ(p->frameCount(), 4);
    auto* video = Add<VideoExporter>();
    std::optional<ExportResult> made, refused;
    video->ExportProject(p, [&](const ExportResult& r) { made = r; });
    video->ExportProject(p, [&](const ExportResult& r) { refused = r; });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->errorTermId, "EXPORT_FAIL_INPROGRESS");
    ASSERT_TRUE(RunUntil([&] { return made.has_value(); }));
    ASSERT_TRUE(made->success()) << (made->exception ? made->exception->message : "");
    EXPECT_FALSE(fs::exists(VideoExporter::GetTempDirectory(*p)));  // cleaned once the movie is done

    // A user's file of that name stays; the new one is numbered.
    fs::create_directories(data.path() / "Videos" / "Clayvoxen");
    std::ofstream(data.path() / "Videos" / "Clayvoxen" / "Film.mp4") << "mine";
    std::optional<ExportResult> saved;
    video->SaveToGallery(p, *made->exportedVideoPath, false, [&](const ExportResult& r) { saved = r; });
    ASSERT_TRUE(RunUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(saved->success());
    EXPECT_EQ(fs::path(*saved->exportedVideoPath).filename(), "Film (2).mp4");
    EXPECT_EQ(fs::file_size(data.path() / "Videos" / "Clayvoxen" / "Film.mp4"), 4u);
    EXPECT_FALSE(fs::exists(*made->exportedVideoPath));  // the cache copy went
}

TEST_F(ExportTest, GifTitledLikeItsTemporaryFileReachesTheGallery) {
    auto p = MakeStoredProject(2, 40, 30, 5, "temp");
    auto* gif = Add<GIFExporter>();
    auto* video = Add<VideoExporter>();
    std::optional<std::string> path;
    ASSERT_TRUE(gif->ExportProject(p, [&](bool ok, const std::string& at) { path = ok ? at : ""; }));
    ASSERT_TRUE(RunUntil([&] { return path.has_value(); }));
    ASSERT_EQ(fs::path(*path).filename(), "temp.gif");
    std::optional<ExportResult> saved;
    video->SaveToGallery(p, *path, true, [&](const ExportResult& r) { saved = r; });
    ASSERT_TRUE(RunUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(saved->success()) << (saved->exception ? saved->exception->message : "");
    const fs::path inGallery = data.path() / "Pictures" / "Clayvoxen" / "temp.gif";
    ASSERT_TRUE(fs::exists(inGallery));
    EXPECT_GT(fs::file_size(inGallery), 0u);
}

TEST_F(ExportTest, MovieFailuresAreErrorsAndLeaveNoFile) {
    struct Case {
        const char* name;
        std::function<void(Project&)> spoil;
    } cases[] = {
        {"a picture is missing",
         [](Project& p) { fs::remove(p.runtimeProjectPath() / p.GetFrame(1)->colorImageFilename()); }},
        {"a picture is no JPEG",
         [](Project& p) { std::ofstream(p.runtimeProjectPath() / p.GetFrame(1)->colorImageFilename()) << "no"; }},
        {"a sound is missing", [](Project& p) { fs::remove(p.runtimeProjectPath() / *p.GetFrame(0)->soundId()); }},
    };
    for (const auto& c : cases) {
        auto p = MakeStoredProject(3, 32, 24, 5, "Broken", {{0, 4410}});
        c.spoil(*p);
        auto* video = Add<VideoExporter>();
        std::optional<ExportResult> made;
        video->ExportProject(p, [&](const ExportResult& r) { made = r; });
        ASSERT_TRUE(RunUntil([&] { return made.has_value(); })) << c.name;
        EXPECT_FALSE(made->success()) << c.name;
        EXPECT_EQ(made->errorTermId, "EXPORT_INTERNAL_ERROR") << c.name;
        EXPECT_TRUE(made->exception) << c.name;
        EXPECT_TRUE(test::FilesIn(MovieEncoder::OutputDirectory()).empty()) << c.name;
        EXPECT_FALSE(video->isBusy()) << c.name;
    }
}

TEST_F(ExportTest, GallerySaveOfAMissingFileFails) {
    auto p = MakeStoredProject(1, 32, 24, 5, "Gone");
    auto* video = Add<VideoExporter>();
    std::optional<ExportResult> saved;
    const std::string missing = (data.path() / "nothing.mp4").string();
    video->SaveToGallery(p, missing, false, [&](const ExportResult& r) { saved = r; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->errorTermId, "EXPORT_INTERNAL_ERROR");
    EXPECT_EQ(saved->exception->message, "Video file not found at path: '" + missing + "'");
}

}  // namespace
}  // namespace cvx
