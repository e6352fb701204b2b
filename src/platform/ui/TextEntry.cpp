/*
 * Checks typed characters against a content type and inserts those that pass at the caret. Insert
 * asks Accepts about each code point with the text as it then stands, so earlier characters of the
 * same input count. Filter is an Insert into an empty string.
 */
#include "platform/ui/TextEntry.h"

#include "platform/core/Utf8.h"

namespace cvx::TextEntry {

bool Accepts(InputContentType type, std::string_view text, size_t pos, char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
    if (type == InputContentType::Standard || type == InputContentType::Password) return true;
    const bool minusInFront = !text.empty() && text.front() == '-';
    // Nothing goes in front of the minus sign.
    if (pos == 0 && minusInFront) return false;
    if (cp >= '0' && cp <= '9') return true;
    // A minus already in front was turned away above, so this cannot put a second one there.
    if (cp == '-') return pos == 0;
    if (cp == '.' && type == InputContentType::DecimalNumber) return text.find('.') == std::string_view::npos;
    return false;
}

bool Insert(InputContentType type, size_t limit, std::string& text, size_t& caret, std::string_view input) {
    size_t count = Utf8::CountCodePoints(text);
    bool changed = false;
    std::string bytes;
    for (size_t pos = 0; pos < input.size();) {
        char32_t cp = 0;
        const size_t length = Utf8::Decode(input, pos, cp);
        if (length == 0) {
            ++pos;  // an invalid byte
            continue;
        }
        pos += length;
        // Refused characters do not use up the limit: an integer field limited to 3 turns "1a2b34"
        // into "123".
        if (limit > 0 && count >= limit) break;
        if (!Accepts(type, text, caret, cp)) continue;
        bytes.clear();
        Utf8::Append(bytes, cp);
        text.insert(caret, bytes);
        caret += bytes.size();
        ++count;
        changed = true;
    }
    return changed;
}

std::string Filter(InputContentType type, size_t limit, std::string_view input) {
    std::string out;
    size_t caret = 0;
    Insert(type, limit, out, caret, input);
    return out;
}

}  // namespace cvx::TextEntry
