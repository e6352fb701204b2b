/*
 * Fills composite format strings in a single pass from left to right. Literal text and doubled
 * braces are copied, and each item is parsed into an index and an optional width before its value
 * is added. The first malformed item gives up the whole result, so no partly filled text gets out.
 */
#include "foundation/CompositeFormat.h"

#include <cstdlib>

namespace cvx {
namespace {

constexpr size_t kMaxNumber = 1000000;  // indices and widths beyond are malformed

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number at `i`; none when there is none or it is too large.
std::optional<size_t> ReadNumber(std::string_view s, size_t& i) {
    if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
    size_t n = 0;
    while (i < s.size() && IsDigit(s[i])) {
        n = n * 10 + static_cast<size_t>(s[i] - '0');
        // Checked after each digit, so `n` stays small enough that a long run of digits can't
        // overflow it.
        if (n > kMaxNumber) return std::nullopt;
        ++i;
    }
    return n;
}

void SkipBlanks(std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

}  // namespace

std::optional<std::string> FormatComposite(std::string_view format, std::span<const std::string> values) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // `j` scans ahead through the item while `i` stays on its opening brace.
        size_t j = i + 1;
        // The index must follow the brace directly: "{0 }" is accepted, "{ 0}" is not.
        const auto index = ReadNumber(format, j);
        if (!index || *index >= values.size()) return std::nullopt;
        SkipBlanks(format, j);
        long width = 0;
        if (j < format.size() && format[j] == ',') {
            ++j;
            SkipBlanks(format, j);
            const bool left = j < format.size() && format[j] == '-';
            if (left) ++j;
            const auto w = ReadNumber(format, j);
            if (!w) return std::nullopt;
            width = left ? -static_cast<long>(*w) : static_cast<long>(*w);
            SkipBlanks(format, j);
        }
        // Skips the format part; an opening brace inside it ends the scan and fails the check
        // below.
        if (j < format.size() && format[j] == ':') {
            while (j < format.size() && format[j] != '}' && format[j] != '{') ++j;
        }
        if (j >= format.size() || format[j] != '}') return std::nullopt;

        const std::string& value = values[*index];
        const size_t pad = static_cast<size_t>(std::labs(width));
        // The width is a minimum and longer values aren't cut. For "abc", width 5 puts two blanks
        // before it and -5 puts two after it.
        const size_t fill = pad > value.size() ? pad - value.size() : 0;
        if (width > 0) out.append(fill, ' ');
        out += value;
        if (width < 0) out.append(fill, ' ');
        // Lands on the closing brace, which the loop's own increment then steps over.
        i = j;
    }
    return out;
}

}  // namespace cvx
