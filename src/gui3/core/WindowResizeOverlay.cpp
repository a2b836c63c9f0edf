/*
 * Turns mouse drags on a window's border into new positions and sizes. A press records the edge
 * and the window's starting rectangle, and each later move computes the result afresh from that
 * start, so rounding and clamping do not add up. The window does the proportion and limit work
 * through its content size. Its title bar and position checks are held back during the drag and
 * caught up on release.
 */
#include <algorithm>

#include "gui3/core/ResourceManager.h"
#include "gui3/core/UtilitiesSf.h"
#include "gui3/core/Window.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;

// Gives -1 for the low edge, 1 for the high edge and 0 between. The low edge is tested first, so
// it wins where the margins of a very small window meet.
int edgeMode(float value, float extent, float margin) {
    if (value <= margin) return -1;
    return value >= extent - margin ? 1 : 0;
}

}  // namespace

Window::ResizeOverlay::ResizeOverlay(Window* window) : window(window) {
    addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    addMouseCallback([this](MouseEvent event) { handleMouseEvent(event); }, everyEvent, 0);
}

// Only the ring along the border counts as hit, so the mouse reaches whatever lies inside it.
bool Window::ResizeOverlay::testMouseOver(sf::Vector2f point) const {
    if (window->isMaximized()) return false;
    const float margin = getResizeMargin();
    const sf::FloatRect outer = getBaseRect();
    const sf::FloatRect inner(margin, margin, outer.width - 2 * margin, outer.height - 2 * margin);
    return outer.contains(point) && !inner.contains(point);
}

sf::Vector2f Window::ResizeOverlay::getScaleFactor() const {
    return {static_cast<float>(resizeMode.x), static_cast<float>(resizeMode.y)};
}

// Only the left and top edges move the window's origin, so they give -1 and the others 0.
sf::Vector2f Window::ResizeOverlay::getShiftFactor() const {
    return {static_cast<float>(std::min(resizeMode.x, 0)), static_cast<float>(std::min(resizeMode.y, 0))};
}

float Window::ResizeOverlay::getResizeMargin() const { return window->getResizeMargin(); }

void Window::ResizeOverlay::updateResizeMode(sf::Vector2f point) {
    const float margin = getResizeMargin();
    resizeMode = {edgeMode(point.x, getSize().x, margin), edgeMode(point.y, getSize().y, margin)};
    if (resizeMode != sf::Vector2i(0, 0)) setMouseCursorOverride(cursorImage);
}

void Window::ResizeOverlay::handleStateEvent(StateEvent event) {
    if (event.type == StateEvent::ApplicationChanged)
        cursorImage = resources().acquireImage("gfx/cursor-resize.png");
}

void Window::ResizeOverlay::handleMouseEvent(MouseEvent event) {
    const bool buttonEvent = event.type == MouseEvent::Press || event.type == MouseEvent::Release;
    const bool left = buttonEvent && event.button == MouseEvent::Left;
    switch (event.type) {
        case MouseEvent::Leave:
            // The pointer may leave the border during a drag, which must keep the edge it started
            // with.
            if (!resizing) resizeMode = {0, 0};
            break;
        case MouseEvent::Press:
            if (!left) break;
            updateResizeMode(event.position);
            pressPosition = event.position;
            startPosition = window->getPosition();
            startSize = window->getSize();
            resizing = true;
            break;
        case MouseEvent::Release:
            if (!left) break;
            // Cleared first, because both calls below return at once while a resize is running.
            resizing = false;
            window->updateTitleBarPlacement();
            window->restrictWindowPosition();
            break;
        case MouseEvent::Move:
            if (!resizing) {
                updateResizeMode(event.position);
            } else if (!applying) {
                dragTo(event.position);
            }
            break;
        default:
            break;
    }
}

void Window::ResizeOverlay::dragTo(sf::Vector2f point) {
    // The pointer is measured relative to the window, which itself moves when the left or top edge
    // is dragged. If the window has moved 10 left and the pointer went with it, the point looks
    // unchanged; subtracting the shift of 10 restores the true travel of -10.
    const sf::Vector2f windowShift =
        transformVector(window->getInverseTransform(), startPosition - window->getPosition());
    const sf::Vector2f travel = point - pressPosition - windowShift;
    const sf::Vector2f scale = getScaleFactor();
    const sf::Vector2f rawFrame(startSize.x + travel.x * scale.x, startSize.y + travel.y * scale.y);
    const ProportionMode mode = resizeMode.x == 0   ? WidthFollowsHeight
                                : resizeMode.y != 0 ? Projected
                                                    : HeightFollowsWidth;
    sf::Vector2f content = window->convertFrameSizeToContentSize(rawFrame);
    if (window->isProportional()) content = window->applyProportionsToContentSize(content, mode);
    // Limits come after proportions, as the height limits already follow the ratio.
    content = window->applySizeRestrictionsToContentSize(content);
    const sf::Vector2f frame = window->convertContentSizeToFrameSize(content);
    const sf::Vector2f shift = getShiftFactor();
    // Uses the restricted size, not the pointer's travel, so the opposite edge stays put once a
    // limit is reached. Growing 10 wider by the left edge moves the origin 10 left.
    const sf::Vector2f growth((frame.x - startSize.x) * shift.x, (frame.y - startSize.y) * shift.y);
    const sf::Vector2f position = startPosition + transformVector(window->getTransform(), growth);
    applying = true;
    window->setPosition(position);
    window->setSize(frame);
    applying = false;
}

}  // namespace gui3
