/*
 * Gathers a widget's input events into state that can be polled during a tick. Mouse, key and
 * focus callbacks update that state as events arrive, and a late tick callback clears what belongs
 * to one tick only. Held keys and focus last across ticks. Mouse position and buttons come from
 * the separate mouse monitor.
 */
#include "client/input/InputManager.h"

#include "gui3/core/Interface.h"
#include "gui3/core/Widget.h"

namespace qor {

namespace {

constexpr int everyEvent = 0x7fffffff;
constexpr int monitorOrder = -50;
constexpr int recordOrder = -100;
// After the game tick at priority 0.
constexpr int clearingPriority = 100;
constexpr int focusEvents = gui3::StateEvent::FocusGained | gui3::StateEvent::FocusLost;

}  // namespace

InputManager::InputManager(gui3::Widget& widget)
    : widget(widget), mouseMonitor(widget, monitorOrder), log("InputManager") {
    // The callbacks capture this, so the object must stay at its address while they are
    // registered.
    mouseHandle = widget.addMouseCallback([this](gui3::MouseEvent event) { handleMouseEvent(event); },
                                          everyEvent, recordOrder);
    keyboardHandle = widget.addKeyboardCallback([this](gui3::KeyEvent event) { handleKeyEvent(event); },
                                                everyEvent, recordOrder);
    tickHandle = widget.addTickCallback([this] { endTick(); }, clearingPriority);
    stateHandle =
        widget.addStateCallback([this](gui3::StateEvent event) { handleStateEvent(event); }, focusEvents, 0);
    // The widget may already have the focus, in which case no FocusGained event announces it.
    keyFocus = widget.isFocused();
}

InputManager::~InputManager() = default;

bool InputManager::hasMouseFocus() const { return mouseMonitor.isMouseOver(); }

sf::Vector2f InputManager::getMousePosition() const { return mouseMonitor.getMousePosition(); }

bool InputManager::isMouseButtonPressed(gui3::MouseEvent::Button button) const {
    return mouseMonitor.isMouseDown(button);
}

sf::Vector2f InputManager::getScrollAmount() const { return {scrollX, scrollY}; }

std::set<gui3::Key> InputManager::getPressedKeys() const {
    // Joins both sets so that a short tap is not lost: a key pressed and released between two
    // ticks is gone from heldKeys but still in framePresses.
    std::set<gui3::Key> keys = heldKeys;
    keys.insert(framePresses.begin(), framePresses.end());
    return keys;
}

void InputManager::handleMouseEvent(gui3::MouseEvent event) {
    if (event.type == gui3::MouseEvent::WheelHorizontal) {
        // Adds up, so two wheel events of 1 within a tick read as 2.
        scrollX += event.wheelDelta;
    } else if (event.type == gui3::MouseEvent::WheelVertical) {
        scrollY += event.wheelDelta;
    }
}

void InputManager::handleKeyEvent(gui3::KeyEvent event) {
    switch (event.type) {
        case gui3::KeyEvent::Press:
            heldKeys.insert(event.key);
            framePresses.insert(event.key);
            break;
        case gui3::KeyEvent::Release:
            // framePresses keeps the key on purpose until endTick().
            heldKeys.erase(event.key);
            break;
        case gui3::KeyEvent::Text:
            textInput.push_back(event.character);
            break;
        default:
            break;
    }
}

// Leaves the held keys alone; endTick() drops them according to the focus of the whole interface,
// not of this widget.
void InputManager::handleStateEvent(gui3::StateEvent event) {
    if (event.type == gui3::StateEvent::FocusGained) {
        keyFocus = true;
        log.trace("Keyboard focus gained");
    } else if (event.type == gui3::StateEvent::FocusLost) {
        keyFocus = false;
        log.trace("Keyboard focus lost");
    }
}

// Whatever reads presses, text or scrolling must run earlier in the tick than this. Held keys
// survive, so a key kept down is still reported on the next tick.
void InputManager::endTick() {
    framePresses.clear();
    textInput.clear();
    // Null means the widget has no interface; the held keys are then kept.
    const gui3::Interface* interface = widget.getParentInterface();
    // Releases that happen while another window has the focus never arrive.
    if (interface != nullptr && !interface->isFocused()) heldKeys.clear();
    scrollX = 0.f;
    scrollY = 0.f;
}

}  // namespace qor
