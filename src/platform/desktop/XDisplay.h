#pragma once

#include <memory>

// Xlib's display record; its header is kept out of this one because of the macros it defines.
struct _XDisplay;

namespace platform {

struct DisplayCloser {
    void operator()(_XDisplay* display) const;
};
using DisplayConnection = std::unique_ptr<_XDisplay, DisplayCloser>;

// A connection to the display named by $DISPLAY, or null when there is none.
DisplayConnection openDisplay();

}  // namespace platform
