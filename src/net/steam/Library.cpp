/*
 * Keeps shortcuts in a vector whose positions are the indices callers use; an index out of range
 * changes nothing on update or removal and reads as a default Shortcut.
 */
#include "net/steam/Library.h"

namespace qor::steam {

std::uint32_t Library::addShortcut(Shortcut shortcut) {
    shortcuts.push_back(std::move(shortcut));
    return static_cast<std::uint32_t>(shortcuts.size() - 1);
}

void Library::updateShortcut(std::uint32_t index, Shortcut shortcut) {
    if (shortcutExists(index)) shortcuts[index] = std::move(shortcut);
}

void Library::removeShortcut(std::uint32_t index) {
    // Later shortcuts move down by one: after removing index 1 of three, the former index 2 is
    // found at 1.
    if (shortcutExists(index)) shortcuts.erase(shortcuts.begin() + index);
}

Library::Shortcut Library::getShortcut(std::uint32_t index) const {
    return shortcutExists(index) ? shortcuts[index] : Shortcut{};
}

std::uint32_t Library::lookUpShortcutByName(const std::string& name) const {
    // The first of several equal names wins.
    for (std::uint32_t i = 0; i < shortcuts.size(); ++i)
        if (shortcuts[i].name == name) return i;
    return NotFound;
}

}  // namespace qor::steam
