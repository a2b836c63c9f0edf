/*
 * Pins down the free string helpers and the StringUtils functions, mostly through tables of inputs
 * and expected results. The rows concentrate on the edges: empty text, separators at either end,
 * bytes outside ASCII, embedded NULs, and values where rounding meets a change of unit. Each loop
 * adds its input to the failure message, so a failing row can be found without a debugger.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StringUtils.h"
#include "foundation/Utilities.h"

namespace {

using Strings = std::vector<std::string>;

TEST(StringHelpers, CaseConversion) {
    EXPECT_EQ(toUppercase("abC1\xe4"), "ABC1\xe4") << "only ASCII letters change";
    EXPECT_EQ(toLowercase("ABc1"), "abc1");
    EXPECT_EQ(capitalize("word up"), "Word up");
    EXPECT_EQ(uncapitalize("WORD"), "wORD");
    EXPECT_EQ(capitalize(""), "");
    EXPECT_EQ(uncapitalize(""), "");
}

TEST(StringHelpers, EqualsIgnoreCase) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    // "[" and "{" differ by 0x20, just as "A" and "a" do, so a comparison that merely masks that
    // bit would wrongly match them. The bytes C4 and E4 have the same distance but are not ASCII
    // letters.
    const Case cases[] = {{"Int32", "iNT32", true}, {"", "", true},    {"abc", "abcd", false},
                          {"abc", "abd", false},    {"[", "{", false}, {"\xc4", "\xe4", false}};
    for (const auto& c : cases) EXPECT_EQ(equalsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
}

TEST(StringHelpers, StartsAndEndsWith) {
    struct Case {
        std::string text, affix;
        bool starts, ends;
    };
    // The row with "ab" and "abc" has an affix longer than the text, which must give false and not
    // read out of bounds.
    const Case cases[] = {{"", "", true, true},        {"abc", "", true, true},
                          {"abc", "ab", true, false},  {"abc", "bc", false, true},
                          {"ab", "abc", false, false}, {"abc", "abc", true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(stringStartsWith(c.text, c.affix), c.starts) << c.text << " / " << c.affix;
        EXPECT_EQ(stringEndsWith(c.text, c.affix), c.ends) << c.text << " / " << c.affix;
    }
}

TEST(StringHelpers, JoinString) {
    EXPECT_EQ(joinString({}, ", "), "");
    EXPECT_EQ(joinString({"a"}, ", "), "a");
    // An empty element still gets its separators, hence the two commas in a row.
    EXPECT_EQ(joinString({"a", "", "b"}, ", "), "a, , b");
}

TEST(StringHelpers, SplitString) {
    struct Case {
        std::string text, delimiters;
        Strings keepEmpty, dropEmpty;
    };
    // The delimiters are a set of single characters, not one string: " ," splits at a space or a
    // comma. An empty piece at the front or in the middle is kept on request, but the one after a
    // final delimiter never appears, so "a," gives just "a". Without delimiters the text stays
    // whole.
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}, {"a", "b"}},
        {",a", ",", {"", "a"}, {"a"}},
        {"a,", ",", {"a"}, {"a"}},
        {"", ",", {}, {}},
        {",", ",", {""}, {}},
        {"a b,c", " ,", {"a", "b", "c"}, {"a", "b", "c"}},
        {"a b", "", {"a b"}, {"a b"}},
        {"", "", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitString(c.text, c.delimiters, false), c.keepEmpty) << "'" << c.text << "'";
        EXPECT_EQ(splitString(c.text, c.delimiters, true), c.dropEmpty) << "'" << c.text << "'";
    }
}

// Pads on the left up to the given width; text that is already as long or longer is returned
// uncut.
TEST(StringHelpers, FillStringWithChar) {
    EXPECT_EQ(fillStringWithChar("7", '0', 2), "07");
    EXPECT_EQ(fillStringWithChar("7", ' ', 4), "   7");
    EXPECT_EQ(fillStringWithChar("77", '0', 2), "77");
    EXPECT_EQ(fillStringWithChar("777", '0', 2), "777");
}

TEST(StringHelpers, TimeStringIsWallClockText) {
    // The clock's value changes from run to run, so only the shape of the text can be checked.
    const std::string text = getTimeString();
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.find(':'), std::string::npos);
}

TEST(StringHelpers, ByteSizeString) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // Units step by 1000, and the unit is chosen before rounding: 999999 is still below a million,
    // so it prints as 1000.0 KB and not 1.0 MB. GB is the largest unit, so bigger values just grow
    // in digits.
    const Case cases[] = {{0, "0 B"},
                          {999, "999 B"},
                          {1000, "1.0 KB"},
                          {1536, "1.5 KB"},
                          {12'345, "12.3 KB"},
                          {999'999, "1000.0 KB"},
                          {1'000'000, "1.0 MB"},
                          {999'999'999, "1000.0 MB"},
                          {1'000'000'000, "1.0 GB"},
                          {2'500'000'000'000ULL, "2500.0 GB"},
                          {214'748'364'800'000'000ULL, "214748364.8 GB"},
                          {UINT64_MAX, "18446744073.7 GB"}};
    for (const auto& c : cases) EXPECT_EQ(getByteSizeString(c.bytes), c.text) << c.bytes;
}

TEST(StringHelpers, SfTimeStrings) {
    struct Case {
        sf::Time time;
        const char* precise;
    };
    // Here too the unit is picked before rounding: 59999 ms is under a minute and prints as
    // 60.00s, while a full 60 s switches to 1:00.00. From one hour on the fraction is gone; 3725 s
    // is 3600 + 2 * 60 + 5, or 1:02:05. Negative times stay in microseconds whatever their size.
    const Case precise[] = {
        {sf::microseconds(500), "500us"},      {sf::microseconds(-2'000'000), "-2000000us"},
        {sf::milliseconds(1), "1.00ms"},       {sf::milliseconds(250), "250.00ms"},
        {sf::microseconds(1'006), "1.01ms"},   {sf::seconds(1), "1.00s"},
        {sf::milliseconds(1500), "1.50s"},     {sf::milliseconds(59'999), "60.00s"},
        {sf::milliseconds(65'250), "1:05.25"}, {sf::seconds(60), "1:00.00"},
        {sf::seconds(3600), "1:00:00"},        {sf::seconds(3725), "1:02:05"}};
    for (const auto& c : precise) EXPECT_EQ(getSfTimeString(c.time), c.precise) << c.time.asMicroseconds();

    struct RoughCase {
        float seconds;
        const char* rough;
    };
    // Hours do not wrap into days: 90000 / 3600 gives 25:00:00.
    const RoughCase rough[] = {{59, "0:59"},      {125, "2:05"},     {3599, "59:59"},
                               {3600, "1:00:00"}, {3725, "1:02:05"}, {90'000, "25:00:00"}};
    for (const auto& c : rough) EXPECT_EQ(getRoughSfTimeString(sf::seconds(c.seconds)), c.rough) << c.seconds;
}

TEST(StringHelpers, PointInPoly) {
    const std::vector<sf::Vector2f> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The corner at (2, 1) cuts a notch into the top edge. At x = 2 the inside ends at y = 1, so
    // (2, 2) is outside although it lies within the bounding box, and (2, 0.5) is inside.
    const std::vector<sf::Vector2f> concave{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    struct Case {
        const std::vector<sf::Vector2f>* polygon;
        sf::Vector2f point;
        bool inside;
    };
    const std::vector<sf::Vector2f> empty;
    const Case cases[] = {{&square, {0.5f, 0.5f}, true}, {&square, {1.5f, 0.5f}, false},
                          {&square, {0.5f, -1}, false},  {&concave, {2, 2}, false},
                          {&concave, {2, 0.5f}, true},   {&concave, {0.5f, 3}, true},
                          {&empty, {0, 0}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(pointInPoly(*c.polygon, c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(StringUtils, Replace) {
    EXPECT_EQ(StringUtils::replace("a.b.c", ".", "/"), "a/b/c");
    // Searching the inserted text again would find a new "a" each time and never finish.
    EXPECT_EQ(StringUtils::replace("aaa", "a", "aa"), "aaaaaa") << "inserted text is not searched again";
    EXPECT_EQ(StringUtils::replace("abab", "ab", ""), "");
    EXPECT_EQ(StringUtils::replace("xyz", "q", "r"), "xyz");
}

TEST(StringUtils, EscapeShellString) {
    // A single quote cannot be escaped inside single quotes, so the quoted part is closed, an
    // escaped quote added, and a new part opened.
    EXPECT_EQ(StringUtils::escapeShellString("it's"), "'it'\\''s'");
    EXPECT_EQ(StringUtils::escapeShellString(""), "''");
    // Within single quotes the shell takes the semicolon and $( ) literally, so no further
    // escaping is needed.
    EXPECT_EQ(StringUtils::escapeShellString("a b;$(x)"), "'a b;$(x)'");
    // The explicit length 3 keeps the NUL in the argument; it is dropped from the result, since a
    // C string would end there.
    EXPECT_EQ(StringUtils::escapeShellString(std::string("a\0b", 3)), "'ab'");
}

TEST(StringUtils, TrimWhitespace) {
    EXPECT_EQ(StringUtils::trimWhitespace(" \t\r\n "), "");
    EXPECT_EQ(StringUtils::trimWhitespace(""), "");
    // Only the ends are trimmed; the double space between the words stays.
    EXPECT_EQ(StringUtils::trimWhitespace("\n two  words\t\r\n"), "two  words");
    EXPECT_EQ(StringUtils::trimWhitespace("\vx\v"), "\vx\v") << "vertical tab is not in the set";
}

TEST(StringUtils, FromMaxSizeBuffer) {
    // There is no terminator here, so the size argument alone must stop the read.
    const char noNul[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    EXPECT_EQ(StringUtils::fromMaxSizeBuffer(noNul, 3), "abc");
    EXPECT_EQ(StringUtils::fromMaxSizeBuffer(noNul, 6), "abcdef");
    // With a NUL inside the buffer the text ends there, and the bytes after it are ignored.
    EXPECT_EQ(StringUtils::fromMaxSizeBuffer("ab\0cd", 5), "ab");
    EXPECT_EQ(StringUtils::fromMaxSizeBuffer("", 5), "");
    EXPECT_EQ(StringUtils::fromMaxSizeBuffer(noNul, 0), "");
}

}  // namespace
