/*
 * Turns FFmpeg error codes into text and forwards its log lines to the engine's log, filtered by
 * severity.
 */
#include "platform/video/FfmpegSupport.h"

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

namespace {
void ForwardLine(void* object, int level, const char* format, va_list args) {
    // FFmpeg's levels grow as messages matter less, so larger means chattier.
    if (level > AV_LOG_WARNING) return;
    // Longer lines are cut to fit.
    char line[1024];
    int printPrefix = 1;
    av_log_format_line2(object, level, format, args, line, sizeof line, &printPrefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) return;
    // Fatal and panic levels lie below error and are logged as errors too.
    Log::Write(level <= AV_LOG_ERROR ? LogLevel::Error : LogLevel::Warning, text);
}
}  // namespace

void RouteLogToEngine() {
    static std::once_flag once;
    // The callback is global to the process, so it is installed once.
    std::call_once(once, [] { av_log_set_callback(ForwardLine); });
}

}  // namespace cvx::ff
