/*
 * Remembers reported background ids in a process-wide set so that each is logged once.
 */
#include "imaging/MissingBackgroundReport.h"

#include <set>

#include "platform/os/Log.h"

namespace cvx::MissingBackgroundReport {

namespace {
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}
}  // namespace

void Report(const std::string& backgroundId) {
    // insert reports false for an id already in the set, which ends repeats here.
    if (!Reported().insert(backgroundId).second) return;
    Log::Warning("Background not found, keyed area shown in grey: " + backgroundId);
}

void Reset() { Reported().clear(); }

}  // namespace cvx::MissingBackgroundReport
