/*
 * Runs one window and the widget tree drawn in it. Each process() call drains the event queue,
 * sizes the root to the window, fires the tick, repaints if needed and draws; callbacks may close
 * the window on the way, so isOpen() is checked between these steps. Settings are kept in fields,
 * so they can be chosen before a window exists and openWindow() applies them to the one it
 * creates. Requests to close share one guarded sequence, while a fullscreen switch in resize()
 * replaces the window directly.
 */
#include "gui3/core/Interface.h"

#include <SFML/Graphics/View.hpp>
#include <SFML/Window/Mouse.hpp>

#include "gui3/core/Application.h"
#include "gui3/core/EventTranslation.h"
#include "platform/desktop/WindowPlacement.h"

namespace gui3 {

namespace {

constexpr unsigned int bitsPerPixel = 32;

// Asks for no depth buffer, no stencil buffer and no antialiasing, with OpenGL 1.1.
sf::ContextSettings defaultContext() { return sf::ContextSettings(0, 0, 0, 1, 1); }

}  // namespace

Interface::RootContainer::RootContainer(Interface* interface) : interface(interface) {
    setClippingWidgets(false);
}

Interface::Interface(Application* application)
    : rootContainer(this), application(application), windowPlacement(&platform::systemWindowPlacement()) {}

Interface::~Interface() {
    if (window.isOpen()) runClosingSequence();
}

void Interface::openWindow() {
    const sf::VideoMode mode =
        fullscreen ? findGoodVideoMode(size) : sf::VideoMode(size.x, size.y, bitsPerPixel);
    const sf::Uint32 style = fullscreen ? sf::Style::Fullscreen : sf::Style::Default;
    window.create(mode, title, style, defaultContext());
    // Position and size are read back because the window system may grant something other than
    // what was asked for, above all in fullscreen, where the mode is picked from those available.
    position = window.getPosition();
    size = window.getSize();
    // A newly created window starts with default settings, so the remembered ones are applied
    // again each time.
    window.setMouseCursorVisible(useSystemCursor);
    window.setVerticalSyncEnabled(verticalSync);
}

void Interface::closeWindow() {
    if (window.isOpen()) runClosingSequence();
}

void Interface::runClosingSequence() {
    // Code run by the sequence (the application's clean-up calling exit(), say) may ask
    // to close this window again; the running sequence does that.
    if (closing) return;
    closing = true;
    try {
        // The widgets and then the application release their things while the window is still
        // open; closing it comes last.
        rootContainer.fireStateEvent(StateEvent::WindowClosed);
        if (application != nullptr) application->cleanUpWindowResources();
    } catch (...) {
        // After an exception the window stays open, and clearing the flag lets a later request run
        // the sequence again.
        closing = false;
        throw;
    }
    closing = false;
    // Saved before closing, because getPosition() answers from this field once the window is gone.
    position = window.getPosition();
    window.close();
}

void Interface::process() {
    sf::Event event;
    while (window.pollEvent(event)) {
        translateEvent(event);
        onEvent(event);
        // Handling an event may have closed the window; the rest of the frame needs an open one.
        if (!window.isOpen()) return;
    }
    rootContainer.setClippingWidgets(false);
    // Done every frame, so a size recorded by a Resized event reaches the tree here, before the
    // tick.
    rootContainer.setSize(static_cast<float>(size.x), static_cast<float>(size.y));
    rootContainer.fireTick();
    // A tick callback may have closed the window; a closed window draws nothing.
    if (!window.isOpen()) return;
    if (rootContainer.isRepaintNeeded()) rootContainer.performRepaint();
    if (!window.isOpen()) return;
    draw();
}

void Interface::draw() {
    window.clear(sf::Color(0, 0, 0, 255));
    // The view matches the window size, so one GUI unit is one pixel and a resized window shows
    // more instead of stretching.
    window.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    sf::RenderStates states;
    states.texture = application != nullptr ? application->getMainTexture() : nullptr;
    rootContainer.onRender(window, states);
    // The hook runs after the tree, so whatever a subclass draws lands on top of the widgets, and
    // before display() shows the frame.
    onRender();
    window.display();
}

// Takes an event from the caller through the same two steps as a polled one: the tree first, then
// the hook.
void Interface::processEvent(const sf::Event& event) {
    translateEvent(event);
    onEvent(event);
}

sf::Vector2i Interface::getPosition() const {
    if (window.isOpen()) position = window.getPosition();
    return position;
}

void Interface::translateEvent(const sf::Event& event) {
    switch (event.type) {
        // Window events end in this switch; keyboard and mouse events fall through to the
        // translation below.
        case sf::Event::Closed:
            if (window.isOpen()) runClosingSequence();
            return;
        case sf::Event::Resized:
            // Only recorded here; the tree is given the new size in process().
            size = {event.size.width, event.size.height};
            return;
        case sf::Event::LostFocus:
            focused = false;
            return;
        case sf::Event::GainedFocus:
            focused = true;
            return;
        default:
            break;
    }
    if (const auto key = translateKeyEvent(event)) {
        rootContainer.fireKeyboardEvent(*key);
        return;
    }
    // Only Enter and Leave carry no position of their own; asking costs a round trip.
    const bool needsPointer = event.type == sf::Event::MouseEntered || event.type == sf::Event::MouseLeft;
    if (const auto mouse =
            translateMouseEvent(event, needsPointer ? sf::Mouse::getPosition(window) : sf::Vector2i())) {
        rootContainer.fireMouseEvent(*mouse);
    }
}

void Interface::setTitle(sf::String newTitle) {
    title = std::move(newTitle);
    if (window.isOpen()) window.setTitle(title);
}

void Interface::resize(sf::Vector2u newSize, bool newFullscreen) {
    // Without a window the request is just remembered for the next openWindow().
    if (!window.isOpen()) {
        size = newSize;
        fullscreen = newFullscreen;
        return;
    }
    if (fullscreen || newFullscreen) {
        // Entering, leaving or changing fullscreen needs a new window. The old one is closed
        // without the closing sequence, so widgets get no WindowClosed event and the application's
        // clean-up does not run.
        window.close();
        // The old window's focus state must not carry over to its replacement.
        focused = true;
        size = newSize;
        fullscreen = newFullscreen;
        openWindow();
    } else {
        window.setSize(newSize);
    }
    size = window.getSize();
}

bool Interface::isMaximized() const {
    return window.isOpen() && windowPlacement->isMaximized(window.getSystemHandle());
}

void Interface::setMaximized(bool maximized) {
    // Does nothing without a window or when the state already matches, so the platform is asked
    // only for real changes.
    if (!window.isOpen() || isMaximized() == maximized) return;
    windowPlacement->setMaximized(window.getSystemHandle(), maximized);
}

void Interface::setUseSystemCursor(bool value) {
    if (value == useSystemCursor) return;
    useSystemCursor = value;
    window.setMouseCursorVisible(value);
}

void Interface::setVerticalSyncEnabled(bool value) {
    if (value == verticalSync) return;
    verticalSync = value;
    // With no window open the stored value waits for openWindow().
    if (window.isOpen()) window.setVerticalSyncEnabled(value);
}

sf::VideoMode Interface::findGoodVideoMode(sf::Vector2u requested) const {
    return chooseVideoMode(sf::VideoMode::getFullscreenModes(), sf::VideoMode::getDesktopMode(), requested);
}

void Interface::onEvent(const sf::Event&) {}

void Interface::onRender() {}

}  // namespace gui3
