#pragma once
// The engine's log: plain lines at three levels. Everything the app logs ends
// here; tests capture it to check the fixed log texts.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cvx {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(LogLevel level, std::string_view line);

using Sink = std::function<void(LogLevel, std::string_view)>;
// Replaces where lines go; an empty sink restores the default (stderr).
void SetSink(Sink sink);
// Lines below this level are dropped by the default sink (not by captures).
void SetStderrLevel(LogLevel level);
}  // namespace Log

// Collects every line logged while it lives (tests).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
};

}  // namespace cvx
