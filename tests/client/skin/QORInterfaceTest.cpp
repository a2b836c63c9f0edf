// The client's window: title, size and renderer from the configuration, boxes painted in a real window.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cfg/JSONConfig.h"
#include "client/skin/QORInterface.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

using gui3::primitives::Box;

// Page 0 is white, as the client's page with its white pixel at (0, 0), so vertex colours
// reach the window as they are.
class WhitePageApplication : public guitest::TestApplication {
public:
    explicit WhitePageApplication(const std::string& json) : TestApplication(json) {
        sf::Image white;
        white.create(4, 4, sf::Color::White);
        page.loadFromImage(white);
    }
    // The function is const but hands out a pointer that can change the texture, hence the mutable
    // member. Indexes other than 0 have no page.
    sf::Texture* getTexture(unsigned int index) const override { return index == 0 ? &page : nullptr; }

private:
    mutable sf::Texture page;
};

class CapturingInterface : public QORInterface {
public:
    using QORInterface::QORInterface;
    sf::Image frame;

protected:
    // Each render overwrites the frame; before the first one the image is 0x0, which tells the
    // test to keep waiting.
    void onRender() override { frame = guitest::capture(getRenderTarget()); }
};

class BoxWidget : public gui3::Widget {
public:
    explicit BoxWidget(int flags) : flags(flags) {}

protected:
    void onRepaint(gui3::Canvas& canvas) override {
        canvas.getRenderer().addPrimitive(canvas, Box(getBaseRect(), flags, Box::Rectangle));
    }

private:
    int flags;
};

TEST(QORInterfaceTest, TitleSizeAndRendererComeFromTheClient) {
    guitest::TestApplication app(R"({"qor": {"game": {"title": "Glassmeadow test", "size": [320.9, 180]}}})");
    QORInterface interface(&app);
    EXPECT_EQ(interface.getTitle(), "Glassmeadow test");
    // 320.9 is cut to 320, not rounded to 321.
    EXPECT_EQ(interface.getSize(), sf::Vector2u(320, 180));
    EXPECT_FALSE(interface.isFullscreen());
    EXPECT_FALSE(interface.isWindowOpen());
    EXPECT_EQ(interface.getRootContainer().getRendererOverride(), &interface.getRenderer());
    // Pointers are compared: the renderer reads the application's own configuration, not a copy.
    EXPECT_EQ(interface.getRenderer().getConfig(), &app.getConfig());
    EXPECT_EQ(interface.getRenderer().getWhitePixel(), app.getWhitePixel());
    // A widget inside paints through the client's renderer unless it sets its own.
    auto widget = std::make_shared<gui3::Widget>();
    interface.getRootContainer().add(widget);
    EXPECT_EQ(widget->getRenderer(), &interface.getRenderer());
}

TEST(QORInterfaceTest, SizesThatAreNotTwoNumbersOrOutOfRange) {
    // A list without exactly two elements, or no list at all, gives 0x0. Each number is cut to an
    // integer and held within 0 to 65535, so 1279.99 becomes 1279, -20 becomes 0 and 1e30 becomes
    // 65535. Elements are converted one by one: the string "800" counts as 800, and true as 0.
    const struct {
        const char* size;
        sf::Vector2u expected;
    } rows[] = {
        {"[640]", {0, 0}},
        {"[640, 480, 1]", {0, 0}},
        {"\"640x480\"", {0, 0}},
        {"[1279.99, 0.5]", {1279, 0}},
        {"[-20, 1e30]", {0, 65535}},
        {"[65536, 65535.9]", {65535, 65535}},
        {"[\"800\", true]", {800, 0}},
    };
    guitest::TestApplication app;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.size);
        const std::string json = std::string(R"({"qor": {"game": {"size": )") + row.size + "}}}";
        auto source = std::make_shared<cfg::JSONConfig>();
        source->loadFromMemory(json.data(), json.size());
        app.getConfig().setConfigSource(source);
        // The rows share the application, so values cached for the previous one must go before the
        // next interface reads its size.
        app.getConfig().clearAllCaches();
        QORInterface interface(&app);
        EXPECT_EQ(interface.getSize(), row.expected);
    }
    // With no source the size falls back to 0x0 and the title to an empty one.
    app.getConfig().setConfigSource(nullptr);
    app.getConfig().clearAllCaches();
    QORInterface interface(&app);
    EXPECT_EQ(interface.getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(interface.getTitle(), "");
}

TEST(QORInterfaceTest, BoxesInTheWindowWearTheSkin) {
    // Gradient 0 gives a flat fill, and interpolation 1 replaces the blue base with green
    // completely, so single pixels can be compared. Hover sets no outline colour, so both boxes
    // keep the red one.
    WhitePageApplication app(R"({"qor": {"game": {"title": "skin", "size": [640, 480]},
        "gui": {"renderer": {"box": {"baseColor": [0, 0, 255], "outlineColor": [255, 0, 0], "outlineThickness": 4,
            "baseGradient": 0, "hover": {"color": [0, 255, 0], "interpolation": 1}}}}}})");
    CapturingInterface interface(&app);
    auto plain = std::make_shared<BoxWidget>(0);
    auto hovered = std::make_shared<BoxWidget>(Box::Hover);
    plain->setRect(0, 0, 32, 48);
    hovered->setRect(32, 0, 32, 48);
    interface.getRootContainer().add(plain);
    interface.getRootContainer().add(hovered);
    interface.openWindow();
    gltest::pinLoadedDrivers();
    // getPixel needs a filled image, so the test stops here if no frame arrives.
    ASSERT_TRUE(guitest::processUntil(interface, [&] { return interface.frame.getSize().x == 640; }));
    const sf::Image& frame = interface.frame;
    // The outline is 4 pixels wide: it covers rows 44 to 47 at the bottom of the first box and
    // columns 60 to 63 at the right of the second, which starts at x = 32.
    EXPECT_EQ(frame.getPixel(1, 1), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(16, 46), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(16, 24), sf::Color::Blue);
    EXPECT_EQ(frame.getPixel(62, 24), sf::Color::Red);
    EXPECT_EQ(frame.getPixel(48, 24), sf::Color::Green);
}

}  // namespace
