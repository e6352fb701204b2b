#pragma once
// The app's analytics service, kept on this machine: every custom event is
// appended as one JSON line to "analytics.jsonl" in the data directory and
// sent nowhere. The service starts switched off and writes nothing (not even
// an empty file) until it is switched on.
//
// A line reads {"time":"2026-12-23T08:07:13Z","event":"menuOpened",
// "parameters":{"projectCount":0}}; "parameters" is left out for an event
// sent without them. Each line goes to the file in one append, so a crash
// loses at most the event being written, and a failed write leaves no torn
// line behind. Write failures are logged once per run of failures and never
// reach the caller.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace cvx {

using AnalyticsValue = std::variant<int32_t, std::string>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue, std::less<>>;

class AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    static AnalyticsService& Shared();
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    bool isEnabled() const { return m_enabled; }
    // Switching off also closes the file.
    void SetEnabled(bool enabled);
    // On: opens the file now, so that a data directory it cannot write to
    // shows in the log at launch rather than at the first event. Off: closes
    // it; it opens again at the next event sent while switched on.
    void InitializeOnStartup(bool initialize);
    // Appends the event when switched on; does nothing otherwise.
    void SendCustomEvent(std::string_view eventName);
    void SendCustomEvent(std::string_view eventName, const AnalyticsParameters& parameters);

    // The data directory joined with FILE_NAME.
    static std::filesystem::path filePath();

    // Tests: switched off, file closed, failure note cleared.
    void Reset();

private:
    AnalyticsService() = default;
    void Append(std::string_view eventName, const AnalyticsParameters* parameters);
    bool EnsureOpen();
    void Close();
    void NoteFailure(const std::string& what);

    bool m_enabled = false;
    int m_fd = -1;
    std::filesystem::path m_openPath;  // the file m_fd was opened for
    bool m_failureLogged = false;
};

}  // namespace cvx
