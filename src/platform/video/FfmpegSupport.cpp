/*
 * Turns FFmpeg error codes into text and routes its log lines to the engine's log. ForwardLine
 * formats and cleans each warning or error, then writes it at once, or hands it to HoldLine while
 * the calling thread has a ReasonCapture. The capture's destructor logs the held lines unless
 * Consume was called.
 */
#include "platform/video/FfmpegSupport.h"

#include <cctype>
#include <cstdarg>
#include <mutex>
#include <string_view>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include "platform/os/Log.h"

namespace cvx::ff {

std::string ErrorText(const std::string& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return what + ": " + text;
}

void HoldLine(int level, std::string_view line);

namespace {
thread_local ReasonCapture* t_capture = nullptr;

// "[lavfi @ 0x6170...] No such filter" → "[lavfi] No such filter": an
// address means nothing to a user.
std::string WithoutAddresses(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 5, " @ 0x") == 0) {
            size_t j = i + 5;
            while (j < text.size() && std::isxdigit(static_cast<unsigned char>(text[j]))) ++j;
            // The loop's own increment then lands on the first character after the address: for
            // "[a @ 0x6f] b" i becomes 8 and the copy resumes at "]".
            i = j - 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

void ForwardLine(void* object, int level, const char* format, va_list args) {
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    // Starts at 1 on each call, so FFmpeg puts its "[name @ 0x...]" prefix on every line.
    int printPrefix = 1;
    av_log_format_line2(object, level, format, args, line, sizeof line, &printPrefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) return;
    const std::string clean = WithoutAddresses(text);
    if (t_capture) {
        HoldLine(level, clean);
        return;
    }
    Log::Write(level <= AV_LOG_ERROR ? LogLevel::Error : LogLevel::Warning, clean);
}
}  // namespace

// Needs a capture on this thread; ForwardLine checks for one before calling.
void HoldLine(int level, std::string_view line) {
    ReasonCapture& c = *t_capture;
    // A record is one letter for the level, the line and a newline; the destructor splits on the
    // newline and reads the letter back.
    c.m_held += (level <= AV_LOG_ERROR ? 'E' : 'W');
    c.m_held.append(line);
    c.m_held += '\n';
    if (level <= AV_LOG_ERROR) {
        std::string_view reason = line;
        if (!reason.empty() && reason.front() == '[') {
            const size_t close = reason.find("] ");
            if (close != std::string_view::npos) reason.remove_prefix(close + 2);
        }
        while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.remove_suffix(1);
        // The first error is the cause; the lines after it tell how it travelled up.
        if (c.m_reason.empty()) c.m_reason = std::string(reason);
    }
}

// Captures nest like a stack: the innermost gets the lines, and its destructor puts the outer one
// back before logging, so they must end in reverse order on the thread that made them.
ReasonCapture::ReasonCapture() : m_outer(t_capture) { t_capture = this; }

ReasonCapture::~ReasonCapture() {
    t_capture = m_outer;
    if (m_consumed) return;
    std::string_view rest(m_held);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view record = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (record.empty()) continue;
        Log::Write(record.front() == 'E' ? LogLevel::Error : LogLevel::Warning, record.substr(1));
    }
}

void RouteLogToEngine() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(ForwardLine); });
}

}  // namespace cvx::ff
