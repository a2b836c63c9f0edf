/*
 * Lets GUI tests run on a glyph sheet decoded from embedded hex text instead of asset files. That
 * sheet is texture page 0: text takes its glyphs from it and plain fills sample one of its white
 * texels, so a single bound texture serves both. Simulated input is sent to the window as X events
 * through a separate display connection, and frames are then run until the widget tree has reacted
 * or the attempts run out. Fonts, renderer and texture are tied together by plain pointers and
 * references, so the application must outlive what draws with them.
 */
#include "gui3/core/GuiTestSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "cfg/JSONConfig.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Embedded.h"

// Last: Xlib defines macros that clash with names in the headers above.
#include <X11/Xlib.h>

namespace guitest {

namespace {

const sf::Color separatorGrey(153, 153, 153);

// Holds the bitmap font by reference, so the FallbackFontResources that handed it out must outlive
// it.
class FallbackFont : public gui3::res::Font {
public:
    FallbackFont(std::string name, const BitmapFont& font) : Font(std::move(name)), font(font) {}
    const BitmapFont* getFont() const override { return &font; }
    int getTexturePage() const override { return 0; }

private:
    const BitmapFont& font;
};

class WhiteTexel : public gui3::res::Image {
public:
    WhiteTexel(std::string name, sf::Vector2f centre) : Image(std::move(name)), centre(centre) {}
    // The centre is half a texel in from the corner: (12.5, 3.5) gives the 1 x 1 rectangle at (12,
    // 3).
    sf::FloatRect getTextureRect() const override { return {centre.x - 0.5f, centre.y - 0.5f, 1, 1}; }
    int getTexturePage() const override { return 0; }

private:
    sf::Vector2f centre;
};

// Scans row by row and returns the first opaque white pixel. The added 0.5 puts the coordinate in
// the middle of the texel, away from the border with its neighbours.
sf::Vector2f findWhitePixel(const sf::Image& image) {
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            if (image.getPixel(x, y) == sf::Color::White) return {x + 0.5f, y + 0.5f};
        }
    }
    throw std::runtime_error("the fallback font has no white pixel");
}

}  // namespace

// Each step that can fail throws, so a fully constructed object has a font, a white texel and a
// loaded texture.
FallbackFontResources::FallbackFontResources() {
    const std::vector<char> png = embedded::hexDecode(embedded::fallbackFont);
    sf::Image sheet;
    if (!sheet.loadFromMemory(png.data(), png.size()))
        throw std::runtime_error("fallback font sheet unreadable");
    font = BitmapFont::generate(sheet, 32, 1.f, separatorGrey);
    if (!font) throw std::runtime_error("fallback font sheet holds no grid");
    whitePixel = findWhitePixel(sheet);
    if (!texture.loadFromImage(sheet)) throw std::runtime_error("fallback font texture failed");
    // The font keeps a bare pointer to the texture member. The texture is declared before the font
    // and is therefore destroyed after it.
    font->texture = &texture;
}

std::shared_ptr<gui3::res::Font> FallbackFontResources::acquireFont(std::string name) {
    return std::make_shared<FallbackFont>(std::move(name), *font);
}

std::shared_ptr<gui3::res::Image> FallbackFontResources::acquireImage(std::string name) {
    // The name has to be recorded before the next line moves it away.
    imageRequests.push_back(name);
    return std::make_shared<WhiteTexel>(std::move(name), whitePixel);
}

// The base class appends the vertices, then the texture coordinates of just those new ones are
// overwritten. With 8 vertices present and 4 added, start is 8 and count is 4, and the first 8
// keep their coordinates. The section is edited in a local vector, so it must be written back.
void WhitePixelRenderer::addPrimitive(gui3::Canvas& canvas, gui3::primitives::Gradient gradient) const {
    const std::uint32_t start = canvas.getVertexCount();
    Renderer::addPrimitive(canvas, gradient);
    const std::uint32_t count = canvas.getVertexCount() - start;
    std::vector<sf::Vertex> written = canvas.getVertexBuffer().getSection(start, count);
    for (sf::Vertex& vertex : written) {
        vertex.texCoords = whitePixel;
    }
    canvas.getVertexBuffer().writeSection(start, written);
}

void ColorWidget::onRepaint(gui3::Canvas& canvas) {
    ++paints;
    canvas.getRenderer().addPrimitive(canvas, gui3::primitives::Gradient(getBaseRect(), color));
}

// Members are initialised in declaration order, so the resources exist by the time the renderer
// asks them for the white pixel.
TestApplication::TestApplication(const std::string& json, TimeSource& timeSource)
    : Application(timeSource),
      config(std::make_unique<cfg::Config>()),
      resources(std::make_unique<FallbackFontResources>()),
      renderer(std::make_unique<WhitePixelRenderer>(resources->getWhitePixel())) {
    auto source = std::make_shared<cfg::JSONConfig>();
    source->loadFromMemory(json.data(), json.size());
    config->setConfigSource(source);
}

// The windows go while the configuration and resources their trees may ask for exist.
TestApplication::~TestApplication() {
    // Cleared first so that a clean-up during exit() cannot call into a test's callback, whose
    // captured locals may already be gone.
    onCleanUp = nullptr;
    exit();
}

sf::Texture* TestApplication::getTexture(unsigned int page) const {
    return page == 0 ? &resources->getTexture() : nullptr;
}

int TestApplication::init(const std::vector<std::string>& arguments) {
    // A set onInit replaces the base initialisation entirely, and its result is returned as is.
    return onInit ? onInit(*this) : Application::init(arguments);
}

