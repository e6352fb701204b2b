/*
 * Shifts the UTC clock to local time, reduces it to a day number and then a month, and switches
 * its own object by the result.
 */
#include "shell/ChristmasEnabler.h"

#include "model/ClayvoxenRuntimeConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/os/Clock.h"

namespace cvx {

namespace {

// The month of a day counted from 1970-01-01 in the proleptic Gregorian
// calendar (the civil-from-days method over 400-year eras).
int MonthOfUnixDay(int64_t days) {
    // Moves day 0 to 1 March of year 0, which puts the leap day last in each year. Day 0 becomes
    // 719468: era 4, day 135080 of it, year 369, day 306, shifted month 10, so January.
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
    return static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
}

// Rounds down where plain division rounds towards zero: one tick before the epoch belongs to day
// -1, not day 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int ChristmasEnabler::LocalMonthNow() {
    const int64_t utc = Clock::UtcNowTicks();
    const int64_t local = utc + Clock::LocalOffsetTicks(utc);
    return MonthOfUnixDay(FloorDiv(local - Clock::kTicksAtUnixEpoch, Clock::kTicksPerDay));
}

bool ChristmasEnabler::IsSeasonNow() { return LocalMonthNow() == 12 && ClayvoxenRuntimeConfig::isNormal(); }

void ChristmasEnabler::Awake() { gameObject().SetActive(IsSeasonNow()); }

}  // namespace cvx
