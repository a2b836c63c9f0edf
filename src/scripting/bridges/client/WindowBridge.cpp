/*
 * Gives scripts the window functions by looking up, on each call, the interface or application
 * that currently holds the widget and forwarding to it. Nothing about the window is cached here,
 * so a widget that is moved or detached is seen correctly by the next call. The two find helpers
 * share the null check and the warning; callers only choose the fallback value. The video mode
 * queries go straight to SFML and need no interface.
 */
#include "scripting/bridges/client/WindowBridge.h"

#include <SFML/Window/VideoMode.hpp>
#include <cmath>
#include <exception>

#include "client/graphics/WindowSizeLimit.h"
#include "gui3/core/Application.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Widget.h"

namespace lua {

namespace {

// Each text names the attempted action, so the log shows which kind of call came too early or too
// late; width and height share one.
constexpr const char* noSizeInterface = "Attempt to query window size without a connected interface";
constexpr const char* noFullscreenInterface =
    "Attempt to query fullscreen state without a connected interface";
constexpr const char* noMaximizeInterface =
    "Attempt to change maximization state without a connected interface";
constexpr const char* noMaximizedInterface =
    "Attempt to query maximization state without a connected interface";
constexpr const char* noModeInterface = "Attempt to change window mode without a connected interface";
constexpr const char* noLimitQueryApplication =
    "Attempt to query framerate limit without a connected interface";
constexpr const char* noLimitChangeApplication =
    "Attempt to change framerate limit without a connected interface";

}  // namespace

WindowBridge::WindowBridge(gui3::Widget& widget) : widget(widget), log("WindowBridge") {}

// The text is the name scripts call, and each method is bound to this very object, so all calls
// share its widget and logger.
void WindowBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&WindowBridge::getWidth>("window.getWidth", *this);
    loader.bind<&WindowBridge::getHeight>("window.getHeight", *this);
    loader.bind<&WindowBridge::isFullscreen>("window.isFullscreen", *this);
    loader.bind<&WindowBridge::setMaximized>("window.setMaximized", *this);
    loader.bind<&WindowBridge::isMaximized>("window.isMaximized", *this);
    loader.bind<&WindowBridge::getDesktopMode>("window.getDesktopMode", *this);
    loader.bind<&WindowBridge::changeMode>("window.changeMode", *this);
    loader.bind<&WindowBridge::listVideoModes>("window.listVideoModes", *this);
    loader.bind<&WindowBridge::getFramerateLimit>("window.getFramerateLimit", *this);
    loader.bind<&WindowBridge::setFramerateLimit>("window.setFramerateLimit", *this);
}

// Callers must still test the result: the warning is logged here, but null is passed on.
gui3::Interface* WindowBridge::findInterface(const char* warning) const {
    gui3::Interface* interface = widget.getParentInterface();
    if (interface == nullptr) log.warn(warning);
    return interface;
}

gui3::Application* WindowBridge::findApplication(const char* warning) const {
    gui3::Application* application = widget.getParentApplication();
    if (application == nullptr) log.warn(warning);
    return application;
}

unsigned int WindowBridge::getWidth() const {
    const gui3::Interface* interface = findInterface(noSizeInterface);
    return interface != nullptr ? interface->getSize().x : 0;
}

unsigned int WindowBridge::getHeight() const {
    const gui3::Interface* interface = findInterface(noSizeInterface);
    return interface != nullptr ? interface->getSize().y : 0;
}

// The null test comes first and short-circuits, so a detached widget reads as not fullscreen.
bool WindowBridge::isFullscreen() const {
    const gui3::Interface* interface = findInterface(noFullscreenInterface);
    return interface != nullptr && interface->isFullscreen();
}

void WindowBridge::setMaximized(bool maximized) const {
    if (gui3::Interface* interface = findInterface(noMaximizeInterface)) interface->setMaximized(maximized);
}

bool WindowBridge::isMaximized() const {
    const gui3::Interface* interface = findInterface(noMaximizedInterface);
    return interface != nullptr && interface->isMaximized();
}

// Works while the widget lies in no window, since the mode is that of the desktop; only width and
// height are handed on.
std::tuple<unsigned int, unsigned int> WindowBridge::getDesktopMode() const {
    const sf::VideoMode mode = sf::VideoMode::getDesktopMode();
    return {mode.width, mode.height};
}

void WindowBridge::changeMode(double width, double height, bool fullscreen) const {
    gui3::Interface* interface = findInterface(noModeInterface);
    if (interface == nullptr) return;
    // Halves round away from zero; the whole number is judged before it narrows to a pixel count.
    // Adding 0 turns a rounded -0 into 0.
    const double wholeWidth = std::round(width) + 0.0;
    const double wholeHeight = std::round(height) + 0.0;
    // The rounded size is what gets judged: 799.5 becomes 800 and can pass, while 0.4 becomes 0
    // and is refused. A refused size leaves both the window and its fullscreen state untouched.
    if (!qorc::isWindowSizeSupported(wholeWidth, wholeHeight)) {
        log.warn("Attempt to change window to invalid size {:.0f}x{:.0f}", wholeWidth, wholeHeight);
        return;
    }
    // These casts must stay behind the size check, because converting a negative or too large
    // double to unsigned int is undefined.
    interface->resize({static_cast<unsigned int>(wholeWidth), static_cast<unsigned int>(wholeHeight)},
                      fullscreen);
}

// An exception while the list is built is logged and turned into an absent result, which differs
// from the empty table given when SFML reports no fullscreen modes.
std::optional<Table> WindowBridge::listVideoModes(ThisState L) const {
    try {
        Table modes = Table::create(L);
        // Lua sequences start at 1, so the first mode SFML lists gets index 1 and SFML's order is
        // kept.
        int index = 1;
        for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes()) {
            Table entry = Table::create(L, 0, 2);
            entry.set("width", mode.width);
            entry.set("height", mode.height);
            modes.set(index++, entry);
        }
        return modes;
    } catch (const std::exception& error) {
        log.error("Error listing video modes: {}", error.what());
        return std::nullopt;
    }
}

int WindowBridge::getFramerateLimit() const {
    const gui3::Application* application = findApplication(noLimitQueryApplication);
    return application != nullptr ? application->getFramerateLimit() : 0;
}

// The limit reaches the application unchanged; no range check happens at this level.
void WindowBridge::setFramerateLimit(int limit) const {
    gui3::Application* application = findApplication(noLimitChangeApplication);
    if (application == nullptr) return;
    log.trace("Changing framerate limit to {}", limit);
    application->setFramerateLimit(limit);
}

}  // namespace lua
