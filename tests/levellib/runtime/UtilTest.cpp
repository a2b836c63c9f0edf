/*
 * Checks the direction, distance, view and flag helpers against worked values, then the logger's
 * time and date texts. Most cases are pure calls with literal arguments, several of them driven by
 * tables whose rows give input and expected result. The logger's last case differs: it depends on
 * static state and on captured output, so what ran earlier in the process matters to it.
 */
#include <gtest/gtest.h>

#include "levellib/runtime/Logger.h"
#include "levellib/runtime/Util.h"
#include "levellib/support/PrintCapture.h"

namespace ossar {
namespace {

TEST(Directions, UnitStepsNamesAndOpposites) {
    struct Row {
        int32_t dir, dx, dy, opposite;
        const char16_t* name;
    };
    // Directions 0 to 3 and 4 to 7 form two rings, and the opposite lies two steps further in the
    // same ring: 3 gives 1 and 5 gives 7. Positive dy points down.
    const Row table[] = {
        {0, 1, 0, 2, u"DIR_RIGHT"},    {1, 0, 1, 3, u"DIR_DOWN"},      {2, -1, 0, 0, u"DIR_LEFT"},
        {3, 0, -1, 1, u"DIR_UP"},      {4, 1, 1, 6, u"DIR_DOWNRIGHT"}, {5, -1, 1, 7, u"DIR_DOWNLEFT"},
        {6, -1, -1, 4, u"DIR_UPLEFT"}, {7, 1, -1, 5, u"DIR_UPRIGHT"},  {-1, 0, 0, -1, u"DIR_NONE"},
    };
    for (const auto& row : table) {
        auto p = DirectionToPoint(row.dir);
        EXPECT_EQ(p->x, row.dx) << row.dir;
        EXPECT_EQ(p->y, row.dy) << row.dir;
        EXPECT_EQ(OppositeDirection(row.dir), row.opposite) << row.dir;
        EXPECT_EQ(DirectionToString(row.dir), row.name);
        if (row.dir >= 0) {
            // The unequal factors show that the signs of the delta decide and not its size: (5,
            // -3) still gives the diagonal 7.
            EXPECT_EQ(DirectionFromDelta(row.dx * 5, row.dy * 3), row.dir);
        }
    }
    EXPECT_EQ(DirectionFromDelta(0, 0), -1);
    EXPECT_EQ(DirectionFromDelta(5, -3), 7);
    auto none = DirectionToPoint(8);
    EXPECT_EQ(none->x, 0);
    EXPECT_EQ(none->y, 0);
    EXPECT_EQ(OppositeDirection(8), -1);
    EXPECT_EQ(DirectionToString(9), u"Unrecognized direction 9");
    EXPECT_NE(DirectionToPoint(0), DirectionToPoint(0)) << "a new point each time";
}

TEST(Distances, IntegerAndFloat) {
    EXPECT_EQ(GetDistanceSquared(1, 2, 4, 6), 25);
    EXPECT_EQ(GetDistance(1, 2, 4, 6), 5.0f);
    // The steps are 5 across and 4 down, 9 in total.
    EXPECT_EQ(GetManhattanDistance(1, 2, -4, 6), 9);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-1, 0, 3), 0);
    EXPECT_EQ(Clamp(2.5f, 0.0f, 3.0f), 2.5f);
    EXPECT_EQ(Min(2, -2), -2);
    Point p(3, 4);
    EXPECT_EQ(GetDistanceSquaredTo(0, 0, p), 25.0f);
}

TEST(View, TileWithinA480By270View) {
    const std::tuple<int32_t, int32_t, bool> table[] = {
        {11, 0, true}, {12, 0, false}, {-11, 0, true}, {-12, 0, false},
        {0, -6, true}, {0, -7, false}, {0, 6, true},
    };
    for (auto [x, y, inside] : table)
        EXPECT_EQ(IsTileWithinView(x, y, 0.0f, 0.0f, 480, 270), inside) << x << "," << y;
    // Column 12 is already outside with the view at 0, so column 13 is inside here because the
    // view has moved by 48.
    EXPECT_TRUE(IsTileWithinView(13, 0, 48.0f, 0.0f, 480, 270));
}

TEST(View, SegmentAgainstTiles) {
    // The expected values treat tile (1, 0) as the square from x 1 to 2 and y 0 to 1, with (1, 0)
    // as its corner and not its centre.
    EXPECT_TRUE(SegmentIntersectsTile(0.5f, 0.5f, 2.5f, 0.5f, 1, 0));
    EXPECT_FALSE(SegmentIntersectsTile(0.5f, 0.5f, 2.5f, 0.5f, 1, 1));
    EXPECT_TRUE(SegmentIntersectsTile(0.0f, 0.0f, 1.0f, 1.0f, 1, 1)) << "touching a corner counts";
    EXPECT_TRUE(SegmentIntersectsTile(1.5f, -3.0f, 1.5f, 3.0f, 1, 0)) << "vertical segment";
    EXPECT_FALSE(SegmentIntersectsTile(3.5f, -3.0f, 3.5f, 3.0f, 1, 0));
}

TEST(RunFlags, Bits) {
    EXPECT_TRUE(IsRunFlagSet(0x10, 4));
    EXPECT_TRUE(IsRunFlagSet(0x10, 36)) << "bit number taken modulo 32";
    EXPECT_TRUE(IsRunFlagSet(INT32_MIN, 31));
    EXPECT_FALSE(IsRunFlagSet(0x10, 3));
    EXPECT_TRUE(AnyRunFlag0x84(0x80));
    EXPECT_FALSE(AnyRunFlag0x84(0x40));
    EXPECT_TRUE(AnyRunFlag0xD6(0x02));
    // 0x01, 0x08 and 0x20 are exactly the bits of the low byte that 0xD6 leaves clear.
    EXPECT_FALSE(AnyRunFlag0xD6(0x01 | 0x08 | 0x20));
    EXPECT_TRUE(IsRunFlag0x10Set(0x11));
    EXPECT_EQ(GetVersionString(), u"v2.59_DEBUG");
}

}  // namespace
}  // namespace ossar

namespace ossar {
namespace {

TEST(Logger, TimeDateAndMonthTexts) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 124 and 11 mean December 2024.
    t.tm_year = 124;
    t.tm_mon = 11;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(Logger::FormatTime(t, true), u"09h05m03s");
    EXPECT_EQ(Logger::FormatTime(t, false), u"09_05_03");
    EXPECT_EQ(Logger::FormatDate(t, false), u"2024_DEC_05");
    EXPECT_EQ(Logger::FormatDate(t, true), u"2024_12_05");
    t.tm_mon = 0;
    EXPECT_EQ(Logger::FormatDate(t, false), u"2024_JAN_05");
    EXPECT_EQ(Logger::GetMonthName(12, false), u"");
    EXPECT_EQ(Logger::GetMonthName(-1, true), u"");
    EXPECT_EQ(Logger::GetMonthName(3, true), u"|2012|APR|");
}

TEST(Logger, LogPrintsAndRecordsTheStartTime) {
    test::PrintCapture capture;
    // The start time is static, so this holds only while nothing earlier in the process has
    // logged.
    EXPECT_TRUE(Logger::logStartTime().empty());
    Logger::New().Log(u"hello");
    EXPECT_EQ(capture.text(), "hello\n");
    // The clock's value varies, so the length is checked: nine characters fit the 09h05m03s form,
    // while the underscore form has eight.
    EXPECT_EQ(Logger::logStartTime().size(), 9u);
}

}  // namespace
}  // namespace ossar
