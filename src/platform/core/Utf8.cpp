/*
 * Decodes, encodes and steps through UTF-8 by byte offset. Decode and Append refuse values that
 * are not code points, while the stepping and counting functions only ask whether a byte is a
 * continuation byte and validate nothing. OffsetOf reaches its index by repeated calls to Next, so
 * its cost grows with the index.
 */
#include "platform/core/Utf8.h"

namespace cvx::Utf8 {

namespace {
bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

size_t Decode(std::string_view text, size_t pos, char32_t& codePoint) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    size_t length = 0;
    char32_t cp = 0;
    // The smallest value that needs the chosen length. Anything lower is an overlong form: C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // pos is below the size here, so the subtraction cannot wrap.
    if (text.size() - pos < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(b)) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // codePoint is written only after this check, so a failed call leaves the caller's value as it
    // was.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte and the low six bits 0x29
        // into the next.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

size_t Next(std::string_view text, size_t pos) {
    if (pos >= text.size()) return text.size();
    ++pos;
    while (pos < text.size() && IsContinuation(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

size_t Prev(std::string_view text, size_t pos) {
    if (pos > text.size()) pos = text.size();
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && IsContinuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

// Unlike Prev, this stays put when pos is already a boundary.
size_t Floor(std::string_view text, size_t pos) {
    if (pos >= text.size()) return text.size();
    while (pos > 0 && IsContinuation(static_cast<unsigned char>(text[pos]))) --pos;
    return pos;
}

size_t CountCodePoints(std::string_view text) {
    size_t n = 0;
    for (const char c : text) if (!IsContinuation(static_cast<unsigned char>(c))) ++n;
    return n;
}

size_t OffsetOf(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < text.size(); ++i) pos = Next(text, pos);
    return pos;
}

}  // namespace cvx::Utf8
