#pragma once
// What every way of running the app sets up before the first frame, and
// takes down after the last: device polling, the event system, drawing onto
// the current render surface, translated labels and the start-up objects.
namespace cvx {

void StartAppWorld();
void StopAppWorld();

}  // namespace cvx
