#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace platform {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// A connection to the display named by $DISPLAY, or null when there is none.
DisplayConnection openDisplay();

}  // namespace platform
