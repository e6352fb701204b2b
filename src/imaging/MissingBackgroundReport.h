#pragma once
// A greenscreen frame whose background id no longer names a picture (a
// custom background deleted, a built-in one dropped from the list) is
// composed with its keyed area in neutral grey. That is worth one log line
// per id, not one per frame or per capture.
#include <string>

namespace cvx::MissingBackgroundReport {

// Logs the warning "Background not found, keyed area shown in grey: " + id
// the first time an id is reported.
void Report(const std::string& backgroundId);
// Forgets the ids reported (tests).
void Reset();

}  // namespace cvx::MissingBackgroundReport
