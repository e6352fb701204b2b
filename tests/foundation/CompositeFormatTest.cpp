/*
 * Checks two text helpers with fixed examples: one fills numbered placeholders from a list of
 * strings, the other turns a single value into text. Malformed formats must yield no result at
 * all, which the table keeps distinct from an empty string.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "foundation/CompositeFormat.h"
#include "foundation/ToText.h"

namespace cvx {
namespace {

TEST(FormatComposite, FillsItemsAndUnescapesBraces) {
    const std::array<std::string, 2> values = {"ab", "7"};
    struct Case {
        const char* format;
        std::optional<std::string> expected;
    };
    // A width pads but never cuts: 4 puts the spaces before `ab`, -4 after it, and 1 changes
    // nothing. The part after a colon is accepted without effect, so `{1:0.000}` gives plain `7`.
    // A space may follow the index but not precede it.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"{0}-{1}-{0}", "ab-7-ab"},
        {"{{0}} is {0}", "{0} is ab"},
        {"a}}b{{", "a}b{"},
        {"[{0,4}]", "[  ab]"},
        {"[{0,-4}]", "[ab  ]"},
        {"[{0,1}]", "[ab]"},
        {"{1:0.000}s", "7s"},
        {"{0 }", "ab"},
        // Malformed.
        {"{2}", std::nullopt},
        {"{", std::nullopt},
        {"}", std::nullopt},
        {"x {0", std::nullopt},
        {"{x}", std::nullopt},
        {"{ 0}", std::nullopt},
        {"{-1}", std::nullopt},
        {"{}", std::nullopt},
        {"{0,}", std::nullopt},
        {"{0:a{b}", std::nullopt},
        {"{99999999999999999999}", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatComposite(c.format, values), c.expected) << c.format;
}

struct Tagged {
    int n;
};
// Lives in the same namespace as Tagged, so argument-dependent lookup can find it from inside
// ToText.
std::ostream& operator<<(std::ostream& os, const Tagged& t) { return os << "tag#" << t.n; }
enum class Kind : int32_t { A = 3 };

TEST(ToText, WritesValuesTheWayLogLinesShowThem) {
    const char* nullText = nullptr;
    EXPECT_EQ(ToText("text"), "text");
    EXPECT_EQ(ToText(std::string("s")), "s");
    EXPECT_EQ(ToText(std::string_view("v")), "v");
    EXPECT_EQ(ToText(nullText), "");
    EXPECT_EQ(ToText('c'), "c");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(-42), "-42");
    EXPECT_EQ(ToText(uint64_t{18446744073709551615ull}), "18446744073709551615");
    // An 8-bit integer prints as a number, unlike the char above.
    EXPECT_EQ(ToText(uint8_t{200}), "200");
    // The float keeps its short form; widened to double it would show extra digits.
    EXPECT_EQ(ToText(0.1f), "0.1");
    EXPECT_EQ(ToText(1.5), "1.5");
    EXPECT_EQ(ToText(1e21), "1e+21");
    EXPECT_EQ(ToText(Tagged{5}), "tag#5");
    EXPECT_EQ(ToText(Kind::A), "3");
}

}  // namespace
}  // namespace cvx
