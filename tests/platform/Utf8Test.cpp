/*
 * Checks UTF-8 decoding, encoding and stepping on byte strings written as escapes. Decode returns
 * the length of the sequence it read, or 0 for one it refuses, and accepted sequences go back
 * through Append and must give the same bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Utf8.h"

namespace cvx {
namespace {

TEST(Utf8Test, DecodingRefusesMalformedSequences) {
    // Overlong forms are refused although their bits add up: C0 AF would give 2F, the plain slash,
    // which has to be written as one byte.
    struct Case {
        const char* name;
        std::string bytes;
        size_t length;
        char32_t codePoint;
    } cases[] = {
        {"ascii", "A", 1, U'A'},
        {"two bytes", "\xC3\xA9", 2, U'\u00E9'},
        {"four bytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        {"highest", "\xF4\x8F\xBF\xBF", 4, U'\U0010FFFF'},
        {"overlong slash", "\xC0\xAF", 0, 0},
        {"overlong three", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past the last code point", "\xF4\x90\x80\x80", 0, 0},
        {"cut off", "\xE2\x82", 0, 0},
        {"lone continuation", "\x80", 0, 0},
        {"bad continuation", "\xC3(", 0, 0},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(Utf8::Decode(c.bytes, 0, cp), c.length) << c.name;
        if (c.length) {
            EXPECT_EQ(cp, c.codePoint) << c.name;
            std::string again;
            Utf8::Append(again, cp);
            EXPECT_EQ(again, c.bytes) << c.name;
        }
    }
}

TEST(Utf8Test, BoundariesNeverFallInsideACodePoint) {
    const std::string s = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z: offsets 0 1 3 7, 8 bytes
    EXPECT_EQ(Utf8::Next(s, 1), 3u);
    EXPECT_EQ(Utf8::Next(s, 3), 7u);
    EXPECT_EQ(Utf8::Prev(s, 7), 3u);
    EXPECT_EQ(Utf8::Prev(s, 0), 0u);
    EXPECT_EQ(Utf8::Next(s, 7), 8u);
    EXPECT_EQ(Utf8::Next(s, 8), 8u);
    // Offset 5 lies inside the four bytes at 3 to 6, so Floor steps back to 3.
    EXPECT_EQ(Utf8::Floor(s, 5), 3u);
    EXPECT_EQ(Utf8::CountCodePoints(s), 4u);
    EXPECT_EQ(Utf8::OffsetOf(s, 2), 3u);
    // Ten is past the four code points, so the result stops at the size of the string.
    EXPECT_EQ(Utf8::OffsetOf(s, 10), 8u);
}

}  // namespace
}  // namespace cvx
