#pragma once
// Wall-clock time in the forms stored files use, with a settable clock for
// tests. Ticks are 100-nanosecond intervals.
#include <cstdint>
#include <optional>
#include <string>

namespace cvx::Clock {

// Ticks from 0001-01-01 00:00 UTC to the Unix epoch, and to 1601-01-01.
inline constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
inline constexpr int64_t kTicksAt1601 = 504911232000000000LL;
inline constexpr int64_t kTicksPerSecond = 10000000LL;
inline constexpr int64_t kTicksPerDay = 864000000000LL;

// Now, in ticks since 0001-01-01 UTC.
int64_t UtcNowTicks();
// Now as a file time: ticks since 1601-01-01 UTC.
int64_t UtcNowFileTime();
// The local time zone's offset from UTC at a moment, in ticks.
int64_t LocalOffsetTicks(int64_t utcTicks);
// The start of the current local day, as UTC ticks.
int64_t StartOfLocalDayUtcTicks();
// Seconds on a monotonic clock (never goes back).
double MonotonicSeconds();

// ISO 8601 UTC text ("2026-12-23T08:07:13Z") of UTC ticks.
std::string ToIso8601Utc(int64_t utcTicks);

// Tests: fix the wall clock (UTC ticks) and the monotonic clock; none
// returns to the real clocks.
void SetTestUtcTicks(std::optional<int64_t> utcTicks);
void SetTestMonotonicSeconds(std::optional<double> seconds);

}  // namespace cvx::Clock
