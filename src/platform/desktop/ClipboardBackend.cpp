#include "platform/desktop/ClipboardBackend.h"

#include <SFML/Window/Clipboard.hpp>

#include "platform/desktop/XDisplay.h"

namespace platform {

std::string DesktopClipboard::getText() {
    const std::basic_string<sf::Uint8> bytes = sf::Clipboard::getString().toUtf8();
    return std::string(bytes.begin(), bytes.end());
}

void DesktopClipboard::setText(const std::string& text) {
    sf::Clipboard::setString(sf::String::fromUtf8(text.begin(), text.end()));
}

bool displayAvailable() { return openDisplay() != nullptr; }

ClipboardBackend& systemClipboard() {
    // Held until exit: closing it could reset the server just as the window layer opens
    // its own connection, and the window layer ends the process when that fails.
    static const DisplayConnection serverHeld = openDisplay();
    static DesktopClipboard desktop;
    static MemoryClipboard memory;
    static ClipboardBackend& chosen = serverHeld ? static_cast<ClipboardBackend&>(desktop) : memory;
    return chosen;
}

}  // namespace platform
