// How a container hands input, focus, state events and ticks to its children.
#include <algorithm>

#include "gui3/core/Container.h"

namespace gui3 {

template <typename Deliver>
void Container::forEachChild(Deliver deliver) {
    // The token is a local, so it can still be read after a delivery has destroyed the container.
    const std::weak_ptr<void> alive = getLivenessToken();
    LockableVector<WidgetData>::LockingIterator walk(widgets);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        Widget* child = walk[i].widget;
        // The serial is looked up only when the walk reads a copy, whose entries may have left the
        // live list since. The child pointer is merely copied before this test and not
        // dereferenced until the entry has passed.
        if (walk.readsCopy() && !isLiveEntry(walk[i].serial)) continue;
        deliver(*child);
        if (alive.expired()) {
            // The walked list is a member of the container that has just gone, so the walk must
            // let go of it, and the loop must end before isLiveEntry reads that list again.
            walk.abandon();
            return;
        }
    }
}

bool Container::isLiveEntry(std::uint64_t serial) const {
    const auto& live = widgets.live();
    return std::any_of(live.begin(), live.end(),
                       [serial](const WidgetData& entry) { return entry.serial == serial; });
}

// The vector is indexed by button value and grows only as far as needed, so a button past its end
// reads as having no capture.
Widget* Container::getMouseDownWidget(MouseEvent::Button button) const {
    return button < mouseDownWidgets.size() ? mouseDownWidgets[button] : nullptr;
}

// A widget that is not a child is ignored and leaves the earlier capture in place. Capturing with
// Middle (2) in an empty vector makes three slots, the first two null.
void Container::setMouseDownWidget(MouseEvent::Button button, Widget* widget) {
    if (widget != nullptr) {
        if (!isWidgetContained(*widget)) return;
        if (mouseDownWidgets.size() <= button) mouseDownWidgets.resize(button + 1, nullptr);
        mouseDownWidgets[button] = widget;
        return;
    }
    if (button < mouseDownWidgets.size()) mouseDownWidgets[button] = nullptr;
    trimCaptures();
}

// Afterwards the vector is empty exactly when no button holds a capture. With Left and Middle
// held, clearing Middle shrinks it from three slots to one.
void Container::trimCaptures() {
    while (!mouseDownWidgets.empty() && mouseDownWidgets.back() == nullptr) {
        mouseDownWidgets.pop_back();
    }
}

// Walks the list backwards, because later entries lie in front, and stops at the first visible
// child that accepts the point. The position is in this container's coordinates and is converted
// for each child before the test.
Widget* Container::hitTest(sf::Vector2f position) const {
    const auto& live = widgets.live();
    for (auto entry = live.rbegin(); entry != live.rend(); ++entry) {
        const Widget& child = *entry->widget;
        if (child.isVisible() && child.testMouseOver(child.getInverseTransform().transformPoint(position))) {
            return entry->widget;
        }
    }
    return nullptr;
}

void Container::deliverMouse(Widget& child, MouseEvent::Type type, const MouseEvent& source) {
    MouseEvent event;
    event.type = type;
    event.position = child.getInverseTransform().transformPoint(source.position);
    // Button and wheel delta share storage, so this zeroes both; only the types that carry one of
    // them overwrite it below.
    event.button = MouseEvent::Left;
    if (type == MouseEvent::Press || type == MouseEvent::Release || type == MouseEvent::Click) {
        event.button = source.button;
    } else if (type == MouseEvent::WheelHorizontal || type == MouseEvent::WheelVertical) {
        event.wheelDelta = source.wheelDelta;
    }
    child.fireMouseEvent(event);
}

void Container::handleMouseEvent(MouseEvent event) {
    if (event.type == MouseEvent::Leave) {
        // The pointer is cleared before delivery, so a callback already sees no hovered child, and
        // no member is touched after it. Captures survive a Leave, which lets a drag continue
        // outside.
        if (Widget* over = std::exchange(mouseOverWidget, nullptr))
            deliverMouse(*over, MouseEvent::Leave, event);
        return;
    }
    switch (event.type) {
        case MouseEvent::Press:
            routePress(event, hitTest(event.position));
            break;
        case MouseEvent::Release:
            routeRelease(event, hitTest(event.position));
            break;
        case MouseEvent::Move:
            routeMove(event.position);
            break;
        case MouseEvent::WheelHorizontal:
        case MouseEvent::WheelVertical:
            if (Widget* hit = hitTest(event.position)) deliverMouse(*hit, event.type, event);
            break;
        // Enter and Click stop here: children get their Enter from routeMove and their Click from
        // routeRelease.
        default:
            break;
    }
}

// The capture is recorded before anything is delivered, and it decides who gets the matching
// release. A press that hits no child captures nothing.
void Container::routePress(const MouseEvent& event, Widget* hit) {
    if (hit == nullptr) return;
    setMouseDownWidget(event.button, hit);
    const std::weak_ptr<void> alive = getLivenessToken();
    if (event.button == MouseEvent::Left) {
        hit->sendToFront();
        hit->acquireFocus();
        // Raising and focusing can run callbacks that remove the child or destroy the container.
        // The token is tested first because isWidgetContained reads members.
        if (alive.expired() || !isWidgetContained(*hit)) return;
    }
    deliverMouse(*hit, MouseEvent::Press, event);
}

