/*
 * Formats export progress as text and redraws it on a single terminal line. Show may be called on
 * every engine step, because it compares the new text with the last one and writes only on a
 * difference; Finish then replaces the bar with the result.
 */
#include "app/ExportProgressLine.h"

#include <algorithm>
#include <cmath>

namespace cvx {

std::string FormatSeconds(double seconds) {
    // Rounds to whole seconds with no hours part: 125.4 gives "2:05" and 3725 gives "62:05".
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

void ExportProgressLine::Show(const ExportProgress& progress, double elapsed) {
    constexpr int kWidth = 24;
    const double fraction =
        progress.total > 0 ? std::clamp(static_cast<double>(progress.done) / progress.total, 0.0, 1.0) : 0.0;
    // With 30 of 120 frames after 10 seconds the fraction is 0.25, so 6 of the 24 cells are filled
    // and the time left is 10 * (4 - 1) = 30 seconds. That estimate needs at least one finished
    // frame, as it divides by the fraction.
    const int filled = static_cast<int>(fraction * kWidth);
    std::string line = m_label + " [" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kWidth - filled), '-') + "] ";
    if (progress.total > 0)
        line += std::to_string(progress.done) + "/" + std::to_string(progress.total) + " frames";
    line += " " + (progress.stage.empty() ? std::string("saving") : progress.stage);
    line += "  " + FormatSeconds(elapsed) + " elapsed";
    if (progress.total > 0 && progress.done > 0 && progress.done < progress.total)
        line += ", about " + FormatSeconds(elapsed * (1.0 / fraction - 1.0)) + " left";
    if (line == m_last) return;
    m_last = line;
    // Goes back to the first column and erases to the end, so a shorter text leaves no remains.
    // The flush is needed because no newline follows.
    std::fprintf(m_out, "\r\033[K%s", line.c_str());
    std::fflush(m_out);
}

void ExportProgressLine::Finish(const std::string& text, double elapsed) {
    std::fprintf(m_out, "\r\033[K%s %s (%s)\n", m_label.c_str(), text.c_str(), FormatSeconds(elapsed).c_str());
    std::fflush(m_out);
}

}  // namespace cvx
