/*
 * Feeds hand-built SFML events to the translation functions and compares the resulting toolkit
 * events field by field, with no window open. Two helpers fill wheel and button events with fixed
 * coordinates that differ from the pointer position passed alongside, so a position check shows
 * which of the two sources was used. An event outside a translator's domain must give an empty
 * result. The last test covers the choice of a video mode from a list, including the empty list
 * and ties.
 */
#include <gtest/gtest.h>

#include "gui3/core/EventTranslation.h"

namespace {

using gui3::KeyEvent;
using gui3::MouseEvent;

sf::Event wheel(sf::Mouse::Wheel which, float delta) {
    sf::Event event;
    event.type = sf::Event::MouseWheelScrolled;
    event.mouseWheelScroll = {which, delta, 7, 9};
    return event;
}

// The index is a plain int so that the case table can also pass 5, which lies past SFML's last
// named button, XButton2 = 4.
sf::Event button(sf::Event::EventType type, int index) {
    sf::Event event;
    event.type = type;
    event.mouseButton = {static_cast<sf::Mouse::Button>(index), 3, 4};
    return event;
}

TEST(EventTranslationTest, MouseEvents) {
    const sf::Vector2i pointer(11, 12);
    const auto vertical = gui3::translateMouseEvent(wheel(sf::Mouse::VerticalWheel, -1.5f), pointer);
    ASSERT_TRUE(vertical);
    // The literal pins the bit itself: callbacks are registered with masks of these type values,
    // so a changed number would alter what a mask selects.
    EXPECT_EQ(vertical->type, 128u);
    EXPECT_EQ(vertical->wheelDelta, -1.5f);
    EXPECT_EQ(vertical->position, sf::Vector2f(7, 9));
    EXPECT_EQ(gui3::translateMouseEvent(wheel(sf::Mouse::HorizontalWheel, 2.f), pointer)->type,
              MouseEvent::WheelHorizontal);

    struct Case {
        sf::Event::EventType type;
        int index;
        MouseEvent::Type expectedType;
        MouseEvent::Button expectedButton;
    };
    for (const Case& c : {Case{sf::Event::MouseButtonPressed, 4, MouseEvent::Press, MouseEvent::XButton2},
                          Case{sf::Event::MouseButtonPressed, 0, MouseEvent::Press, MouseEvent::Left},
                          Case{sf::Event::MouseButtonReleased, 2, MouseEvent::Release, MouseEvent::Middle},
                          Case{sf::Event::MouseButtonReleased, 5, MouseEvent::Release, MouseEvent::Other}}) {
        const auto event = gui3::translateMouseEvent(button(c.type, c.index), pointer);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->type, c.expectedType);
        EXPECT_EQ(event->button, c.expectedButton) << c.index;
        EXPECT_EQ(event->position, sf::Vector2f(3, 4));
    }

    sf::Event moved;
    moved.type = sf::Event::MouseMoved;
    moved.mouseMove = {5, 6};
    EXPECT_EQ(gui3::translateMouseEvent(moved, pointer)->position, sf::Vector2f(5, 6));
    sf::Event entered;
    entered.type = sf::Event::MouseEntered;
    // MouseEntered carries no coordinates, so the position has to come from the pointer argument,
    // here (11, 12).
    const auto enter = gui3::translateMouseEvent(entered, pointer);
    EXPECT_EQ(enter->type, MouseEvent::Enter);
    EXPECT_EQ(enter->position, sf::Vector2f(11, 12));
    EXPECT_EQ(enter->button, 0u);
    sf::Event older;
    // SFML sends this deprecated event alongside MouseWheelScrolled for the same vertical step;
    // translating both would count one step twice.
    older.type = sf::Event::MouseWheelMoved;
    older.mouseWheel = {1, 2, 3};
    EXPECT_FALSE(gui3::translateMouseEvent(older, pointer));
    EXPECT_FALSE(gui3::translateKeyEvent(older));
}

TEST(EventTranslationTest, KeyEvents) {
    sf::Event text;
    text.type = sf::Event::TextEntered;
    text.text.unicode = 'a';
    const auto typed = gui3::translateKeyEvent(text);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->type, KeyEvent::Text);
    EXPECT_EQ(gui3::Key::toInt32(typed->key), -2);
    EXPECT_EQ(typed->character, 97u);

    sf::Event pressed;
    pressed.type = sf::Event::KeyPressed;
    pressed.key = {sf::Keyboard::Escape, false, true, false, false};
    const auto press = gui3::translateKeyEvent(pressed);
    EXPECT_EQ(press->type, KeyEvent::Press);
    // Escape is also 36 in SFML's key enumeration, so the number comes through unchanged.
    EXPECT_EQ(gui3::Key::toInt32(press->key), 36);
    EXPECT_EQ(press->character, 0u);
    pressed.type = sf::Event::KeyReleased;
    EXPECT_EQ(gui3::translateKeyEvent(pressed)->type, KeyEvent::Release);
    EXPECT_FALSE(gui3::translateMouseEvent(pressed, {}));
}

TEST(EventTranslationTest, ClosestVideoMode) {
    const sf::VideoMode desktop(1280, 1024, 24);
    const std::vector<sf::VideoMode> modes = {{1920, 1080, 32}, {1280, 720, 32}, {1280, 720, 16}};
    const sf::VideoMode chosen = gui3::chooseVideoMode(modes, desktop, {1300, 700});
    // Both 1280 x 720 entries miss the request by 20 in each direction and differ from the
    // desktop's 24 bits by 8; the one listed first is expected.
    EXPECT_EQ(chosen, sf::VideoMode(1280, 720, 32));
    EXPECT_EQ(gui3::chooseVideoMode({}, desktop, {1300, 700}), desktop);
    // Equal scores keep the earlier mode.
    EXPECT_EQ(gui3::chooseVideoMode({{800, 600, 32}, {800, 600, 32}, {810, 590, 32}}, desktop, {805, 595}),
              sf::VideoMode(800, 600, 32));
}

}  // namespace
