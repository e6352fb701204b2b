#pragma once
// How the sounds strip draws a sound: the frames it spans at the project's
// speed, the track it goes on when it overlaps earlier sounds, its colour,
// and where and how wide its bar is under the cells.
#include <vector>

#include "platform/core/Color.h"

namespace cvx::SoundBars {

// Speeds outside 1..12 frames per second (a damaged project) count as the
// nearest end, so that nothing divides by zero.
int ClampedFps(int fps);
// Seconds one frame stays on screen at `fps`.
double FrameSeconds(int fps);

// The frames a sound covers from its own: the whole frames it lasts plus
// the one it starts on.
int SpanFrames(float soundDuration, int fps);

// The first track whose last bar ended before `startFrame` takes the bar
// (its end becomes `endFrame`); with none free a new track is added.
int RegisterSoundAndGetTrack(std::vector<int>& tracks, int startFrame, int endFrame);

// The k-th sound's colour, cycling through `colors`; `fallback` when there
// are none.
Color IndicatorColor(const std::vector<Color>& colors, int k, Color fallback);

// Track 0 hangs 6 units under the cells, each further track 5 lower.
float IndicatorOffset(int track);
// A bar over `span` cells, across the 2-unit gaps between them.
float BarWidth(float cellWidth, int span);

}  // namespace cvx::SoundBars
