/*
 * Checks the arithmetic behind the bars that show a sound's length: the frames it spans, the track
 * it goes on, and the bar's offset, width and colour. The functions need no scene; the only state
 * is the track list, which the caller owns and registration updates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sound/SoundBars.h"

namespace cvx {
namespace {

TEST(SoundBars, ASoundSpansItsWholeFramesPlusTheFirst) {
    struct Case {
        float seconds;
        int fps, span;
    };
    // For example, 2.5 s at 12 fps is 30 whole frames plus one, and 0.1 s at 5 fps is half a
    // frame, so 0 + 1. Speeds are held between 1 and 12.
    for (const Case& c : {Case{1.0f, 5, 6}, Case{0.1f, 5, 1}, Case{1.0f, 10, 11}, Case{0.0f, 5, 1},
                          Case{2.5f, 12, 31},
                          // damaged speeds count as the nearest end
                          Case{1.0f, 0, 2}, Case{1.0f, -3, 2}, Case{1.0f, 1000, 13}}) {
        EXPECT_EQ(SoundBars::SpanFrames(c.seconds, c.fps), c.span) << c.seconds << " s at " << c.fps;
    }
    EXPECT_DOUBLE_EQ(SoundBars::FrameSeconds(5), 0.2);
    EXPECT_DOUBLE_EQ(SoundBars::FrameSeconds(0), 1.0);
    EXPECT_DOUBLE_EQ(SoundBars::FrameSeconds(99), 1.0 / 12);
}

TEST(SoundBars, OverlappingSoundsGoOnTheFirstFreeTrack) {
    // 1 s sounds at 5 fps on frames 0 and 1, then one on frame 7.
    std::vector<int> tracks;
    EXPECT_EQ(SoundBars::RegisterSoundAndGetTrack(tracks, 0, 6), 0);
    EXPECT_EQ(SoundBars::RegisterSoundAndGetTrack(tracks, 1, 7), 1);
    EXPECT_EQ(SoundBars::RegisterSoundAndGetTrack(tracks, 7, 13), 0);
    EXPECT_FLOAT_EQ(SoundBars::IndicatorOffset(0), -6);
    EXPECT_FLOAT_EQ(SoundBars::IndicatorOffset(1), -11);

    // A bar may follow on a track only from the frame after the other's end.
    tracks.clear();
    EXPECT_EQ(SoundBars::RegisterSoundAndGetTrack(tracks, 0, 2), 0);
    EXPECT_EQ(SoundBars::RegisterSoundAndGetTrack(tracks, 2, 3), 1);
    EXPECT_EQ(SoundBars::RegisterSoundAndGetTrack(tracks, 3, 4), 0);
    // Each entry is the latest end on its track: track 0 went from 2 to 4, track 1 holds 3.
    EXPECT_EQ(tracks, (std::vector<int>{4, 3}));

    EXPECT_FLOAT_EQ(SoundBars::BarWidth(100, 1), 100);
    // Three cells of 100 and the two gaps of 2 between them.
    EXPECT_FLOAT_EQ(SoundBars::BarWidth(100, 3), 304);
}

TEST(SoundBars, ColoursCycleAndAnEmptyListGivesTheDefault) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    const std::vector<Color> three{red, green, blue};
    EXPECT_EQ(SoundBars::IndicatorColor(three, 0, grey), red);
    EXPECT_EQ(SoundBars::IndicatorColor(three, 2, grey), blue);
    EXPECT_EQ(SoundBars::IndicatorColor(three, 3, grey), red);  // the fourth sound
    EXPECT_EQ(SoundBars::IndicatorColor({}, 0, grey), grey);
    EXPECT_EQ(SoundBars::IndicatorColor({}, 5, grey), grey);
}

}  // namespace
}  // namespace cvx
