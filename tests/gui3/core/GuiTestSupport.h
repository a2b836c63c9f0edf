#pragma once

// Support for GUI tests: an application with a JSON configuration whose resource
// manager serves the embedded fallback font on texture page 0, a renderer that paints
// with that page's white pixel, and a poster of raw X events to a window.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/WindowHandle.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cfg/Config.h"
#include "foundation/TimeSource.h"
#include "gui3/core/Application.h"
#include "gui3/core/BitmapFont.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Renderer.h"
#include "gui3/core/ResourceManager.h"
#include "gui3/core/Widget.h"
#include "platform/desktop/XDisplay.h"

namespace guitest {

// The fallback font's glyph sheet as page 0; every font name gives that font, and every
// image name the sheet's white texel (the names asked for are kept).
class FallbackFontResources : public gui3::res::ResourceManager {
public:
    FallbackFontResources();

    std::shared_ptr<::res::AbstractSource> getSource() const override { return source; }
    std::shared_ptr<gui3::res::Font> acquireFont(std::string name) override;
    std::shared_ptr<gui3::res::Image> acquireImage(std::string name) override;
    const std::vector<std::string>& getImageRequests() const { return imageRequests; }

    void setSource(std::shared_ptr<::res::AbstractSource> newSource) { source = std::move(newSource); }
    sf::Texture& getTexture() { return texture; }
    const BitmapFont& getFont() const { return *font; }
    // Centre of a white texel of the sheet.
    sf::Vector2f getWhitePixel() const { return whitePixel; }

private:
    sf::Texture texture;
    std::unique_ptr<BitmapFont> font;
    sf::Vector2f whitePixel;
    std::shared_ptr<::res::AbstractSource> source;
    std::vector<std::string> imageRequests;
};

// The base look, with texture coordinates on the white texel so that page 0 can stay bound.
class WhitePixelRenderer : public gui3::Renderer {
public:
    explicit WhitePixelRenderer(sf::Vector2f whitePixel) : whitePixel(whitePixel) {}

    sf::Vector2f getWhitePixel() const override { return whitePixel; }
    using gui3::Renderer::addPrimitive;
    void addPrimitive(gui3::Canvas& canvas, gui3::primitives::Gradient gradient) const override;

private:
    sf::Vector2f whitePixel;
};

class TestApplication : public gui3::Application {
public:
    explicit TestApplication(const std::string& json = "{}", TimeSource& timeSource = TimeSource::system());
    ~TestApplication() override;

    gui3::res::ResourceManager& getResourceManager() const override { return *resources; }
    sf::Texture* getTexture(unsigned int page) const override;
    sf::Vector2f getWhitePixel() const override { return resources->getWhitePixel(); }
    cfg::Config& getConfig() const override { return *config; }
    int init(const std::vector<std::string>& arguments) override;
    void handleError(std::exception& error) override;
    gui3::Interface* makeInterface() override;
    void cleanUpBeforeExit() override;

    FallbackFontResources& getResources() const { return *resources; }
    const gui3::Renderer& getRenderer() const { return *renderer; }

    std::function<int(TestApplication&)> onInit;
    std::function<void()> onCleanUp;
    // With keepGoing the loop goes on after an error, which is recorded.
    bool keepGoing = false;
    std::vector<std::string> errors;
    int interfacesMade = 0;
    int cleanUps = 0;

private:
    std::unique_ptr<cfg::Config> config;
    std::unique_ptr<FallbackFontResources> resources;
    std::unique_ptr<WhitePixelRenderer> renderer;
};

// A widget filled with one colour, drawn through its renderer.
class ColorWidget : public gui3::Widget {
public:
    explicit ColorWidget(sf::Color color = sf::Color::White) : color(color) {}

    void setColor(sf::Color newColor) {
        color = newColor;
        repaint();
    }
    int getPaintCount() const { return paints; }

protected:
    void onRepaint(gui3::Canvas& canvas) override;

private:
    sf::Color color;
    int paints = 0;
};

// Sends raw X events to a window, as the X server would deliver them.
class XEventPoster {
public:
    explicit XEventPoster(sf::WindowHandle window);

    void button(bool pressed, unsigned int button, int x, int y);
    void motion(int x, int y);
    // A key by its X key symbol, with the X modifier state (ShiftMask = 1) it is typed under.
    void key(bool pressed, unsigned long keysym, unsigned int state = 0);
    // The window manager's request to close the window.
    void deleteWindow();

private:
    platform::DisplayConnection display;
    sf::WindowHandle window;
};

// Drives the pointer over an open interface with real X events and runs frames until the
// root container has seen them.
class PointerDriver {
public:
    explicit PointerDriver(gui3::Interface& interface);

    // Moves to from, presses the X button, moves on to to and releases it there.
    bool drag(sf::Vector2i from, sf::Vector2i to, unsigned int xButton = 1);
    bool click(sf::Vector2i at, unsigned int xButton = 1) { return drag(at, at, xButton); }
    // One wheel step: X buttons 4 and 5 are the vertical wheel, 6 and 7 the horizontal one.
    bool wheel(sf::Vector2i at, unsigned int xButton);
    XEventPoster& getPoster() { return poster; }

private:
    bool waitForRootEvents(int count);

    gui3::Interface& interface;
    XEventPoster poster;
    int seen = 0;
    CallbackManager<gui3::MouseEvent>::ScopedHandle handle;
};

// Measures for window frames: title bar 20 high, overlap 2, margin 4, resize band 5,
// 8 units of title bar kept inside; and the default font's name.
extern const char* const windowConfig;

// Runs process() until done() holds, at most about a second.
bool processUntil(gui3::Interface& interface, const std::function<bool()>& done);

// The pixels a window's current frame holds before it is displayed.
sf::Image capture(const sf::RenderTarget& window);

}  // namespace guitest
