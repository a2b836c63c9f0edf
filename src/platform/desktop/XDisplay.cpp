#include "platform/desktop/XDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform {

void DisplayCloser::operator()(_XDisplay* display) const { XCloseDisplay(display); }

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

}  // namespace platform
