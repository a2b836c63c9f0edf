/*
 * Turns SFML window events into the toolkit's own mouse and key records, and picks a video mode
 * for a wanted size. The two translate functions switch on the event type and fill a record
 * through the small helpers; an event of another kind gives an empty optional, so a caller can try
 * one and then the other. No state is kept between calls.
 */
#include "gui3/core/EventTranslation.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace gui3 {

namespace {

// Relies on both enums numbering the named buttons alike, from 0 to 4; any other value, negative
// ones included, becomes Other.
MouseEvent::Button buttonOf(sf::Mouse::Button button) {
    const auto index = static_cast<int>(button);
    constexpr int lastNamed = MouseEvent::XButton2;
    return index >= 0 && index <= lastNamed ? static_cast<MouseEvent::Button>(index) : MouseEvent::Other;
}

MouseEvent mouseEvent(MouseEvent::Type type, sf::Vector2f position) {
    MouseEvent result;
    result.type = type;
    result.position = position;
    result.button = MouseEvent::Left;  // the shared member is 0
    return result;
}

MouseEvent buttonEvent(MouseEvent::Type type, const sf::Event::MouseButtonEvent& button) {
    MouseEvent result = mouseEvent(type, {static_cast<float>(button.x), static_cast<float>(button.y)});
    result.button = buttonOf(button.button);
    return result;
}

// A wheel that is neither vertical nor horizontal still yields an event, but its type has no bit
// for a callback mask to match.
MouseEvent wheelEvent(const sf::Event::MouseWheelScrollEvent& wheel) {
    MouseEvent::Type type = static_cast<MouseEvent::Type>(0);  // reaches no callback
    if (wheel.wheel == sf::Mouse::VerticalWheel) {
        type = MouseEvent::WheelVertical;
    } else if (wheel.wheel == sf::Mouse::HorizontalWheel) {
        type = MouseEvent::WheelHorizontal;
    }
    MouseEvent result = mouseEvent(type, {static_cast<float>(wheel.x), static_cast<float>(wheel.y)});
    // Must follow mouseEvent, which writes the button into the same storage.
    result.wheelDelta = wheel.delta;
    return result;
}

KeyEvent keyEvent(KeyEvent::Type type, Key key, std::uint32_t character) {
    KeyEvent result;
    result.type = type;
    result.key = key;
    result.character = character;
    return result;
}

}  // namespace

std::optional<MouseEvent> translateMouseEvent(const sf::Event& event, sf::Vector2i pointer) {
    const sf::Vector2f pointerPosition(static_cast<float>(pointer.x), static_cast<float>(pointer.y));
    switch (event.type) {
        case sf::Event::MouseWheelScrolled:
            return wheelEvent(event.mouseWheelScroll);
        case sf::Event::MouseButtonPressed:
            return buttonEvent(MouseEvent::Press, event.mouseButton);
        case sf::Event::MouseButtonReleased:
            return buttonEvent(MouseEvent::Release, event.mouseButton);
        case sf::Event::MouseMoved:
            return mouseEvent(MouseEvent::Move,
                              {static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y)});
        case sf::Event::MouseEntered:
            return mouseEvent(MouseEvent::Enter, pointerPosition);
        case sf::Event::MouseLeft:
            return mouseEvent(MouseEvent::Leave, pointerPosition);
        default:
            return std::nullopt;
    }
}

std::optional<KeyEvent> translateKeyEvent(const sf::Event& event) {
    switch (event.type) {
        case sf::Event::TextEntered:
            // Text carries a character and no key; presses and releases carry a key and character
            // 0.
            return keyEvent(KeyEvent::Text, Key::NONE, event.text.unicode);
        case sf::Event::KeyPressed:
            return keyEvent(KeyEvent::Press, Key::fromSFML(event.key.code), 0);
        case sf::Event::KeyReleased:
            return keyEvent(KeyEvent::Release, Key::fromSFML(event.key.code), 0);
        default:
            return std::nullopt;
    }
}

sf::VideoMode chooseVideoMode(const std::vector<sf::VideoMode>& modes, const sf::VideoMode& desktop,
                              sf::Vector2u size) {
    sf::VideoMode candidate = desktop;
    std::int64_t bestScore = std::numeric_limits<int>::max();
    for (const sf::VideoMode& mode : modes) {
        // For 800 x 600, a 1024 x 768 mode at 32 bits scores 224 + 168 - 32 = 360, while an exact
        // match scores -32 at 32 bits and -16 at 16, so the deeper one wins. The 64-bit operands
        // keep the unsigned sizes from wrapping when a mode is smaller than wanted.
        const std::int64_t score = std::llabs(std::int64_t{mode.width} - size.x) +
                                   std::llabs(std::int64_t{mode.height} - size.y) - mode.bitsPerPixel;
        // The strict comparison keeps the earlier mode on a tie.
        if (score < bestScore) {
            bestScore = score;
            candidate = mode;
        }
    }
    return candidate;
}

}  // namespace gui3
