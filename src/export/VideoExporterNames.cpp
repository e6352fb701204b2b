// The gallery name of a movie or GIF, taken from the project's title.
#include <locale.h>
#include <wctype.h>

#include "export/VideoExporter.h"
#include "platform/core/Utf8.h"

namespace cvx {

namespace {

// Letters and digits in the Unicode sense, through the C library's UTF-8
// tables; without them, ASCII letters and digits and every other
// non-ASCII character count.
bool IsLetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (!utf8) return true;
    return iswalnum_l(static_cast<wint_t>(c), utf8) != 0;
}

bool OnlySpaces(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::string VideoExporter::GenerateFilename(const Project& p) {
    std::string name;
    if (p.title()) {
        const std::string_view title = *p.title();
        for (size_t i = 0; i < title.size();) {
            char32_t c = 0;
            const size_t n = Utf8::Decode(title, i, c);
            if (n == 0) {
                ++i;  // a broken byte is no character
                continue;
            }
            if (c == U' ' || IsLetterOrDigit(c)) {
                if (name.size() + n > MAX_NAME_BYTES) break;
                name.append(title.substr(i, n));
            }
            i += n;
        }
    }
    if (OnlySpaces(name)) return std::string(DEFAULT_GALLERY_EXPORT_NAME) + "-" + p.id();
    return name;
}

}  // namespace cvx
