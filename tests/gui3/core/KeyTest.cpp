/*
 * Checks how Key converts between integer codes, names and SFML values, how it orders and
 * classifies keys, and how large the event records are. Most tests build a Key with fromInt32 and
 * compare the name, the code or the modifier answers that come back. Codes -1 to 100 have names,
 * while the tested codes outside that range end up with the empty name.
 */
#include <gtest/gtest.h>

#include "gui3/core/Events.h"
#include "gui3/core/Key.h"

namespace {

using gui3::Key;

TEST(KeyTest, NamesAndCodes) {
    struct Case {
        int code;
        const char* name;
    };
    for (const Case& c : {Case{-2, ""}, Case{101, ""}, Case{-1, "Unknown"}, Case{0, "A"}, Case{26, "0"},
                          Case{36, "Escape"}, Case{48, "SemiColon"}, Case{61, "PageUp"}, Case{80, "Numpad5"},
                          Case{99, "F15"}, Case{100, "Pause"}}) {
        EXPECT_EQ(Key::toString(Key::fromInt32(c.code)), c.name) << c.code;
    }
    EXPECT_EQ(Key::toString(Key()), "");
    // The smallest int is written as an expression because 2147483648 does not fit in an int, so
    // negating that literal would give a wider type.
    EXPECT_EQ(Key::toString(Key::fromInt32(-2147483647 - 1)), "");
}

TEST(KeyTest, FromStringIgnoresCaseAndRoundTrips) {
    EXPECT_EQ(Key::toInt32(Key::fromString("numpad5")), 80);
    EXPECT_EQ(Key::toInt32(Key::fromString("f15")), 99);
    EXPECT_EQ(Key::toInt32(Key::fromString("eScApE")), 36);
    EXPECT_EQ(Key::toInt32(Key::fromString("UNKNOWN")), -1);
    EXPECT_EQ(Key::fromString(""), Key::NONE);
    EXPECT_EQ(Key::fromString("Hyper"), Key::NONE);
    // Holds only while every name is distinct when case is ignored: 80 becomes "Numpad5" and must
    // come back as 80.
    for (int code = -1; code <= 100; ++code) {
        EXPECT_EQ(Key::toInt32(Key::fromString(Key::toString(Key::fromInt32(code)))), code);
    }
}

TEST(KeyTest, ComparisonsModifiersAndConversions) {
    EXPECT_EQ(Key(), Key::fromInt32(-2));
    EXPECT_EQ(Key(), Key::NONE);
    EXPECT_TRUE(Key::fromInt32(3) < Key::fromInt32(4));
    EXPECT_TRUE(Key::fromInt32(-2) < Key::fromInt32(-1));
    EXPECT_NE(Key::fromInt32(3), Key::fromInt32(4));
    struct Case {
        int code;
        bool control, shift, alt, meta;
    };
    // Each modifier answers to two codes four apart, such as 37 and 41 for control. Code 0 is the
    // row where all four queries must say no.
    for (const Case& c : {Case{37, true, false, false, false}, Case{41, true, false, false, false},
                          Case{38, false, true, false, false}, Case{42, false, true, false, false},
                          Case{39, false, false, true, false}, Case{43, false, false, true, false},
                          Case{40, false, false, false, true}, Case{44, false, false, false, true},
                          Case{0, false, false, false, false}}) {
        const Key key = Key::fromInt32(c.code);
        EXPECT_EQ(key.isControl(), c.control) << c.code;
        EXPECT_EQ(key.isShift(), c.shift) << c.code;
        EXPECT_EQ(key.isAlt(), c.alt) << c.code;
        EXPECT_EQ(key.isMeta(), c.meta) << c.code;
    }
    EXPECT_EQ(Key::toSFML(Key::fromSFML(sf::Keyboard::Pause)), sf::Keyboard::Pause);
    EXPECT_EQ(Key::toInt32(Key::fromSFML(sf::Keyboard::Unknown)), -1);
}

TEST(EventsTest, RecordLayouts) {
    // A changed record size stops the build here instead of failing when the test runs.
    static_assert(sizeof(gui3::MouseEvent) == 16);
    static_assert(sizeof(gui3::KeyEvent) == 12);
    static_assert(sizeof(gui3::StateEvent) == 4);
    static_assert(sizeof(gui3::TouchEvent) == 32);
    gui3::KeyEvent text{gui3::KeyEvent::Text, Key::NONE, 97};
    EXPECT_EQ(Key::toInt32(text.key), -2);
    gui3::MouseEvent wheel;
    wheel.type = gui3::MouseEvent::WheelVertical;
    wheel.wheelDelta = -1.5f;
    EXPECT_EQ(wheel.wheelDelta, -1.5f);
}

}  // namespace
