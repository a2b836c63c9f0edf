/*
 * Assembles a frame from six child widgets, wires them together with callbacks, and implements
 * title bar dragging and painting. A drag takes two paths: the title bar's own mouse callback
 * switches dragging on and off, while a callback on the window's parent supplies the positions
 * that move the window. The parent subscription is renewed on ParentChanged, so a drag needs a
 * window that has a parent. Measures are looked up in the configuration through keys built once.
 */
#include "gui3/core/Window.h"

#include "cfg/BasicColor.h"
#include "cfg/Config.h"
#include "cfg/SfColor.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/FloatSetting.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace gui3 {

namespace {

// Has the 31 bits below the sign bit set. It serves handlers that sort out event types themselves.
constexpr int everyEvent = 0x7fffffff;

}  // namespace

// The children receive this before the constructor body runs. Titlebar already registers a
// callback on the window then, which works because the Container base is complete by that time.
Window::Window() : titleBar(this), background(this), resizeOverlay(this) {
    for (Widget* widget : {static_cast<Widget*>(&titleBar), static_cast<Widget*>(&closeButton),
                           static_cast<Widget*>(&maximizeButton), static_cast<Widget*>(&background)}) {
        widget->setFocusable(false);
    }
    for (Widget* widget : {static_cast<Widget*>(&titleBar), static_cast<Widget*>(&background),
                           static_cast<Widget*>(&closeButton), static_cast<Widget*>(&maximizeButton),
                           static_cast<Widget*>(&contentPanel), static_cast<Widget*>(&resizeOverlay)}) {
        addWidget(*widget);
    }
    // The numbers stack the parts from the background at -3 up to the resize overlay at 1, which
    // lies above Widget's default of 0.
    background.setZPosition(-3);
    contentPanel.setZPosition(-2);
    titleBar.setZPosition(-1);
    resizeOverlay.setZPosition(1);
    closeButton.setText("x");
    maximizeButton.setText("+");
    closeButton.addMouseCallback([this](MouseEvent) { closeButton.sendToFront(); }, MouseEvent::Enter, 0);
    // Closing just hides the window; the object and its contents stay and can be shown again.
    closeButton.addActionCallback([this] { setVisible(false); }, 0);
    maximizeButton.addMouseCallback([this](MouseEvent) { maximizeButton.sendToFront(); }, MouseEvent::Enter,
                                    0);
    // A Resized event also reaches the catch-all callback below; the different order values fix
    // the sequence of the two.
    addStateCallback([this](StateEvent) { updateContentSize(); }, StateEvent::Resized, -1);
    addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    // Comes last so that the callbacks above are in place for the first change of size.
    setRect(0, 0, 100, 100);
}

Window::~Window() = default;

float Window::getTitleBarHeight() const {
    // The key is static, built on the first call and shared by all windows, while the value is
    // read through this window's config() at each call. The four getters below follow the same
    // pattern.
    static const FloatKey key("gui.widgets.window.titleBar.height");
    return readFloat(config(), key);
}

float Window::getOverlap() const {
    static const FloatKey key("gui.widgets.window.overlap");
    return readFloat(config(), key);
}

float Window::getMargin() const {
    static const FloatKey key("gui.widgets.window.margin");
    return readFloat(config(), key);
}

float Window::getResizeMargin() const {
    static const FloatKey key("gui.widgets.window.resizeMargin");
    return readFloat(config(), key);
}

float Window::getVisibilityThreshold() const {
    static const FloatKey key("gui.widgets.window.visibilityThreshold");
    return readFloat(config(), key);
}

Window::Titlebar::Titlebar(Window* window) : window(window) {
    auto ownedText = std::make_unique<pieces::Text>();
    // Taken before ownership moves to the piece list; the pointer stays valid as long as the title
    // bar keeps the piece.
    text = ownedText.get();
    appendPiece(std::move(ownedText));
    windowStateHandle =
        window->addStateCallback([this](StateEvent event) { handleWindowStateEvent(event); }, everyEvent, 0);
    // This and the next callback sit in the title bar's own lists, which end with it, so their
    // handles need not be kept.
    addStateCallback([this](StateEvent) { repaint(); }, StateEvent::EnabledChanged, 0);
    addMouseCallback([this](MouseEvent event) { handleMouseEvent(event); }, everyEvent, 0);
}

Window::Titlebar::~Titlebar() = default;

void Window::Titlebar::handleMouseEvent(MouseEvent event) {
    if (event.type == MouseEvent::Press && event.button == MouseEvent::Left) {
        // A disabled title bar, which is what setMovable(false) produces, or a maximized window
        // does not start a drag. The release branch has no such check, so a drag also ends if
        // either state changes midway.
        if (!isEnabled() || window->isMaximized()) return;
        dragging = true;
        repaint();
    } else if (event.type == MouseEvent::Press && event.button == MouseEvent::Middle) {
        window->sendToBack();
    } else if (event.type == MouseEvent::Release && event.button == MouseEvent::Left) {
        dragging = false;
        repaint();
    }
}

void Window::Titlebar::handleParentMouseEvent(MouseEvent event) {
    if (event.type == MouseEvent::Press && event.button == MouseEvent::Left) {
        // Stored for a left press anywhere the parent reports, which does no harm because moves
        // count only while dragging. With the window at (100, 50) and a press at (130, 60) the
        // offset is (30, 10); a move to (200, 90) then puts the window at (170, 80).
        dragOffset = event.position - window->getPosition();
    } else if (event.type == MouseEvent::Move && dragging) {
        window->setPosition(event.position - dragOffset);
    }
}

void Window::Titlebar::handleWindowStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::FocusGained:
        case StateEvent::FocusLost:
            repaint();
            break;
        case StateEvent::ParentChanged:
            updateWindowParent();
            break;
        default:
            break;
    }
}

void Window::Titlebar::updateWindowParent() {
    Container* parent = window->getParent();
    if (parent == nullptr) {
        // Without a parent there is nothing to follow, and the callback must not linger in the
        // former parent's list.
        parentMouseHandle.remove();
        return;
    }
    parentMouseHandle =
        parent->addMouseCallback([this](MouseEvent event) { handleParentMouseEvent(event); }, everyEvent, 0);
}

void Window::Titlebar::onRepaint(Canvas& canvas) {
    using primitives::Box;
    // The look depends on dragging, window focus and the enabled state, and a change of each
    // reaches a handler that calls repaint(). A further input would need its own trigger.
    int flags = dragging ? Box::Pressed : 0;
    if (window->isFocused()) flags |= Box::Focused;
    if (!isEnabled()) flags |= Box::Disabled;
    static const cfg::BasicColor<false> colorKey("gui.widgets.window.titleBar.color");
    const sf::Color tint = cfg::toSfColor(colorKey.onGet(config()));
    canvas.getRenderer().addPrimitive(canvas,
                                      primitives::TintedBox(Box(getBaseRect(), flags, Box::Rectangle), tint));
    // Painted after the box so that the title lies on top of it.
    text->paint(canvas);
}

void Window::Background::onRepaint(Canvas& canvas) {
    using primitives::Box;
    canvas.getRenderer().addPrimitive(canvas, Box(getBaseRect(), Box::Background, Box::Rectangle));
}

}  // namespace gui3
