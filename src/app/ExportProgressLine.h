#pragma once
// The export's progress on a terminal: one line redrawn in place, with a
// bar, the frames done of the frames, the time spent and the time left.
#include <cstdio>
#include <string>

#include "export/ExportProgress.h"

namespace cvx {

class ExportProgressLine {
public:
    ExportProgressLine(std::FILE* out, std::string label) : m_out(out), m_label(std::move(label)) {}
    // Redraws when something shown changed.
    void Show(const ExportProgress& progress, double elapsedSeconds);
    // Ends the line with `text`.
    void Finish(const std::string& text, double elapsedSeconds);

private:
    std::FILE* m_out;
    std::string m_label;
    std::string m_last;
};

std::string FormatSeconds(double seconds);

}  // namespace cvx
