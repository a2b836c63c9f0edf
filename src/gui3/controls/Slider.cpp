/*
 * Keeps a value inside its bounds and turns mouse input into changes of it. Presses and drags set
 * the value at once, while wheel steps move a target that the ticks ease toward when smooth
 * scrolling is on. Changes to the value meet in applyValue, which lays out the handle and then
 * reports ValueChanged; Scrolled is fired separately, for movement by mouse or tick.
 */
#include "gui3/controls/Slider.h"

#include <cmath>
#include <memory>

#include "cfg/Config.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/FloatSetting.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;
constexpr float settledDistance = 1e-5f;

}  // namespace

Slider::Slider(TimeSource& timeSource) : mouseMonitor(*this, -50), tickClock(timeSource) {
    auto owned = std::make_unique<pieces::Button>();
    handle = owned.get();
    appendPiece(std::move(owned));
    handle->clearResizeFunction();
    addMouseCallback([this](MouseEvent event) { handleMouseEvent(event); }, everyEvent, 0);
    addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    addTickCallback([this] { onTick(); }, 0);
    updateHandle();
}

Slider::~Slider() { eventCallbacks.clear(); }

Slider::Direction Slider::getCurrentDirection() const {
    if (direction != Automatic) return direction;
    // A square slider counts as vertical, since only a greater width makes it horizontal.
    return getSize().x > getSize().y ? Horizontal : Vertical;
}

float Slider::clampValue(float x) const {
    // NaN fails every comparison, so it is tested for by name and becomes the maximum.
    if (x >= maximumValue || std::isnan(x)) return maximumValue;
    return x > minimumValue ? x : minimumValue;
}

void Slider::applyValue(float x) {
    // An unchanged value ends here, without layout or event. Otherwise the handle is moved first,
    // so that listeners find it in place.
    if (x == value) return;
    value = x;
    updateHandle();
    fireEvent(ValueChanged);
}

void Slider::setValue(float x) {
    applyValue(clampValue(x));
    targetValue = value;
}

void Slider::setValuePreserveMomentum(float x) { applyValue(clampValue(x)); }

void Slider::setBounds(float minimum, float maximum) {
    if (minimum == minimumValue && maximum == maximumValue) return;
    minimumValue = minimum;
    maximumValue = maximum;
    // The handle's place depends on the bounds, and setValue does not lay it out when the value
    // itself stays the same.
    updateHandle();
    setValue(value);
}

void Slider::setDirection(Direction newDirection) {
    if (newDirection == direction) return;
    direction = newDirection;
    updateHandle();
}

float Slider::getHandleSize() const {
    static const FloatKey key("gui.widgets.slider.handle.size");
    return readFloat(config(), key);
}

void Slider::updateHandle() {
    const float s = getHandleSize();
    // With value 2.5 in 0 to 10, a track of 110 and a handle of 10, r is 0.25 and the handle
    // starts at 25.
    float r = (value - minimumValue) / (maximumValue - minimumValue);
    // Equal bounds leave no range to place the handle in: it stands at the start.
    if (!std::isfinite(r)) r = 0;
    const sf::Vector2f size = getSize();
    if (getCurrentDirection() == Horizontal) {
        handle->setRect((size.x - s) * r, 0, s, size.y);
    } else {
        handle->setRect(0, (size.y - s) * r, size.x, s);
    }
}

void Slider::scrollToMousePosition(sf::Vector2f point) {
    const float s = getHandleSize();
    const bool horizontal = getCurrentDirection() == Horizontal;
    const float t = horizontal ? point.x : point.y;
    const float d = horizontal ? getSize().x : getSize().y;
    // Half the handle is taken off to centre it on the mouse. A press at 60 on a track of 110 with
    // a handle of 10 gives u = 55, so bounds 0 to 10 yield 5.5.
    const float u = t - s * 0.5f;
    // A handle as long as the track leaves nowhere to move it.
    if (d - s != 0) setValue(minimumValue + (u / (d - s)) * (maximumValue - minimumValue));
    fireEvent(Scrolled);
}

void Slider::scrollRelative(float wheelDelta) {
    static const FloatKey speedKey("gui.widgets.slider.scrolling.speed");
    const float step = static_cast<float>(-wheelDelta * readFloat(config(), speedKey)) * scrollSpeed;
    if (smoothScrolling) {
        // Steps add up in the target unclamped; onTick stops at the bound and fires Scrolled.
        targetValue += step;
        return;
    }
    setValue(value + step);
    fireEvent(Scrolled);
}

CallbackManager<MouseEvent>::Handle Slider::linkWithWidget(Widget& other, int order) {
    return other.addMouseCallback([this](MouseEvent event) { handleRemoteMouseEvent(event); },
                                  MouseEvent::WheelHorizontal | MouseEvent::WheelVertical, order);
}

CallbackManager<Slider::Event>::Handle Slider::addEventCallback(std::function<void(Event)> callback, int mask,
                                                                int order) {
    return eventCallbacks.addCallback(std::move(callback), mask, order);
}

void Slider::fireEvent(Event event) { eventCallbacks.fireCallback(event, event); }

void Slider::handleStateEvent(StateEvent event) {
    if (event.type == StateEvent::Resized || event.type == StateEvent::ConfigChanged) updateHandle();
}

void Slider::handleMouseEvent(MouseEvent event) {
    switch (event.type) {
        case MouseEvent::Press:
            if (event.button == MouseEvent::Left) scrollToMousePosition(event.position);
            break;
        case MouseEvent::Move:
            if (mouseMonitor.isMouseDown(MouseEvent::Left)) scrollToMousePosition(event.position);
            break;
        case MouseEvent::WheelHorizontal:
        case MouseEvent::WheelVertical:
            scrollRelative(event.wheelDelta);
            break;
        default:
            break;
    }
}

void Slider::handleRemoteMouseEvent(MouseEvent event) {
    const Direction current = getCurrentDirection();
    // Unlike wheel events on the slider itself, those of a linked widget count only along the
    // slider's own axis.
    if ((event.type == MouseEvent::WheelHorizontal && current == Horizontal) ||
        (event.type == MouseEvent::WheelVertical && current == Vertical)) {
        scrollRelative(event.wheelDelta);
    }
}

void Slider::onTick() {
    static const FloatKey animationKey("gui.widgets.slider.scrolling.animationSpeed");
    // Restarted on idle ticks too, so that easing begins with the time of one tick and not with
    // the whole pause before it.
    const float dt = tickClock.restart().asSeconds();
    if (std::abs(targetValue - value) > settledDistance) {
        const double speed = config().getCachedValue(animationKey);
        // k is the share of the gap that remains. With dt * speed = 1 it is 0.5, so from 0 toward
        // 10 the value goes to 5 and then to 7.5.
        const auto k = static_cast<float>(std::pow(0.5, static_cast<double>(dt) * speed));
        const float next = (1 - k) * targetValue + k * value;
        if (clampValue(next) == next) {
            setValuePreserveMomentum(next);
        } else {
            // Past a bound, setValue clamps and pulls the target back to it; otherwise each tick
            // would push against the bound again.
            setValue(next);
        }
        fireEvent(Scrolled);
    } else if (targetValue != value) {
        setValue(targetValue);
        fireEvent(Scrolled);
    }
}

void Slider::onRepaint(Canvas& canvas) {
    using primitives::Box;
    const int flags =
        isFocused() ? Box::Background | Box::Dark | Box::Pressed | Box::Focused : Box::Background | Box::Dark;
    canvas.getRenderer().addPrimitive(canvas, Box(getBaseRect(), flags, Box::Rectangle));
    handle->paint(canvas);
}

}  // namespace gui3
