// The windowed client's frame: a proportional, borderless, maximized window holding a
// fill panel scaled from the game size, with a black backdrop under the game view.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <memory>

#include "gui3/core/FillPanel.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/Gradient.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Window.h"

namespace {

// Keeps a copy of the render target from the latest onRender, so a test can read pixels after
// process() returns. Each frame overwrites the one before.
class CapturingInterface : public gui3::Interface {
public:
    using Interface::Interface;
    sf::Image lastFrame;

protected:
    void onRender() override { lastFrame = guitest::capture(getRenderTarget()); }
};

class ClientWindowPathTest : public ::testing::Test {
protected:
    // 320 x 180 has the ratio 16:9 and is half of 640 x 360, the largest such frame in a 640 x 480
    // window.
    static constexpr float gameWidth = 320;
    static constexpr float gameHeight = 180;

    void SetUp() override {
        gltest::pinLoadedDrivers();
        interface.getRootContainer().setRendererOverride(&app.getRenderer());
        interface.openWindow();
        buildWindow();
    }

    // The client's order: the setters, the window into the root, then its content.
    void buildWindow() {
        window->setProportional(true);
        window->setAspectRatio(gameWidth / gameHeight);
        window->setBorderless(true);
        window->setMaximized(true);
        interface.getRootContainer().add(window);
        window->add(fill);
        // The negative z position keeps the backdrop beneath the game view whatever the order in
        // which the two are added.
        backdrop->setZPosition(-1);
        fill->add(backdrop);
        fill->add(game);
        // Sets the first scale by hand, since the callback registered below can react only to
        // later changes of the window's bounds.
        rescale();
        fill->addStateCallback([this](gui3::StateEvent) { rescale(); }, gui3::StateEvent::ParentBoundsChanged,
                               -1);
    }
    // Stretches the game size over the window: 640 / 320 = 2 and 360 / 180 = 2. It starts from an
    // identity transform on each call, so repeated calls replace the scale and do not multiply it.
    void rescale() {
        sf::Transform scale;
        scale.scale(window->getSize().x / gameWidth, window->getSize().y / gameHeight);
        fill->setCustomTransform(scale);
    }
    // Processes the interface until the window has exactly this rectangle, because the bounds may
    // settle only after some passes.
    bool frameIs(sf::FloatRect rect) {
        return guitest::processUntil(interface, [&] { return window->getRect() == rect; });
    }

    // Must stay above interface, which is constructed with its address and has to be destroyed
    // first.
    guitest::TestApplication app{guitest::windowConfig};
    CapturingInterface interface { &app };
    std::shared_ptr<gui3::Window> window = std::make_shared<gui3::Window>();
    std::shared_ptr<gui3::FillPanel> fill = std::make_shared<gui3::FillPanel>();
    std::shared_ptr<gui3::Gradient> backdrop = std::make_shared<gui3::Gradient>(sf::Color::Black);
    std::shared_ptr<guitest::ColorWidget> game = std::make_shared<guitest::ColorWidget>(sf::Color::Green);
};

TEST_F(ClientWindowPathTest, GameViewFillsTheLargestFrameOfItsRatio) {
    // The width is the limit here: 640 * 180 / 320 = 360, and (480 - 360) / 2 = 60 leaves equal
    // bands above and below.
    ASSERT_TRUE(frameIs({0, 60, 640, 360}));
    // One more pass, so that lastFrame is drawn with the bounds just reached.
    interface.process();
    EXPECT_TRUE(window->isBorderless());
    EXPECT_EQ(window->getContentSize(), sf::Vector2f(640, 360));
    // The panel and its children keep their sizes in game units; only the panel's transform
    // enlarges them to the window.
    EXPECT_EQ(fill->getSize(), sf::Vector2f(gameWidth, gameHeight));
    EXPECT_EQ(game->getSize(), sf::Vector2f(gameWidth, gameHeight));
    EXPECT_EQ(backdrop->getSize(), sf::Vector2f(gameWidth, gameHeight));

    const sf::Image& frame = interface.lastFrame;
    ASSERT_EQ(frame.getSize(), sf::Vector2u(640, 480));
    // The frame covers rows 60 to 419. Rows 30 and 450 lie in the bands, while the green probes
    // sit one or two pixels inside the four edges.
    EXPECT_EQ(frame.getPixel(320, 30), sf::Color::Black);
    EXPECT_EQ(frame.getPixel(320, 61), sf::Color::Green);
    EXPECT_EQ(frame.getPixel(1, 240), sf::Color::Green);
    EXPECT_EQ(frame.getPixel(638, 418), sf::Color::Green);
    EXPECT_EQ(frame.getPixel(320, 450), sf::Color::Black);
}

TEST_F(ClientWindowPathTest, ResizedWindowKeepsTheRatioCentred) {
    interface.resize({800, 300}, false);
    // 800 / 300 is wider than 16:9, so bands appear left and right.
    const float width = 300 * gameWidth / gameHeight;
    // The width is 300 * 320 / 180, about 533.3, so each band is about 133.3 wide. The probes at x
    // 50 and 750 fall in the bands and the one at 400 in the middle of the game view.
    ASSERT_TRUE(frameIs({(800 - width) / 2, 0, width, 300}));
    interface.process();
    EXPECT_EQ(fill->getSize(), sf::Vector2f(gameWidth, gameHeight));
    const sf::Image& frame = interface.lastFrame;
    EXPECT_EQ(frame.getPixel(50, 150), sf::Color::Black);
    EXPECT_EQ(frame.getPixel(400, 150), sf::Color::Green);
    EXPECT_EQ(frame.getPixel(750, 150), sf::Color::Black);
}

}  // namespace
