#pragma once

namespace platform {

// The window system's handle of a top-level window.
using NativeWindow = unsigned long;

// Maximising and restoring top-level windows, as the desktop's window manager does it.
class WindowPlacement {
public:
    virtual ~WindowPlacement() = default;
    virtual bool isMaximized(NativeWindow window) = 0;
    virtual void setMaximized(NativeWindow window, bool maximized) = 0;
};

// The placement service of the desktop this program runs on.
WindowPlacement& systemWindowPlacement();

}  // namespace platform