// The release goes to the child that took the press, wherever the pointer is now; a Click follows
// only if that child is also under the pointer. Press on A and release over B gives A a Release,
// no Click, and B nothing.
void Container::routeRelease(const MouseEvent& event, Widget* hit) {
    Widget* captured = getMouseDownWidget(event.button);
    if (captured == nullptr) return;
    const std::weak_ptr<void> alive = getLivenessToken();
    deliverMouse(*captured, MouseEvent::Release, event);
    if (alive.expired()) return;
    if (captured == hit && isWidgetContained(*captured)) {
        deliverMouse(*captured, MouseEvent::Click, event);
        if (alive.expired()) return;
    }
    // A callback may have set another capture for this button, which must not be wiped.
    if (getMouseDownWidget(event.button) == captured) setMouseDownWidget(event.button, nullptr);
}

void Container::routeMove(sf::Vector2f position) {
    MouseEvent move;
    move.type = MouseEvent::Move;
    move.position = position;
    const std::weak_ptr<void> alive = getLivenessToken();
    // Every delivery may change the children; a pointer is used only while it is a child.
    const auto stillChild = [&](Widget* widget) {
        return !alive.expired() && widget != nullptr && isWidgetContained(*widget);
    };
    Widget* hit = hitTest(position);
    if (hit != mouseOverWidget) {
        // The hovered child is switched before the old one hears Leave, so callbacks see the new
        // state. The new child then gets Move before Enter.
        if (Widget* old = std::exchange(mouseOverWidget, hit)) deliverMouse(*old, MouseEvent::Leave, move);
        if (stillChild(hit)) deliverMouse(*hit, MouseEvent::Move, move);
        if (stillChild(hit)) deliverMouse(*hit, MouseEvent::Enter, move);
    } else if (hit != nullptr) {
        deliverMouse(*hit, MouseEvent::Move, move);
    }
    if (alive.expired()) return;
    // Iterates over a copy, since callbacks may change the captures. The child under the pointer
    // is skipped below because it already had its Move.
    const std::vector<Widget*> captures = mouseDownWidgets;
    for (Widget* captured : captures) {
        if (captured != hit && stillChild(captured)) deliverMouse(*captured, MouseEvent::Move, move);
    }
}

// Replays the last known pointer position, so hovering follows children that change under a
// resting pointer: hiding the hovered child sends it Leave. Nothing happens while the pointer is
// outside and no button is held.
void Container::routeMoveIfPointerInvolved() {
    if (mouseMonitor.isMouseOver() || mouseMonitor.isMouseDownAnyButton())
        routeMove(mouseMonitor.getMousePosition());
}

void Container::updateMouseover() { routeMoveIfPointerInvolved(); }

void Container::handleKeyEvent(KeyEvent event) {
    if (focusedWidget != nullptr) focusedWidget->fireKeyboardEvent(event);
}

void Container::handleTouchEvent(TouchEvent event) {
    if (focusedWidget == nullptr) return;
    // The event was passed by value, so converting its position to the child's coordinates does
    // not affect the caller.
    event.position = focusedWidget->getInverseTransform().transformPoint(event.position);
    focusedWidget->fireTouchEvent(event);
}

void Container::setFocusedWidget(Widget* widget) {
    if (widget == focusedWidget) return;
    if (widget != nullptr && !isWidgetContained(*widget)) return;
    Widget* old = std::exchange(focusedWidget, widget);
    // While the container itself lacks focus, the choice is only stored; handleStateEvent passes
    // FocusGained on to that child later.
    if (!isFocused()) return;
    const std::weak_ptr<void> alive = getLivenessToken();
    if (old != nullptr) old->fireStateEvent(StateEvent::FocusLost);
    // The FocusLost callback may have moved the focus again, in which case this widget must not be
    // told it gained it.
    if (!alive.expired() && widget != nullptr && focusedWidget == widget)
        widget->fireStateEvent(StateEvent::FocusGained);
}

void Container::handleStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::Resized:
            invalidateContainerBounds();
            break;
        case StateEvent::FocusGained:
        case StateEvent::FocusLost:
            if (focusedWidget != nullptr) focusedWidget->fireStateEvent(event);
            break;
        case StateEvent::RendererChanged:
            forEachChild([event](Widget& child) {
                // A child with its own renderer is unaffected by a change of the inherited one.
                if (child.getRendererOverride() == nullptr) child.fireStateEvent(event);
            });
            break;
        case StateEvent::ApplicationChanged:
        case StateEvent::ResourcesChanged:
        case StateEvent::ConfigChanged:
        case StateEvent::WindowClosed:
            forEachChild([event](Widget& child) { child.fireStateEvent(event); });
            break;
        default:
            break;
    }
}

// Only changes that can alter which child lies under the pointer lead to a new hit test.
void Container::handleWidgetStateEvent(Widget&, StateEvent event) {
    switch (event.type) {
        case StateEvent::Moved:
        case StateEvent::Resized:
        case StateEvent::CustomTransformChanged:
        case StateEvent::VisibilityChanged:
            updateMouseover();
            break;
        default:
            break;
    }
}

void Container::handleTickEvent() {
    forEachChild([](Widget& child) { child.fireTick(); });
}

void Container::invalidateContainerBounds() {
    forEachChild([](Widget& child) { child.fireStateEvent(StateEvent::ParentBoundsChanged); });
}

}  // namespace gui3
