/*
 * Supplies wall-clock time in ticks of 100 ns and monotonic time in seconds. Either source can be
 * replaced by a fixed test value, which stays until it is set to nullopt. File times and the start
 * of the local day build on UtcNowTicks, so they follow the test value too.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <ctime>

namespace cvx::Clock {
namespace {
std::optional<int64_t>& TestUtc() {
    static std::optional<int64_t> v;
    return v;
}
std::optional<double>& TestMonotonic() {
    static std::optional<double> v;
    return v;
}
// Rounds down where C++ division rounds towards zero: -1 / 10 is 0, but the result here is -1.
// Times before the Unix epoch thus fall into the right second.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

int64_t UtcNowTicks() {
    if (TestUtc()) return *TestUtc();
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kTicksAtUnixEpoch + ns / 100;
}

int64_t UtcNowFileTime() { return UtcNowTicks() - kTicksAt1601; }

int64_t LocalOffsetTicks(int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - kTicksAtUnixEpoch, kTicksPerSecond));
    std::tm local{};
    ::localtime_r(&t, &local);
    return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}

int64_t StartOfLocalDayUtcTicks() {
    const int64_t now = UtcNowTicks();
    const int64_t localNow = now + LocalOffsetTicks(now);
    const int64_t localMidnight = FloorDiv(localNow, kTicksPerDay) * kTicksPerDay;
    // The offset at midnight may differ from now's (a daylight-saving change
    // during the day); take the one in force at midnight.
    int64_t utc = localMidnight - LocalOffsetTicks(now);
    // With clocks moved from +1 h to +2 h this morning, the first guess is 22:00 UTC, where +1 h
    // still applies, so the result is 23:00 UTC.
    return localMidnight - LocalOffsetTicks(utc);
}

double MonotonicSeconds() {
    if (TestMonotonic()) return *TestMonotonic();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string ToIso8601Utc(int64_t utcTicks) {
    std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - kTicksAtUnixEpoch, kTicksPerSecond));
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

void SetTestUtcTicks(std::optional<int64_t> utcTicks) { TestUtc() = utcTicks; }
void SetTestMonotonicSeconds(std::optional<double> seconds) { TestMonotonic() = seconds; }

}  // namespace cvx::Clock
