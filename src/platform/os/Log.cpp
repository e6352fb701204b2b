/*
 * Sends each log line either to an installed sink or, without one, to stderr. The sink and the
 * stderr level are shared by all threads and guarded by one mutex, which Write holds for the whole
 * call. LogCapture installs itself as the sink and keeps its lines under a mutex of its own, so
 * they can be read while other threads log.
 */
#include "platform/os/Log.h"

#include <cstdio>

namespace cvx {
namespace {
// Audio and capture threads may log too, so the sink is guarded.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& StderrLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // Runs with the lock held, so a sink must not log or call SetSink itself: the mutex is not
        // recursive.
        CurrentSink()(level, line);
        return;
    }
    if (level < StderrLevel()) return;
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}
void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }
void SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(sink);
}
void SetStderrLevel(LogLevel level) {
    std::lock_guard lock(SinkMutex());
    StderrLevel() = level;
}
}  // namespace Log

LogCapture::LogCapture() {
    Log::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({level, std::string(text)});
    });
}
// Restores stderr, not an earlier sink, so captures do not nest. SetSink waits for a running
// Write, so no line arrives after the members are gone.
LogCapture::~LogCapture() { Log::SetSink({}); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const auto& l : m_lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}
void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

}  // namespace cvx
