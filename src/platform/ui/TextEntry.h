#pragma once
// The rules of one-line text entry: which characters a field of a content
// type takes, and inserting typed text under them. Text is UTF-8 and
// counted in code points; invalid bytes are dropped, never split or kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cvx {

enum class InputContentType : int32_t {
    Standard = 0,
    IntegerNumber = 1,  // digits, a minus sign in front
    DecimalNumber = 2,  // digits, one point, a minus sign in front
    Password = 3,       // any text, shown as asterisks
};

namespace TextEntry {

// Whether `codePoint` may go into `text` at byte offset `pos`. Line breaks
// and other control characters never go into a one-line field.
bool Accepts(InputContentType type, std::string_view text, size_t pos, char32_t codePoint);

// Inserts `input` into `text` at `caret` (a byte offset on a code point
// boundary) one code point at a time, skipping invalid bytes and what
// `type` refuses, and stopping once `text` holds `limit` code points (0:
// no limit). Moves `caret` past what went in; true when anything did.
bool Insert(InputContentType type, size_t limit, std::string& text, size_t& caret, std::string_view input);

// `input` as a field of this type and limit holds it.
std::string Filter(InputContentType type, size_t limit, std::string_view input);

}  // namespace TextEntry
}  // namespace cvx
