#pragma once
// What every way of running the app sets up before the first frame, and
// takes down after the last.
namespace cvx {

void StartAppWorld();
void StopAppWorld();

}  // namespace cvx
