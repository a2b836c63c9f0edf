/*
 * Searches the direct children of the default root window, over a connection opened for the call,
 * and returns the first whose title matches exactly.
 */
#include <X11/Xlib.h>

#include "WindowFinder.h"
#include "platform/desktop/XDisplay.h"

namespace clienttest {

sf::WindowHandle findTopLevelWindow(const std::string& title) {
    platform::DisplayConnection display = platform::openDisplay();
    if (!display) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children, &count) == 0)
        return 0;
    Window found = 0;
    // XQueryTree lists children from the bottom of the stack upwards, so of two equal titles the
    // lower window wins.
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display.get(), children[i], &name) != 0 && name != nullptr) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace clienttest
