/*
 * Holds two numbers, the shown value and the target it eases to, and ties them to the handle and
 * the listeners. setValue moves both together, setTargetValue starts an easing that onTick carries
 * out, and a change of bounds runs the value through clampValue again.
 */
#pragma once

#include <SFML/System/Vector2.hpp>
#include <functional>

#include "foundation/CallbackManager.h"
#include "foundation/TimeSource.h"
#include "gui3/core/MouseMonitor.h"
#include "gui3/core/Piece.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A track with a draggable handle showing a value between two bounds. The value can ease
// toward a target frame by frame, step with the mouse wheel, and take the wheel events of
// a linked widget.
class Slider : public Widget {
public:
    // Automatic follows the longer side of the widget at the time of asking.
    enum Direction : int { Automatic = 0, Horizontal = 1, Vertical = 2 };
    // Separate bits, so that a callback mask can combine them.
    enum Event : int { ValueChanged = 1, Scrolled = 2 };

    explicit Slider(TimeSource& timeSource = TimeSource::system());
    ~Slider() override;

    float getValue() const { return value; }
    float getTargetValue() const { return targetValue; }
    float getMinimumValue() const { return minimumValue; }
    float getMaximumValue() const { return maximumValue; }
    Direction getDirection() const { return direction; }
    Direction getCurrentDirection() const;
    float getScrollSpeed() const { return scrollSpeed; }
    bool isSmoothScrollingEnabled() const { return smoothScrolling; }
    float clampValue(float x) const;

    // Also makes the clamped value the target, which ends any easing under way.
    void setValue(float x);
    // Leaves the target alone, so the next tick eases on from the new value.
    void setValuePreserveMomentum(float x);
    // Not clamped here: a tick that would pass a bound stops there and resets the target.
    void setTargetValue(float x) { targetValue = x; }
    void setBounds(float minimum, float maximum);
    void setMinimumValue(float minimum) { setBounds(minimum, maximumValue); }
    void setMaximumValue(float maximum) { setBounds(minimumValue, maximum); }
    void setDirection(Direction newDirection);
    void setScrollSpeed(float speed) { scrollSpeed = speed; }
    void setSmoothScrollingEnabled(bool enabled) { smoothScrolling = enabled; }

    void scrollToMousePosition(sf::Vector2f point);
    void scrollRelative(float wheelDelta);
    CallbackManager<MouseEvent>::Handle linkWithWidget(Widget& other, int order);

    CallbackManager<Event>::Handle addEventCallback(std::function<void(Event)> callback, int mask, int order);
    void fireEvent(Event event);

    void updateHandle();
    void updateConfig() { updateHandle(); }
    void handleStateEvent(StateEvent event);
    void handleMouseEvent(MouseEvent event);
    void handleRemoteMouseEvent(MouseEvent event);
    void onTick();

    const pieces::Button& getHandle() const { return *handle; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    float getHandleSize() const;
    // Stores a changed value, lays the handle out and reports it.
    void applyValue(float x);

    // Owned by the widget's pieces; the constructor sets it before anything lays it out.
    pieces::Button* handle = nullptr;
    MouseMonitor mouseMonitor;
    CallbackManager<Event> eventCallbacks;
    float value = 0.f;
    float targetValue = 0.f;
    float minimumValue = 0.f;
    float maximumValue = 10.f;
    Direction direction = Automatic;
    float scrollSpeed = 1.f;
    bool smoothScrolling = true;
    TimerClock tickClock;
};

}  // namespace gui3
