/*
 * Reads and changes the maximised state of top-level windows over an X connection of its own.
 * isMaximized() looks at a property of the window, while setMaximized() only sends a message
 * asking for a change, so a read straight after a request may still give the old state. Without a
 * display, or for window 0, the read gives false and the request is dropped.
 */
#include "platform/desktop/X11WindowPlacement.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <span>

namespace platform {

namespace {

constexpr long removeState = 0;
constexpr long addState = 1;
constexpr long fromApplication = 1;

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

X11WindowPlacement::X11WindowPlacement() : display(openDisplay()) {}

bool X11WindowPlacement::isMaximized(NativeWindow window) {
    if (!display || window == 0) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(display.get(), window, atom(display.get(), "_NET_WM_STATE"), 0, 64,
                                          False, XA_ATOM, &type, &format, &count, &remaining, &raw);
    // Taken over before the checks below, so that the early return frees the buffer too.
    const std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
    if (status != Success || type != XA_ATOM || format != 32 || !data) return false;
    // Format-32 properties arrive as an array of long.
    const std::span<const long> states(reinterpret_cast<const long*>(data.get()), count);
    const auto has = [&](const char* name) {
        const Atom wanted = atom(display.get(), name);
        for (const long state : states) {
            if (static_cast<Atom>(state) == wanted) return true;
        }
        return false;
    };
    // A window stretched in one direction only does not count.
    return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
}

void X11WindowPlacement::setMaximized(NativeWindow window, bool maximized) {
    if (!display || window == 0) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom(display.get(), "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximized ? addState : removeState;
    event.xclient.data.l[1] = static_cast<long>(atom(display.get(), "_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(atom(display.get(), "_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = fromApplication;
    // The message names the window but goes to the root window, where these masks deliver it to
    // the window manager.
    XSendEvent(display.get(), DefaultRootWindow(display.get()), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Xlib buffers requests; without the flush this one could wait until the connection is next
    // used.
    XFlush(display.get());
}

WindowPlacement& systemWindowPlacement() {
    // The connection is tried on the first call only; if that fails, the object stays without a
    // display.
    static X11WindowPlacement placement;
    return placement;
}

}  // namespace platform
