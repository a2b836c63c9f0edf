#pragma once

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/VideoMode.hpp>

#include "gui3/core/Panel.h"

namespace platform {
class WindowPlacement;
}

namespace gui3 {

class Application;

// One OS window of an application with the widget tree it shows. process() runs one
// frame: window events into the tree, ticks, repaint, drawing.
class Interface {
public:
    // The tree's root; it attaches everything below it to the Interface.
    class RootContainer : public Panel {
    public:
        explicit RootContainer(Interface* interface);
        Interface* getParentInterface() const override { return interface; }

    private:
        Interface* interface;
    };

    explicit Interface(Application* application);
    virtual ~Interface();

    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;

    void openWindow();
    void closeWindow();
    void process();
    void processEvent(const sf::Event& event);

    RootContainer& getRootContainer() { return rootContainer; }
    const RootContainer& getRootContainer() const { return rootContainer; }
    Application* getParentApplication() const { return application; }
    sf::RenderTarget& getRenderTarget() { return window; }
    const sf::RenderTarget& getRenderTarget() const { return window; }
    bool isWindowOpen() const { return window.isOpen(); }
    sf::WindowHandle getSystemHandle() const { return window.getSystemHandle(); }

    void setTitle(sf::String newTitle);
    sf::String getTitle() const { return title; }
    // Asked from the window system when wanted (several round trips to the X server), not
    // on every frame; the last known position once the window is closed.
    sf::Vector2i getPosition() const;
    sf::Vector2u getSize() const { return size; }
    bool isFullscreen() const { return fullscreen; }
    bool isFocused() const { return focused; }
    void resize(sf::Vector2u newSize, bool newFullscreen);
    // False while no window is open.
    bool isMaximized() const;
    void setMaximized(bool maximized);
    void setUseSystemCursor(bool value);
    bool isUsingSystemCursor() const { return useSystemCursor; }
    void setVerticalSyncEnabled(bool value);
    bool isVerticalSyncEnabled() const { return verticalSync; }
    void setWindowPlacement(platform::WindowPlacement& placement) { windowPlacement = &placement; }

    sf::VideoMode findGoodVideoMode(sf::Vector2u requested) const;

protected:
    virtual void onEvent(const sf::Event& event);
    virtual void onRender();

private:
    void translateEvent(const sf::Event& event);
    void runClosingSequence();
    void draw();

    sf::RenderWindow window;
    bool fullscreen = false;
    bool useSystemCursor = true;
    bool focused = true;
    bool verticalSync = false;
    bool closing = false;
    RootContainer rootContainer;
    Application* application;
    mutable sf::Vector2i position;
    sf::Vector2u size{640, 480};
    sf::String title = "QOR Application";
    platform::WindowPlacement* windowPlacement;
};

}  // namespace gui3
