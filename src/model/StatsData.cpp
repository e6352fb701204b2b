/*
 * Decides from a few stored values which prompts are due. The what's-new and store marks hold the
 * version at which they were set, so both lapse when the app's version changes. The green-screen
 * hint is limited by a count and by the time of its last counted showing. Read and Write carry the
 * same members under the same names, which must stay paired for a value to survive a save and
 * load.
 */
#include "model/StatsData.h"

#include <limits>

#include "BuildInfo.h"
#include "platform/os/Clock.h"
#include "platform/serialization/StoredReader.h"
#include "platform/serialization/StoredWriter.h"

namespace cvx {

std::string StatsData::CurrentVersion() { return build::kVersion; }

// An unset optional equals no string, so a user without a stored version counts as not having read
// the notes.
bool StatsData::hasReadWhatsNew() const { return m_lastVersionWhatsNewRead == CurrentVersion(); }
bool StatsData::hasSeenStore() const { return m_lastVersionStoreSeen == CurrentVersion(); }
void StatsData::MarkWhatsNewAsRead() { m_lastVersionWhatsNewRead = CurrentVersion(); }
void StatsData::MarkStoreAsSeen() { m_lastVersionStoreSeen = CurrentVersion(); }

bool StatsData::WasGreenscreenShownRecently() const {
    // Both sides are file times (UTC based), so the span is the same in any zone.
    // A stored time from a hostile file saturates instead of overflowing.
    int64_t span = 0;
    if (__builtin_sub_overflow(Clock::UtcNowFileTime(), m_greenscreenLastShownFileTime, &span))
        span = m_greenscreenLastShownFileTime < 0 ? std::numeric_limits<int64_t>::max()
                                                  : std::numeric_limits<int64_t>::min();
    // A showing 23 hours ago is recent, one 25 hours ago is not. A stored time in the future gives
    // a negative span and counts as recent too.
    return span < Clock::kTicksPerDay;
}

void StatsData::GreenscreenHintShown() {
    if (WasGreenscreenShownRecently()) return;
    ++m_greenscreenHintShownCount;
    m_greenscreenLastShownFileTime = Clock::UtcNowFileTime();
}

bool StatsData::CanShowGreenscreenHint() const {
    if (m_greenscreenTried || WasGreenscreenShownRecently()) return false;
    // Counts 0 to 3 pass, so the fourth counted showing is the last.
    return m_greenscreenHintShownCount < 4;
}

StatsData StatsData::Read(const RecordView& v) {
    StatsData s;
    s.m_lastVersionWhatsNewRead = v.String("m_lastVersionWhatsNewRead");
    s.m_greenscreenTried = v.Bool("m_greenscreenTried");
    s.m_greenscreenLastShownFileTime = v.Int64("m_greenscreenLastShownFileTime");
    s.m_greenscreenHintShownCount = v.Int("m_greenscreenHintShownCount");
    s.m_reviewAsked = v.Bool("m_reviewAsked");
    s.m_lastVersionStoreSeen = v.String("m_lastVersionStoreSeen");
    return s;
}

void StatsData::Write(StoredWriter& w, const char* member) const {
    w.BeginRecord(member, "StatsData");
    w.String("m_lastVersionWhatsNewRead", m_lastVersionWhatsNewRead);
    w.Bool("m_greenscreenTried", m_greenscreenTried);
    w.Int("m_greenscreenLastShownFileTime", m_greenscreenLastShownFileTime);
    w.Int("m_greenscreenHintShownCount", m_greenscreenHintShownCount);
    w.Bool("m_reviewAsked", m_reviewAsked);
    w.String("m_lastVersionStoreSeen", m_lastVersionStoreSeen);
    w.End();
}

}  // namespace cvx
