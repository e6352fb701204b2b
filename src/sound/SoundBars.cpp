/*
 * Plain arithmetic for the bars of the sounds strip; the only thing it changes is the caller's
 * list of track ends.
 */
#include "sound/SoundBars.h"

#include <algorithm>

#include "model/AppSettings.h"

namespace cvx::SoundBars {

int ClampedFps(int fps) { return std::clamp(fps, AppSettings::minFPS, AppSettings::maxFPS); }

double FrameSeconds(int fps) { return 1.0 / ClampedFps(fps); }

int SpanFrames(float soundDuration, int fps) {
    // Two seconds at 5 fps give 10 + 1 = 11 frames; the cap keeps a huge duration from overflowing
    // the int.
    const double frames = static_cast<double>(std::max(0.0f, soundDuration)) * ClampedFps(fps);
    return static_cast<int>(std::min(frames, 1e6)) + 1;
}

int RegisterSoundAndGetTrack(std::vector<int>& tracks, int startFrame, int endFrame) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        // A bar ending on frame 4 blocks its track for a start at 4 and frees it for 5.
        if (tracks[i] < startFrame) {
            tracks[i] = endFrame;
            return static_cast<int>(i);
        }
    }
    tracks.push_back(endFrame);
    return static_cast<int>(tracks.size()) - 1;
}

Color IndicatorColor(const std::vector<Color>& colors, int k, Color fallback) {
    if (colors.empty()) return fallback;
    const int n = static_cast<int>(colors.size());
    // The second modulo brings a negative k into range: with 3 colours, -1 gives index 2.
    return colors[static_cast<size_t>(((k % n) + n) % n)];
}

float IndicatorOffset(int track) { return -6.0f - 5.0f * static_cast<float>(track); }

float BarWidth(float cellWidth, int span) { return (cellWidth + 2.0f) * static_cast<float>(span) - 2.0f; }

}  // namespace cvx::SoundBars
