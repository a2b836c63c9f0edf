/*
 * Passes clipboard text as UTF-8 to and from SFML, and chooses the desktop or the memory backend
 * by whether an X display can be opened.
 */
#include "platform/ClipboardBackend.h"

#include <X11/Xlib.h>

#include <cstdlib>

#include <SFML/Window/Clipboard.hpp>

namespace platform {

std::string DesktopClipboard::getText() {
    const std::basic_string<sf::Uint8> bytes = sf::Clipboard::getString().toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

void DesktopClipboard::setText(const std::string& text) {
    sf::Clipboard::setString(sf::String::fromUtf8(text.begin(), text.end()));
}

bool displayAvailable() {
    const char* name = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display.
    if (!name || !*name) return false;
    // A busy server may refuse a single connection now and then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
    }
    return false;
}

ClipboardBackend& systemClipboard() {
    static DesktopClipboard desktop;
    static MemoryClipboard memory;
    // Decided on the first call and kept for the life of the process; the cast gives both branches
    // a common type.
    static ClipboardBackend& chosen = displayAvailable() ? static_cast<ClipboardBackend&>(desktop) : memory;
    return chosen;
}

}  // namespace platform
