#pragma once

#include <optional>
#include <tuple>

#include "foundation/Logger.h"
#include "lua/AbstractBridge.h"
#include "lua/Ref.h"
#include "lua/ThisState.h"

namespace gui3 {
class Application;
class Interface;
class Widget;
}  // namespace gui3

namespace lua {

// bridge.window: size, fullscreen and maximized state of the window that holds the game
// widget, the desktop and fullscreen video modes, and the frame-rate limit. While the widget
// lies in no window the calls warn and answer 0, false or nothing.
class WindowBridge : public AbstractBridge {
public:
    explicit WindowBridge(gui3::Widget& widget);

    void onLoad(BridgeLoader& loader) override;

private:
    unsigned int getWidth() const;
    unsigned int getHeight() const;
    bool isFullscreen() const;
    void setMaximized(bool maximized) const;
    bool isMaximized() const;
    std::tuple<unsigned int, unsigned int> getDesktopMode() const;
    void changeMode(double width, double height, bool fullscreen) const;
    std::optional<Table> listVideoModes(ThisState L) const;
    int getFramerateLimit() const;
    void setFramerateLimit(int limit) const;

    // The window or application of the widget; null after the warning.
    gui3::Interface* findInterface(const char* warning) const;
    gui3::Application* findApplication(const char* warning) const;

    gui3::Widget& widget;
    mutable Logger log;
};

}  // namespace lua
