/*
 * Tests a widget that collects points and draws them as white vertices added onto what is already
 * there. The fixture renders straight into a small texture over grey and lists the pixels that
 * turned white. Each primitive type is tried with shapes whose pixels can be worked out by hand. A
 * last test opens a window to check position and stacking among sibling widgets.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "gui3/controls/PlotRenderer.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"
#include "gui3/core/Panel.h"

namespace {

// Neither black nor white, so adding white saturates visibly (90 + 255 is clamped to 255) while
// adding black changes nothing.
const sf::Color grey(90, 90, 90);

class PlotRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        ASSERT_TRUE(target.create(48, 48));
        ASSERT_TRUE(black.create(1, 1));
        const sf::Uint8 pixel[4] = {0, 0, 0, 255};
        black.update(pixel);
    }

    // Renders the plot over grey with states that ask for another blend mode and a black
    // texture; both must be ignored.
    sf::Image render() {
        target.clear(grey);
        // Either state would hide the plot if it were used: multiplying white by grey leaves grey,
        // and white vertices under a black texture add nothing.
        sf::RenderStates states(sf::BlendMultiply);
        states.texture = &black;
        plot.onRender(target, states);
        target.display();
        return target.getTexture().copyToImage();
    }

    // Goes row by row, so results come sorted by y and then x and can be compared as a list. A
    // pixel that is neither white nor the background fails the test, which also catches partly
    // blended points.
    static std::vector<sf::Vector2u> whitePixels(const sf::Image& image) {
        std::vector<sf::Vector2u> found;
        for (unsigned y = 0; y < image.getSize().y; ++y) {
            for (unsigned x = 0; x < image.getSize().x; ++x) {
                const sf::Color c = image.getPixel(x, y);
                if (c == sf::Color::White) {
                    found.push_back({x, y});
                } else {
                    EXPECT_EQ(c, grey) << x << ", " << y;
                }
            }
        }
        return found;
    }

    sf::RenderTexture target;
    sf::Texture black;
    PlotRenderer plot;
};

TEST_F(PlotRendererTest, NewRendererDrawsNothing) {
    EXPECT_TRUE(plot.isComplex());
    EXPECT_EQ(plot.getVertices().getPrimitiveType(), sf::Points);
    EXPECT_TRUE(whitePixels(render()).empty());
}

TEST_F(PlotRendererTest, PointsAddWhiteOntoTheBackground) {
    // The half puts the point on a pixel centre, so it lights exactly pixel (10, 20).
    plot.plot(10.5f, 20.5f);
    plot.plot(30.5f, 40.5f);
    ASSERT_EQ(plot.getVertices().getVertexCount(), 2u);
    const sf::Vertex& v = plot.getVertices()[1];
    EXPECT_EQ(v.position, sf::Vector2f(30.5f, 40.5f));
    EXPECT_EQ(v.color, sf::Color(255, 255, 255, 255));
    EXPECT_EQ(v.texCoords, sf::Vector2f(0, 0));
    EXPECT_EQ(whitePixels(render()), (std::vector<sf::Vector2u>{{10, 20}, {30, 40}}));

    plot.clear();
    EXPECT_TRUE(whitePixels(render()).empty());
}

TEST_F(PlotRendererTest, PrimitiveTypesJoinTheVertices) {
    struct Case {
        sf::PrimitiveType type;
        std::vector<sf::Vector2f> points;
        std::vector<sf::Vector2u> lit;     // among the white pixels
        std::vector<sf::Vector2u> unlit;   // left grey
        std::optional<std::size_t> count;  // white pixels in all, where the rasterising rules fix it
    };
    // The line covers columns 4 to 13, as the pixel at its end isn't drawn. The triangle lights
    // pixels whose centres lie inside its slanted edge, x + y < 19, which makes 19 + 18 + ... + 1
    // = 190; (10, 9) lies on that edge and stays grey. The strip and the fan each fill a square of
    // 10 by 10.
    const Case cases[] = {
        {sf::Lines, {{4.5f, 10.5f}, {14.5f, 10.5f}}, {{4, 10}, {13, 10}}, {{4, 11}, {15, 10}}, 10},
        {sf::LineStrip,
         {{4.5f, 4.5f}, {10.5f, 4.5f}, {10.5f, 10.5f}},
         {{4, 4}, {10, 7}},
         {{7, 7}, {11, 4}},
         std::nullopt},
        {sf::Triangles, {{0, 0}, {20, 0}, {0, 20}}, {{1, 1}, {18, 0}}, {{19, 19}, {10, 9}}, 190},
        {sf::TriangleStrip, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {{0, 0}, {9, 9}}, {{10, 10}}, 100},
        {sf::TriangleFan, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 9}, {9, 0}}, {{10, 0}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Drops the previous case's points, which would otherwise be drawn again as the new type.
        plot.clear();
        plot.setPrimitiveType(c.type);
        for (const sf::Vector2f& p : c.points) plot.plot(p.x, p.y);
        const sf::Image image = render();
        const std::vector<sf::Vector2u> white = whitePixels(image);
        if (c.count) {
            EXPECT_EQ(white.size(), *c.count);
        }
        for (const sf::Vector2u& p : c.lit)
            EXPECT_EQ(image.getPixel(p.x, p.y), sf::Color::White) << p.x << ", " << p.y;
        for (const sf::Vector2u& p : c.unlit) EXPECT_EQ(image.getPixel(p.x, p.y), grey) << p.x << ", " << p.y;
    }
}

// Inside a window: the plot is drawn by itself at its position, on top of a grey sibling.
class FrameRecorder : public gui3::Interface {
public:
    using Interface::Interface;
    // Has size zero until the first frame is drawn, which the test uses to know when to stop
    // waiting.
    sf::Image lastFrame;

protected:
    void onRender() override { lastFrame = guitest::capture(getRenderTarget()); }
};

TEST(PlotRendererWindowTest, PlotsOverGreySiblingAtItsPosition) {
    guitest::TestApplication app;
    FrameRecorder interface { &app };
    auto& root = interface.getRootContainer();
    root.setRendererOverride(&app.getRenderer());
    auto background = std::make_shared<guitest::ColorWidget>(sf::Color(100, 100, 100));
    auto plot = std::make_shared<PlotRenderer>();
    background->setRect(0, 0, 200, 200);
    plot->setRect(50, 60, 40, 40);
    // Puts the plot above the background, which would otherwise be free to cover the point.
    plot->setZPosition(1);
    root.add(background);
    root.add(plot);
    plot->plot(5.5f, 7.5f);
    interface.openWindow();
    gltest::pinLoadedDrivers();
    // Must be fatal: reading pixels from a frame that was never captured would go outside the
    // image.
    ASSERT_TRUE(guitest::processUntil(interface, [&] { return interface.lastFrame.getSize().x > 0; }));
    // The plot's position plus the point: 50 + 5.5 falls in column 55 and 60 + 7.5 in row 67. The
    // grey neighbour shows that a single pixel is lit, and (5, 7) is where the point would land if
    // the position were ignored.
    EXPECT_EQ(interface.lastFrame.getPixel(55, 67), sf::Color::White);
    EXPECT_EQ(interface.lastFrame.getPixel(56, 67), sf::Color(100, 100, 100));
    EXPECT_EQ(interface.lastFrame.getPixel(5, 7), sf::Color(100, 100, 100));
}

}  // namespace
