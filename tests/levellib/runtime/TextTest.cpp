/*
 * Pins down the text helpers, line printing, assertion errors and the millisecond clock through
 * exact code units and bytes. The text cases work on values alone, while the print case routes
 * output through a capture object that must exist before the first print. The error cases inspect
 * the caught exception, since its text is part of what is checked.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/MilliClock.h"
#include "levellib/runtime/Print.h"
#include "levellib/support/PrintCapture.h"

namespace ossar {
namespace {

TEST(Text, WideningTakesBytesAsSigned) {
    // Each byte is sign-extended to 16 bits: 0x80 is -128 and becomes 0xFF80, while 0x7F stays as
    // it is.
    EXPECT_EQ(widen("A\x7f\x80\xe9\xff"), (String{u'A', 0x7F, 0xFF80, 0xFFE9, 0xFFFF}));
    EXPECT_EQ(narrowLowBytes(widen("caf\xe9")), "caf\xe9");
    EXPECT_EQ(narrowLowBytes(u"\u0141x"), "\x41x");
}

TEST(Text, Utf8CodeUnitByCodeUnit) {
    EXPECT_EQ(toUtf8(u"a"), "a");
    EXPECT_EQ(toUtf8(String{0x7FF}), "\xdf\xbf");
    EXPECT_EQ(toUtf8(String{0xFFE9}), "\xef\xbf\xa9");
    EXPECT_EQ(toUtf8(String{0xD800}), "\xed\xa0\x80") << "a lone surrogate is encoded by itself";
}

TEST(Text, CaseTablesTouchOnlyAsciiLetters) {
    EXPECT_EQ(toLower(u"AbZ@[\u00C9"), u"abz@[\u00C9");
    EXPECT_EQ(toUpper(u"true`{\u00E9"), u"TRUE`{\u00E9");
    EXPECT_EQ(fromInt(-2147483648LL), u"-2147483648");
}

TEST(Text, LoweredTextAgreesWithToLowerAtEveryLength) {
    // Short text is lowered on the stack and long text on the heap: both read the same.
    for (size_t length : {size_t{0}, size_t{1}, size_t{39}, size_t{40}, size_t{41}, size_t{200}}) {
        String text;
        // Cycles through an upper-case letter, a lower-case letter and a non-ASCII letter that
        // must stay unchanged, so each longer text mixes all three cases.
        for (size_t i = 0; i < length; ++i) text.push_back(i % 3 == 0 ? u'Q' : i % 3 == 1 ? u'r' : u'\u00C9');
        EXPECT_EQ(LoweredText(text).view(), toLower(text)) << length;
        EXPECT_TRUE(equalsLowered(text, toLower(text))) << length;
    }
    EXPECT_FALSE(equalsLowered(u"TRUE", u"tru"));
    EXPECT_FALSE(equalsLowered(u"TRUF", u"true"));
}

TEST(Print, WritesOneFlushedUtf8Line) {
    test::PrintCapture capture;
    PrintMessage("caf\xe9");
    PrintMessage(String(u"x"));
    PrintMessage(std::string("y"));
    // The byte 0xE9 is widened to U+FFE9 first, which is why it is printed as three UTF-8 bytes.
    EXPECT_EQ(capture.text(), "caf\xef\xbf\xa9\nx\ny\n");
}

TEST(GameAssert, RaisesWithTheMessage) {
    EXPECT_NO_THROW(GameAssert(true, u"never"));
    try {
        GameAssert(false);
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.text(), u"Assertion failed!");
        EXPECT_STREQ(e.what(), "Assertion failed!");
    }
    try {
        GameAssert(false, u"weights");
        FAIL();
    } catch (const GameError& e) {
        EXPECT_EQ(e.text(), u"Assertion failed! weights");
    }
}

TEST(MilliClock, ManualClockWraps) {
    ManualMilliClock clock;
    clock.set(INT32_MAX);
    clock.advance(1);
    EXPECT_EQ(clock.milliseconds(), INT32_MIN);
    SteadyMilliClock steady;
    int32_t a = steady.milliseconds();
    int32_t b = steady.milliseconds();
    // Subtracting as unsigned keeps the difference right even if the clock wraps from INT32_MAX to
    // INT32_MIN between the two readings.
    EXPECT_GE(static_cast<int32_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a)), 0);
}

}  // namespace
}  // namespace ossar
