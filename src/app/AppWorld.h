#pragma once
// What every way of running the app sets up before the first frame, and
// takes down after the last: device polling, the event system, drawing onto
// the current render surface, translated labels and the start-up objects.
#include <filesystem>

namespace cvx {

// A project archive to open (the launcher passes the file of a double click
// in the file manager): the next start opens the projects list instead of
// the start menu and imports it there.
void SetArchiveToOpen(const std::filesystem::path& archive);

void StartAppWorld();
void StopAppWorld();

// The window draws a frame only when what it shows changed (RedrawGate.h);
// headless runs draw every frame.
void DrawOnlyOnChange(bool on);
// The next frame is drawn whatever it shows (input arrived, the window was
// resized or uncovered).
void RequestRedraw();
// Whether the frame that just ran drew anything (else there is nothing to
// present).
bool FrameWasDrawn();

}  // namespace cvx
