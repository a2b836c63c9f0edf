/*
 * Turns a widget's stream of mouse events into state that can be asked for at any time.
 */
#include "gui3/core/MouseMonitor.h"

#include "gui3/core/Widget.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;

}  // namespace

// The callback keeps a pointer to this object, so a monitor must stay at its address while
// registered.
MouseMonitor::MouseMonitor(Widget& widget, int order)
    : handle(widget.addMouseCallback([this](MouseEvent event) { handleMouseEvent(event); }, everyEvent,
                                     order)) {}

void MouseMonitor::handleMouseEvent(MouseEvent event) {
    switch (event.type) {
        case MouseEvent::Press:
            // Bit 0 is the pointer-over flag, so button n uses bit n + 1 and several buttons can
            // be held at once.
            flags.set(buttonFlag(event.button));
            break;
        case MouseEvent::Release:
            flags.reset(buttonFlag(event.button));
            break;
        case MouseEvent::Move:
            // Only moves update the position; a press or an enter leaves the last one in place.
            position = event.position;
            break;
        case MouseEvent::Enter:
            flags.set(overFlag);
            break;
        case MouseEvent::Leave:
            flags.reset(overFlag);
            break;
        default:
            break;
    }
}

}  // namespace gui3
