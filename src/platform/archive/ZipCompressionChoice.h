#pragma once
// Which entries are worth deflating; used only inside the archive code.
#include <string_view>

namespace cvx::zipdetail {

// True for file names whose format is compressed already, judged by the
// extension (case-insensitive).
bool IsCompressedFormat(std::string_view fileName);

}  // namespace cvx::zipdetail