void TestApplication::handleError(std::exception& error) {
    // The bare throw rethrows the exception being handled, so this must be called from within a
    // catch block; elsewhere it would end the process.
    if (!keepGoing) throw;
    errors.push_back(error.what());
}

gui3::Interface* TestApplication::makeInterface() {
    ++interfacesMade;
    gui3::Interface* interface = Application::makeInterface();
    // The root container gets a raw pointer to a renderer this application owns, another reason
    // for the destructor to call exit() before the members go.
    interface->getRootContainer().setRendererOverride(renderer.get());
    return interface;
}

void TestApplication::cleanUpBeforeExit() {
    ++cleanUps;
    if (onCleanUp) onCleanUp();
}

XEventPoster::XEventPoster(sf::WindowHandle window) : display(platform::openDisplay()), window(window) {
    if (!display) throw std::runtime_error("no X display");
}

namespace {

void sendTo(Display* display, sf::WindowHandle window, XEvent& event, long mask) {
    // With propagation off, the event is not passed up to ancestor windows. The flush matters
    // because Xlib buffers requests, and a test could otherwise wait for an event that has not
    // left the client.
    XSendEvent(display, window, False, mask, &event);
    XFlush(display);
}

}  // namespace

void XEventPoster::button(bool pressed, unsigned int button, int x, int y) {
    XEvent event{};
    event.xbutton.type = pressed ? ButtonPress : ButtonRelease;
    event.xbutton.display = display.get();
    event.xbutton.window = window;
    event.xbutton.button = button;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    sendTo(display.get(), window, event, pressed ? ButtonPressMask : ButtonReleaseMask);
}

void XEventPoster::motion(int x, int y) {
    XEvent event{};
    event.xmotion.type = MotionNotify;
    event.xmotion.display = display.get();
    event.xmotion.window = window;
    event.xmotion.x = x;
    event.xmotion.y = y;
    event.xmotion.same_screen = True;
    sendTo(display.get(), window, event, PointerMotionMask);
}

void XEventPoster::key(bool pressed, unsigned long keysym, unsigned int state) {
    XEvent event{};
    event.xkey.type = pressed ? KeyPress : KeyRelease;
    event.xkey.display = display.get();
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display.get());
    // X events carry key codes, not symbols. 'a' and 'A' usually share one key, so the caller has
    // to pass the shift state separately; a symbol missing from the keyboard map gives code 0.
    event.xkey.keycode = XKeysymToKeycode(display.get(), keysym);
    event.xkey.state = state;
    event.xkey.same_screen = True;
    sendTo(display.get(), window, event, pressed ? KeyPressMask : KeyReleaseMask);
}

void XEventPoster::deleteWindow() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // An empty mask makes the server deliver the message to the client that created the window.
    sendTo(display.get(), window, event, NoEventMask);
}

PointerDriver::PointerDriver(gui3::Interface& interface)
    : interface(interface), poster(interface.getSystemHandle()) {
    // Releases and wheel steps come last in the gestures below, so counting just these tells when
    // a whole gesture has arrived. The callback captures this, so the driver must stay at its
    // address.
    constexpr int releaseAndWheels =
        gui3::MouseEvent::Release | gui3::MouseEvent::WheelHorizontal | gui3::MouseEvent::WheelVertical;
    handle = interface.getRootContainer().addMouseCallback([this](gui3::MouseEvent) { ++seen; },
                                                           releaseAndWheels, 0);
}

// The count is taken before posting, so earlier releases do not satisfy the wait: with seen at 3
// it waits for 4. A drag from (10, 20) to (30, 60) passes through (20, 40), which gives widgets a
// move before the final position.
bool PointerDriver::drag(sf::Vector2i from, sf::Vector2i to, unsigned int xButton) {
    const int before = seen;
    poster.motion(from.x, from.y);
    poster.button(true, xButton, from.x, from.y);
    poster.motion((from.x + to.x) / 2, (from.y + to.y) / 2);
    poster.motion(to.x, to.y);
    poster.button(false, xButton, to.x, to.y);
    return waitForRootEvents(before + 1);
}

bool PointerDriver::wheel(sf::Vector2i at, unsigned int xButton) {
    const int before = seen;
    poster.motion(at.x, at.y);
    // SFML reports wheel steps on the release of X buttons 4 to 7, so no press is sent.
    poster.button(false, xButton, at.x, at.y);
    return waitForRootEvents(before + 1);
}

bool PointerDriver::waitForRootEvents(int count) {
    return processUntil(interface, [&] { return seen >= count; });
}

const char* const windowConfig = R"({"gui": {
    "widgets": {"window": {"titleBar": {"color": [10, 20, 30], "height": 20}, "overlap": 2, "margin": 4,
                           "resizeMargin": 5, "visibilityThreshold": 8}},
    "pieces": {"text": {"font": "fallback"}}}})";

// The 200 pauses of 5 ms add up to one second, plus the time the frames take. Once the window is
// closed no more frames run and done() decides the result, so waiting for the closing itself
// succeeds. The predicate runs after each frame and may have side effects.
bool processUntil(gui3::Interface& interface, const std::function<bool()>& done) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (!interface.isWindowOpen()) return done();
        interface.process();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

sf::Image capture(const sf::RenderTarget& window) {
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    // The texture must already have the window's size, since update() copies into existing
    // storage. A target that is not a RenderWindow makes the cast throw std::bad_cast.
    texture.update(dynamic_cast<const sf::RenderWindow&>(window));
    return texture.copyToImage();
}

}  // namespace guitest
