// The speed box's text-to-number conversion: what it accepts and what fails, at the edges.
#include "logic/speed_dialog/conversion.h"
#include "support/show_utf16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zdrhacek {
namespace {

using test::Show;

struct Case {
    std::u16string text;
    std::optional<std::int16_t> value;
};

TEST(textToNumber, AcceptsSignedAsciiDecimalWithSurroundingWhiteSpace) {
    const Case cases[] = {
        {u"0", 0},
        {u"7", 7},
        {u"500", 500},
        {u"+7", 7},
        {u"-7", -7},
        {u"-0", 0},
        {u"0005", 5},
        {u"32767", 32767},
        {u"-32768", -32768},
        {u"+32767", 32767},
        {u" 12", 12},
        {u"12 ", 12},
        {u"   -3  ", -3},
        // A line copied from a terminal or a document: any white space around the number.
        {u"500\n", 500},
        {u"500\r\n", 500},
        {u"\t500", 500},
        {u"\u00A0"
         u"500",
         500},                   // no-break space
        {u"500\u202F", 500},     // narrow no-break space
        {u"\u3000-7\u2003", -7}, // ideographic space, em space
        {u"\v\f12\u2028", 12},
        {u"\u0085"
         u"1\u2029",
         1},
        // Leading zeros do not count towards the range, however many there are.
        {u"0000000000000000000000000000042", 42},
        {u"-00000000000000000000000032768", -32768},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textToNumber(c.text), c.value) << Show(c.text);
}

TEST(textToNumber, EverythingElseFails) {
    const std::u16string rejected[] = {
        u"",
        u" ",
        u"    ",
        u"-",
        u"+",
        u" - ",
        u"--1",
        u"+-1",
        u"- 5",   // nothing between the sign and the digits
        u"1 2",   // nor among the digits
        u"1 000", // so no grouping
        u"32768", // just past either end
        u"-32769",
        u"99999",
        u"100000000000000000000000000", // far past, without overflowing anything
        u"1.5",
        u"1,5",
        u"1e3",
        u"0x10",
        u"&H10",
        u"12a",
        u"a12",
        u"x",
        u"\t\n\r \u00A0", // white space alone
        u"5\t0",          // white space among the digits
        u"5\n0",
        u"-\u00A0"
        u"5", // or between the sign and the digits
        u"1\u00A0"
        u"000", // so no grouping with a no-break space either
        u"1\u202F"
        u"000",
        u"\u200B"
        u"5", // a zero-width space is no white space
        u"\uFEFF"
        u"5", // nor a byte-order mark
        u"\x01"
        u"5", // other control characters fail
        u"5\x1F",
        u"\uFF11\uFF12",           // full-width digits
        u"\u0663",                 // Arabic-Indic three
        u"\u00B2",                 // superscript two
        u"\u017E",                 // a Czech letter
        std::u16string(u"5\0", 2), // an embedded NUL
        u"\xD800",                 // a lone high surrogate
        u"1\xDC00",                // a lone low surrogate after a digit
        u"\xD83D\xDE00",           // a whole surrogate pair (an emoji)
        u"\xFFFF",
    };
    for (const std::u16string& text : rejected)
        EXPECT_EQ(textToNumber(text), std::nullopt) << Show(text);
}

TEST(numberToText, PlainDecimalDigits) {
    EXPECT_EQ(numberToText(500), u"500");
    EXPECT_EQ(numberToText(1), u"1");
    EXPECT_EQ(numberToText(0), u"0");
    EXPECT_EQ(numberToText(5000), u"5000");
    EXPECT_EQ(numberToText(-32768), u"-32768");
    // Whatever it writes reads back as the same number.
    for (int v = -32768; v <= 32767; ++v)
        ASSERT_EQ(textToNumber(numberToText(static_cast<std::int16_t>(v))), v);
}

} // namespace
} // namespace zdrhacek
