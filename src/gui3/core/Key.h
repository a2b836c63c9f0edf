#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>
#include <string>

namespace gui3 {

// A key code: SFML's key codes (-1 Unknown, 0 A to 100 Pause) plus -2 for no key.
class Key {
public:
    static const Key NONE;

    Key() = default;

    bool isControl() const;
    bool isShift() const;
    bool isAlt() const;
    bool isMeta() const;

    friend bool operator==(Key a, Key b) { return a.code == b.code; }
    friend bool operator!=(Key a, Key b) { return a.code != b.code; }
    friend bool operator<(Key a, Key b) { return a.code < b.code; }

    static Key fromSFML(sf::Keyboard::Key key);
    static sf::Keyboard::Key toSFML(Key key);
    static Key fromInt32(int code);
    static int toInt32(Key key);

    // The key's name; empty for codes outside -1..100.
    static const std::string& toString(Key key);
    // The key whose name equals the argument, ignoring case; NONE when there is none.
    static Key fromString(std::string name);

private:
    explicit Key(std::int32_t code) : code(code) {}

    std::int32_t code = -2;
};

// Fills the lower-cased name lookup on first use.
void initKeyNameLookupMapIfNeeded();

}  // namespace gui3
