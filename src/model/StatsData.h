#pragma once
// Which one-time prompts the user has seen.
#include <cstdint>
#include <optional>
#include <string>

namespace cvx {

class RecordView;
class StoredWriter;

class StatsData {
public:
    std::optional<std::string> m_lastVersionWhatsNewRead;
    bool m_greenscreenTried = false;
    int64_t m_greenscreenLastShownFileTime = 0;
    int32_t m_greenscreenHintShownCount = 0;
    bool m_reviewAsked = false;
    std::optional<std::string> m_lastVersionStoreSeen;

    bool hasReadWhatsNew() const;
    bool hasSeenStore() const;
    bool hasAskedForReview() const { return m_reviewAsked; }
    void MarkWhatsNewAsRead();
    void MarkStoreAsSeen();
    void AskedForReview() { m_reviewAsked = true; }
    void GreenscreenUsed() { m_greenscreenTried = true; }
    // Showings within one day count once.
    void GreenscreenHintShown();
    // Shown on at most 4 different days, and never once a green-screen photo was taken.
    bool CanShowGreenscreenHint() const;

    static StatsData Read(const RecordView& v);
    void Write(StoredWriter& w, const char* member) const;

    // The app's version string that the prompts compare with.
    static std::string CurrentVersion();

private:
    bool WasGreenscreenShownRecently() const;
};

}  // namespace cvx
