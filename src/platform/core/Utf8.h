#pragma once
// UTF-8 text walked by code points. Decoding is strict: overlong forms,
// surrogates, values past U+10FFFF and cut-off sequences are invalid.
// The boundary functions expect valid text and never land inside a
// code point.
#include <cstddef>
#include <string>
#include <string_view>

namespace cvx::Utf8 {

// The code point starting at `pos` and its length in bytes; 0 when the
// bytes there are not a valid sequence (or `pos` is at the end).
size_t Decode(std::string_view text, size_t pos, char32_t& codePoint);
// Appends the code point's bytes (nothing for an invalid value).
void Append(std::string& out, char32_t codePoint);

// The next and the previous code point boundary (clamped to the text).
size_t Next(std::string_view text, size_t pos);
size_t Prev(std::string_view text, size_t pos);
// The nearest boundary at or before `pos`.
size_t Floor(std::string_view text, size_t pos);
size_t CountCodePoints(std::string_view text);
// The byte offset of the `index`th code point (the end when past it).
size_t OffsetOf(std::string_view text, size_t index);

}  // namespace cvx::Utf8
