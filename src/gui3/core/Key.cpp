/*
 * Translates between key codes and names. One table in code order serves both ways: toString()
 * indexes it directly, while fromString() searches a lower-cased map built from it on first use.
 * Conversions to and from SFML and plain integers pass the code through without a range check, so
 * a Key may hold a code that has no name.
 */
#include "gui3/core/Key.h"

#include <map>
#include <vector>

#include "foundation/Utilities.h"

namespace gui3 {

namespace {

// The code of the table's first entry: index = code + 1, so A with code 0 sits at index 1. Adding
// or removing a name in the middle would shift each later key.
constexpr int firstNamedCode = -1;

// One name per code from -1 to 100, in code order.
const std::vector<std::string> keyNames = {
    "Unknown",  "A",         "B",        "C",       "D",         "E",        "F",         "G",
    "H",        "I",         "J",        "K",       "L",         "M",        "N",         "O",
    "P",        "Q",         "R",        "S",       "T",         "U",        "V",         "W",
    "X",        "Y",         "Z",        "0",       "1",         "2",        "3",         "4",
    "5",        "6",         "7",        "8",       "9",         "Escape",   "LControl",  "LShift",
    "LAlt",     "LSystem",   "RControl", "RShift",  "RAlt",      "RSystem",  "Menu",      "LBracket",
    "RBracket", "SemiColon", "Comma",    "Period",  "Quote",     "Slash",    "Backslash", "Tilde",
    "Equal",    "Dash",      "Space",    "Enter",   "Backspace", "Tab",      "PageUp",    "PageDown",
    "End",      "Home",      "Insert",   "Delete",  "Add",       "Subtract", "Multiply",  "Divide",
    "Left",     "Right",     "Up",       "Down",    "Numpad0",   "Numpad1",  "Numpad2",   "Numpad3",
    "Numpad4",  "Numpad5",   "Numpad6",  "Numpad7", "Numpad8",   "Numpad9",  "F1",        "F2",
    "F3",       "F4",        "F5",       "F6",      "F7",        "F8",       "F9",        "F10",
    "F11",      "F12",       "F13",      "F14",     "F15",       "Pause",
};

// Created on the first call and shared by the filling and the searching code.
std::map<std::string, int>& keyNameLookup() {
    static std::map<std::string, int> lookup;
    return lookup;
}

}  // namespace

// Default construction leaves the code at -2, which differs from Unknown at -1.
const Key Key::NONE;

void initKeyNameLookupMapIfNeeded() {
    std::map<std::string, int>& lookup = keyNameLookup();
    // A filled map is never empty, so this doubles as the flag for work already done.
    if (!lookup.empty()) {
        return;
    }
    for (std::size_t i = 0; i < keyNames.size(); ++i) {
        // The position gives the code: "Escape" is at index 37, so "escape" maps to 37 - 1 = 36.
        lookup[toLowercase(keyNames[i])] = static_cast<int>(i) + firstNamedCode;
    }
}

bool Key::isControl() const { return code == sf::Keyboard::LControl || code == sf::Keyboard::RControl; }
bool Key::isShift() const { return code == sf::Keyboard::LShift || code == sf::Keyboard::RShift; }
bool Key::isAlt() const { return code == sf::Keyboard::LAlt || code == sf::Keyboard::RAlt; }
bool Key::isMeta() const { return code == sf::Keyboard::LSystem || code == sf::Keyboard::RSystem; }

Key Key::fromSFML(sf::Keyboard::Key key) { return Key(static_cast<std::int32_t>(key)); }
sf::Keyboard::Key Key::toSFML(Key key) { return static_cast<sf::Keyboard::Key>(key.code); }
Key Key::fromInt32(int code) { return Key(code); }
int Key::toInt32(Key key) { return key.code; }

const std::string& Key::toString(Key key) {
    // Static, so the returned reference stays valid after the call, as one into the name table
    // does.
    static const std::string empty;
    // Computed in 64 bits because subtracting -1 from the largest 32-bit code would overflow. NONE
    // gives -2 + 1 = -1 and is caught by the test below.
    const std::int64_t index = std::int64_t{key.code} - firstNamedCode;
    if (index < 0 || index >= static_cast<std::int64_t>(keyNames.size())) {
        return empty;
    }
    return keyNames[static_cast<std::size_t>(index)];
}

Key Key::fromString(std::string name) {
    initKeyNameLookupMapIfNeeded();
    // The argument is lower-cased like the stored names, so "ESCAPE" and "escape" both find code
    // 36.
    const auto found = keyNameLookup().find(toLowercase(std::move(name)));
    // The name "unknown" is in the table and gives code -1; NONE is returned only for names that
    // are not.
    return found == keyNameLookup().end() ? NONE : Key(found->second);
}

}  // namespace gui3
