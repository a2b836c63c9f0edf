#pragma once

#include "platform/desktop/WindowPlacement.h"
#include "platform/desktop/XDisplay.h"

namespace platform {

// The window manager's maximised state (_NET_WM_STATE), read from the window's property
// and changed by a request to the root window. Without a display, or without a window
// manager that honours the request, windows never count as maximised.
class X11WindowPlacement : public WindowPlacement {
public:
    X11WindowPlacement();

    bool isMaximized(NativeWindow window) override;
    void setMaximized(NativeWindow window, bool maximized) override;

private:
    DisplayConnection display;
};

}  // namespace platform
