#include "platform/desktop/ClipboardBackend.h"

#include <X11/Xlib.h>

#include <SFML/Window/Clipboard.hpp>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace platform {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// An X server resets when its last client leaves and refuses connections for a moment;
// a few short retries ride that out.
DisplayConnection openDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) return DisplayConnection(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return nullptr;
}

}  // namespace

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
