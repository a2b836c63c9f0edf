/*
 * Works out where a window and its parts lie. The frame is the outer size, the content what is
 * left inside the margins and the title band, and two conversions lead from one to the other.
 * Moves and parent changes come in through handleStateEvent, which may swap the title bar between
 * the top and bottom edge and then keeps the window within reach in its parent. Both steps wait
 * while the resize overlay is dragging. A maximized window skips the position limits and remembers
 * its earlier rectangle for the way back.
 */
#include <SFML/Graphics/Transform.hpp>
#include <algorithm>
#include <cmath>

#include "gui3/core/UtilitiesSf.h"
#include "gui3/core/Window.h"

namespace gui3 {

namespace {

bool isFinite(sf::Vector2f v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// max is applied after min, so it wins when they conflict.
float restrictAxis(float value, float minimum, float maximum) {
    return value >= maximum ? maximum : std::max(value, minimum);
}

}  // namespace

namespace priv {

// The largest rectangle of the given ratio, centered in the area; a zero side gives an empty one.
// A 16:9 ratio in 200x90 is limited by the height, so the result is 160x90 with 20 free on the
// left and right.
sf::FloatRect fitAspectRatio(sf::Vector2f ratio, sf::FloatRect area) {
    if (ratio.x == 0 || ratio.y == 0 || area.width == 0 || area.height == 0) return {};
    const float r = ratio.x / ratio.y;
    const sf::Vector2f size = area.width / area.height > r ? sf::Vector2f(area.height * r, area.height)
                                                           : sf::Vector2f(area.width, area.width / r);
    return {area.left + (area.width - size.x) / 2, area.top + (area.height - size.y) / 2, size.x, size.y};
}

}  // namespace priv

// The bar overlaps the background by getOverlap, so it takes that much less height from the
// content: a 20 high bar with an overlap of 1 costs 19.
float Window::getTitleBand() const { return isBorderless() ? 0.f : getTitleBarHeight() - getOverlap(); }

void Window::setContentSize(sf::Vector2f size) { setSize(convertContentSizeToFrameSize(size)); }

// With a band of 19 and a margin of 4, a 200x100 frame leaves 192x73 for the content. The result
// can be negative for a frame smaller than its borders.
sf::Vector2f Window::convertFrameSizeToContentSize(sf::Vector2f size) const {
    if (isBorderless()) return size;
    const float margin = getMargin();
    return {size.x - 2 * margin, size.y - getTitleBand() - 2 * margin};
}

// Exact inverse of convertFrameSizeToContentSize; a change to one needs the same change in the
// other, or each round trip would alter the window's size.
sf::Vector2f Window::convertContentSizeToFrameSize(sf::Vector2f size) const {
    if (isBorderless()) return size;
    const float margin = getMargin();
    return {size.x + 2 * margin, size.y + getTitleBand() + 2 * margin};
}

// The configured minimum is raised so that two squares of the title bar's height fit side by side
// and the resize margins stay apart. A title of 20 and a resize margin of 5 give at least 40x30.
sf::Vector2f Window::getMinimumSize() const {
    const float resize = getResizeMargin();
    const float title = getTitleBarHeight();
    return {std::max({2 * resize, 2 * title, minimumSize.x}), std::max(2 * resize + title, minimumSize.y)};
}

sf::Vector2f Window::applySizeRestrictionsToContentSize(sf::Vector2f size) const {
    sf::Vector2f minimum = getMinimumSize();
    sf::Vector2f maximum = maximumSize;
    // Both height limits are derived from the width limits, replacing the configured ones, so a
    // size already in proportion stays so when clamped. With ratio 2 and a minimum width of 100,
    // 80x40 becomes 100x50. A ratio of 0 would divide by zero.
    if (proportional && aspectRatio != 0) {
        minimum.y = minimum.x / aspectRatio;
        maximum.y = maximum.x / aspectRatio;
    }
    return {restrictAxis(size.x, minimum.x, maximum.x), restrictAxis(size.y, minimum.y, maximum.y)};
}

void Window::setProportional(bool value) {
    if (value == proportional) return;
    proportional = value;
    if (value) updateProportionalSize();
}

void Window::setAspectRatio(float ratio) {
    if (ratio == aspectRatio) return;
    aspectRatio = ratio;
    updateProportionalSize();
}

sf::Vector2f Window::applyProportionsToContentSize(sf::Vector2f size, ProportionMode mode) const {
    if (!proportional) return size;
    const float r = aspectRatio;
    switch (mode) {
        case WidthFollowsHeight:
            return {size.y * r, size.y};
        case HeightFollowsWidth:
            return r == 0 ? size : sf::Vector2f(size.x, size.x / r);
        // Projects the size onto the line of all sizes with ratio r, so both axes of a corner drag
        // count. With r = 2, a size of 100x100 becomes 120x60, the nearest point on that line.
        case Projected: {
            const float length = std::sqrt(r * r + 1);
            const sf::Vector2f unit(r / length, 1 / length);
            const float extent = size.x * unit.x + size.y * unit.y;
            return {extent * unit.x, extent * unit.y};
        }
        default:
            return size;
    }
}

void Window::updateProportionalSize() {
    if (!proportional || !maximized) return;
    const sf::Vector2f content = getContentSize();
    const float height = aspectRatio == 0 ? content.y : content.x / aspectRatio;
    setSize(convertContentSizeToFrameSize({content.x, height}));
}

void Window::setMaximized(bool value) {
    if (value == maximized) return;
    maximized = value;
    if (value) {
        // The rectangle must be stored before updateMaximizedSize overwrites it. The flag is
        // already set above because that method returns at once for a window that is not
        // maximized.
        restoreRect = getRect();
        updateMaximizedSize();
    } else {
        setRect(restoreRect);
    }
}

void Window::updateMaximizedSize() {
    if (!maximized || getParent() == nullptr) return;
    const sf::Vector2f parentSize = getParent()->getSize();
    if (!proportional) {
        setRect({{0, 0}, parentSize});
        return;
    }
    // The ratio applies to the content, not the frame, so the borders are taken off the parent's
    // size first and added back at the end.
    const sf::Vector2f available = convertFrameSizeToContentSize(parentSize);
    const float r = aspectRatio;
    sf::Vector2f content;
    sf::Vector2f offset;
    // Only the axis with room to spare gets an offset. If a side or the ratio is 0, content and
    // offset stay zero and the frame shrinks to its borders.
    if (available.x != 0 && available.y != 0 && r != 0) {
        if (available.x / available.y > r) {
            content = {available.y * r, available.y};
            offset = {(available.x - content.x) / 2, 0};
        } else {
            content = {available.x, available.x / r};
            offset = {0, (available.y - content.y) / 2};
        }
    }
    setRect({offset, convertContentSizeToFrameSize(content)});
}

void Window::setBorderless(bool value) {
    if (value == isBorderless()) return;
    // Read before the visibility changes, so that the frame can be rebuilt around the same content
    // with the new borders. A maximized window does the reverse: its frame stays and the content
    // takes the difference.
    const sf::Vector2f content = getContentSize();
    titleBar.setVisible(!value);
    closeButton.setVisible(!value);
    maximizeButton.setVisible(!value);
    if (!resizeOverlay.isResizing()) updateTitleBarPlacement();
    if (maximized) {
        updateContentSize();
    } else {
        setSize(convertContentSizeToFrameSize(content));
    }
}

// Lays out the parts for the current frame. With a 200x100 frame, title 20, overlap 1 and margin
// 4, the background starts at 19 and the content at (4, 23). With the bar down, the bar starts at
// 80, the background at 0 and the content at (4, 4).
void Window::updateContentSize() {
    const sf::Vector2f frame = getSize();
    const bool bordered = !isBorderless();
    const float title = getTitleBarHeight();
    const float overlap = getOverlap();
    const float band = bordered ? title - overlap : 0.f;
    const float margin = bordered ? getMargin() : 0.f;
    const float barTop = bordered && titleBarDown ? frame.y - title : 0.f;
    const float backgroundTop = bordered && !titleBarDown ? band : 0.f;
    const float closeWidth = closeButton.getSize().x;
    closeButton.setPosition(frame.x - closeWidth, barTop);
    // The buttons overlap each other and the bar by the same amount. With 20 wide buttons in a 200
    // wide frame they stand at 180 and 161, and the bar ends at 162. The bar's width depends on
    // this position, so it comes later.
    maximizeButton.setPosition(closeButton.getPosition().x - closeWidth + overlap, barTop);
    background.setRect(0, backgroundTop, frame.x, frame.y - band);
    contentPanel.setRect(margin, backgroundTop + margin, frame.x - 2 * margin, frame.y - band - 2 * margin);
    titleBar.setRect(0, barTop, maximizeButton.getPosition().x + overlap, title);
    resizeOverlay.setRect(0, 0, frame.x, frame.y);
}

void Window::updateButtonSizes() {
    const float title = getTitleBarHeight();
    closeButton.setSize(title, title);
    maximizeButton.setSize(title, title);
    fireStateEvent(StateEvent::Resized);
}

// Width to the right of the title bar's end, that is the part the buttons cover alone: 200 - 161 -
// 1 = 38 in a 200 wide frame with 20 wide buttons.
float Window::getTitleBarRightOffset() const {
    return getSize().x - maximizeButton.getPosition().x - getOverlap();
}

void Window::setTitleBarDown(bool down) {
    if (down == titleBarDown) return;
    titleBarDown = down;
    sf::Transform transform;
    // Moving the bar to the bottom pulls the content up by the band; this shift down by the same
    // amount cancels it, so the content stays in place on screen.
    if (down) transform.translate(0, getTitleBarHeight() - getOverlap());
    setInternalTransform(transform);
    updateContentSize();
}

bool Window::getTitleBarDownCondition() const {
    if (isBorderless()) return false;
    const float band = getTitleBand();
    // A lowered bar has already shifted the transform by the band. Taking it off here tests the
    // same point in both states; otherwise the bar would jump back and forth.
    const float lowered = titleBarDown ? band : 0.f;
    // With title 20, threshold 5 and overlap 1 the tested point is 14 below the top, so an
    // unscaled window lowers its bar once its position reaches -14.
    const float y = getTitleBarHeight() - getVisibilityThreshold() - getOverlap() - lowered;
    return getTransform().transformPoint(0, y).y <= 0;
}

void Window::updateTitleBarPlacement() {
    if (resizeOverlay.isResizing()) return;
    const bool down = getTitleBarDownCondition();
    if (down != titleBarDown) setTitleBarDown(down);
}

sf::Vector2f Window::getWindowOrigin() const { return {0, titleBarDown ? getTitleBand() : 0.f}; }

float Window::getTitleBarDownThreshold() const {
    return getTitleBarHeight() - getVisibilityThreshold() - getOverlap();
}

void Window::restrictWindowPosition() {
    if (getParent() == nullptr || resizeOverlay.isResizing() || maximized) return;
    // A position that is not a number would count as moved on every write.
    if (!isFinite(getPosition()) || !isFinite(getSize())) return;
    const sf::Transform& transform = getTransform();
    // The limits below are in the parent's units while the sizes are local, hence the scale; its
    // sign is dropped so that a mirrored axis still gives a positive length.
    const float scaleX = std::abs(transformVector(transform, {1, 0}).x);
    const float scaleY = std::abs(transformVector(transform, {0, 1}).y);
    const sf::Vector2f parentSize = getParent()->getSize();
    const float threshold = getVisibilityThreshold();
    const float overlap = getOverlap();
    sf::Vector2f position = getPosition();
    // Keeps a threshold's width of the title bar inside the left edge. The upper limits come after
    // the lower ones, so they win in a parent too small for both.
    position.x = std::max(position.x, (threshold - maximizeButton.getPosition().x - overlap) * scaleX);
    position.x = std::min(position.x, parentSize.x - threshold * scaleX);
    // At this limit the bar is down and its shift is included, so its top just touches the
    // parent's top: -99 + 19 + 80 = 0 for a 100 high frame.
    position.y = std::max(position.y, (overlap - getSize().y) * scaleY);
    position.y = std::min(position.y, parentSize.y - getTitleBarHeight() * scaleY);
    setPosition(position);
}

void Window::fitFrameToConfiguration() {
    setSize(convertContentSizeToFrameSize(getContentSize()));
    updateButtonSizes();
    repaint();
}

void Window::handleStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::ParentBoundsChanged:
            if (maximized) updateMaximizedSize();
            restrictWindowPosition();
            break;
        case StateEvent::ConfigChanged:
            fitFrameToConfiguration();
            break;
        case StateEvent::Moved:
            // The bar's side is settled before the position is limited, since the upper limit
            // relies on a lowered bar staying visible.
            if (!resizeOverlay.isResizing()) updateTitleBarPlacement();
            restrictWindowPosition();
            break;
        default:
            break;
    }
}

}  // namespace gui3
