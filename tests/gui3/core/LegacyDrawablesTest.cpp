// The drawables outside the widget tree: vertex tables, and pixels in a render texture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/FakeTimeSource.h"
#include "gui3/core/CheckerBackground.h"
#include "gui3/core/DispGrid.h"
#include "gui3/core/DispRect.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GradientRect.h"

namespace {

// Copies the positions out so that a whole vertex table can be compared with a single EXPECT_EQ.
std::vector<sf::Vector2f> positions(const sf::VertexArray& array) {
    std::vector<sf::Vector2f> result;
    for (std::size_t i = 0; i < array.getVertexCount(); ++i) result.push_back(array[i].position);
    return result;
}

std::vector<sf::Color> colors(const sf::VertexArray& array) {
    std::vector<sf::Color> result;
    for (std::size_t i = 0; i < array.getVertexCount(); ++i) result.push_back(array[i].color);
    return result;
}

// The outline numbers its points around the rectangle, while the vertex table goes row by row, so
// the last two corners come in the opposite order.
std::vector<sf::Vector2f> outlinePoints(const GradientRect& rect) {
    std::vector<sf::Vector2f> result;
    for (std::size_t i = 0; i < 4; ++i) result.push_back(rect.getOutline().getPoint(i));
    return result;
}

TEST(GradientRectTest, ColoursFollowTheDirection) {
    GradientRect rect;
    const sf::Color black = sf::Color::Black;
    // A new rectangle already has its four vertices, all black and all at the origin.
    EXPECT_EQ(colors(rect.getVertices()), std::vector<sf::Color>(4, black));
    EXPECT_EQ(positions(rect.getVertices()), std::vector<sf::Vector2f>(4));
    rect.setColors(sf::Color::Red, sf::Color::Blue);
    // The table order is top left, top right, bottom left, bottom right. A vertical gradient
    // therefore gives the first pair colour A, and a horizontal one alternates A and B.
    EXPECT_EQ(colors(rect.getVertices()),
              (std::vector<sf::Color>{sf::Color::Red, sf::Color::Red, sf::Color::Blue, sf::Color::Blue}));
    rect.setDirection(GradientRect::Horizontal);
    EXPECT_EQ(colors(rect.getVertices()),
              (std::vector<sf::Color>{sf::Color::Red, sf::Color::Blue, sf::Color::Red, sf::Color::Blue}));
    rect.reverse();
    EXPECT_EQ(rect.getColorA(), sf::Color::Blue);
    rect.reverse();
    EXPECT_EQ(rect.getColorA(), sf::Color::Red);
    EXPECT_EQ(rect.getColorB(), sf::Color::Blue);
    // An unknown direction leaves the middle corners as they were.
    rect.setGradient(sf::Color::Green, sf::Color::White, static_cast<GradientRect::Direction>(5));
    // Corners 0 and 3 take the new colours. Corners 1 and 2 still hold the blue and red of the
    // horizontal gradient, which the two reversals had restored.
    EXPECT_EQ(colors(rect.getVertices()),
              (std::vector<sf::Color>{sf::Color::Green, sf::Color::Blue, sf::Color::Red, sf::Color::White}));
}

TEST(GradientRectTest, SkewAndExpandTable) {
    using V = sf::Vector2f;
    // Skew shifts opposite edges by opposite amounts. With a vertical gradient and skew 5 the top
    // edge moves right to x = 5..105 and the bottom edge left to -5..95; with a horizontal one the
    // left edge moves down and the right edge up. Direction 2 is neither, so its corners stay
    // square.
    const struct {
        GradientRect::Direction direction;
        float skew;
        std::vector<V> corners;
    } cases[] = {
        {GradientRect::Vertical, 5, {{5, 0}, {105, 0}, {-5, 20}, {95, 20}}},
        {GradientRect::Horizontal, 5, {{0, 5}, {100, -5}, {0, 25}, {100, 15}}},
        {GradientRect::Vertical, 0, {{0, 0}, {100, 0}, {0, 20}, {100, 20}}},
        {static_cast<GradientRect::Direction>(2), 5, {{0, 0}, {100, 0}, {0, 20}, {100, 20}}},
    };
    for (const auto& c : cases) {
        GradientRect rect;
        rect.setDirection(c.direction);
        rect.setSize(100, 20);
        rect.setSkew(c.skew);
        EXPECT_EQ(positions(rect.getVertices()), c.corners) << c.direction << " " << c.skew;
        // Corners 3 and 2 trade places here to match the outline's way around the rectangle.
        EXPECT_EQ(outlinePoints(rect),
                  (std::vector<V>{c.corners[0], c.corners[1], c.corners[3], c.corners[2]}));
    }

    GradientRect rect;
    rect.setRect({10, 10, 100, 20});
    rect.expand(1.5f);
    // Each edge moves out by half the size, 50 across and 10 down: left goes from 10 to -40, top
    // from 10 to 0, and the 100 x 20 size doubles.
    EXPECT_EQ(rect.getRect(), sf::FloatRect(-40, 0, 200, 40));
    // The vertices are relative to the rectangle's own origin, so the last corner equals the size
    // and does not include the position (-40, 0).
    EXPECT_EQ(positions(rect.getVertices())[3], V(200, 40));
}

struct GridLine {
    sf::Vector2f from;
    sf::Vector2f to;
    sf::Color color;
    // Comparing whole vectors of lines with EXPECT_EQ needs this equality.
    bool operator==(const GridLine&) const = default;
};

std::vector<GridLine> gridLines(const DispGrid& grid) {
    std::vector<GridLine> result;
    const sf::VertexArray& lines = grid.getLines();
    // Takes the vertices in pairs, and the i + 1 test keeps an empty array or an odd last vertex
    // from being read past the end.
    for (std::size_t i = 0; i + 1 < lines.getVertexCount(); i += 2) {
        EXPECT_EQ(lines[i].color, lines[i + 1].color);
        result.push_back({lines[i].position, lines[i + 1].position, lines[i].color});
    }
    return result;
}

TEST(DispGridTest, LinesOverTheActiveRectangle) {
    const sf::Color g = sf::Color::Green;
    const sf::Color c = sf::Color::Red;
    DispGrid grid;
    grid.setCenterColor(c);
    grid.setActiveRect({-2, -2, 4, 4});
    // Vertical lines come first, then horizontal ones, each set in rising order. The near edge is
    // included and the far one is not: a width of 4 from -2 gives x = -2, -1, 0 and 1. The lines
    // through coordinate 0 take the centre colour.
    EXPECT_EQ(gridLines(grid), (std::vector<GridLine>{
                                   {{-2, -2}, {-2, 2}, g},
                                   {{-1, -2}, {-1, 2}, g},
                                   {{0, -2}, {0, 2}, c},
                                   {{1, -2}, {1, 2}, g},
                                   {{-2, -2}, {2, -2}, g},
                                   {{-2, -1}, {2, -1}, g},
                                   {{-2, 0}, {2, 0}, c},
                                   {{-2, 1}, {2, 1}, g},
                               }));
    grid.setActiveRect({0, 0, 10, 10});
    grid.setGridSize(5);
    // Step 5 over 0..10 gives lines at 0 and 5; the one at 10 would lie on the excluded far edge.
    EXPECT_EQ(gridLines(grid), (std::vector<GridLine>{
                                   {{0, 0}, {0, 10}, c},
                                   {{5, 0}, {5, 10}, g},
                                   {{0, 0}, {10, 0}, c},
                                   {{0, 5}, {10, 5}, g},
                               }));
}

TEST(DispGridTest, CentreColourFollowsUntilSetApart) {
    DispGrid grid;
    grid.setActiveRect({0, 0, 2, 1});
    // Until a centre colour is set, it follows the grid colour. Once set to red below, it must
    // survive the later change to white.
    grid.setColor(sf::Color::Blue);
    EXPECT_EQ(grid.getCenterColor(), sf::Color::Blue);
    grid.setCenterColor(sf::Color::Red);
    grid.setColor(sf::Color::White);
    EXPECT_EQ(grid.getCenterColor(), sf::Color::Red);
    // The first line stands at x = 0 and so has the centre colour, while the second, at x = 1, has
    // the grid colour.
    EXPECT_EQ(gridLines(grid).front().color, sf::Color::Red);
    EXPECT_EQ(gridLines(grid)[1].color, sf::Color::White);
}

TEST(DispGridTest, SizesThatCannotStepDrawNothingAndFarGridsEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero, negative and non-finite steps could never reach the far edge, so the grid must come
    // out empty.
    for (float size : {0.f, -1.f, -0.5f, nan, inf, -inf}) {
        DispGrid grid;
        grid.setActiveRect({-10, -10, 20, 20});
        grid.setGridSize(size);
        EXPECT_EQ(grid.getLines().getVertexCount(), 0u) << size;
    }
    // Far from the origin a float stepped by 1 stops advancing; the grid still ends.
    DispGrid far;
    far.setActiveRect({1e8f, 0, 64, 1});
    // Near 1e8 neighbouring floats are 8 apart, so 1e8 + 1 rounds back to 1e8. The count must
    // still come from the width: 64 columns, plus one row at y = 0.
    EXPECT_EQ(gridLines(far).size(), 64u + 1u);
    EXPECT_EQ(gridLines(far).front().from, sf::Vector2f(1e8f, 0));
}

TEST(DispGridTest, LineCountsAreCappedPerAxis) {
    // The table holds only while this cap lies between 3 and 200000, since the first case must
    // exceed it and the three columns of the second must not.
    const std::size_t cap = DispGrid::MaxLinesPerAxis;
    const struct {
        sf::FloatRect rect;
        std::size_t columns, rows;
    } cases[] = {
        {{0, 0, 200000, 2}, cap, 2},
        {{0, 0, 3, 1e30f}, 3, cap},
        {{-1e30f, -1e30f, 2e30f, 2e30f}, cap, cap},
    };
    for (const auto& c : cases) {
        DispGrid grid;
        grid.setActiveRect(c.rect);
        const std::vector<GridLine> lines = gridLines(grid);
        // Has to be an ASSERT, because lines[c.columns] below would be out of range if the counts
        // were wrong.
        ASSERT_EQ(lines.size(), c.columns + c.rows) << c.rect.width << " x " << c.rect.height;
        // Capping drops lines from the far end: the first column still stands at the rounded-up
        // left edge, and the first row follows directly after the last column.
        EXPECT_EQ(lines.front().from, sf::Vector2f(std::ceil(c.rect.left), c.rect.top));
        EXPECT_EQ(lines[c.columns].from, sf::Vector2f(c.rect.left, std::ceil(c.rect.top)));
    }
}

// A sprite gives its local bounds and its transform separately, so the rectangle stays at (0, 0)
// and the position is in the transform. A vertex array has no transform: its bounds carry the
// place, and the second setTarget must drop the sprite's offset of (50, 60).
TEST(DispRectTest, TargetsGiveTransformAndBounds) {
    sf::VertexArray array(sf::Points);
    array.append(sf::Vertex({2, 3}));
    array.append(sf::Vertex({12, 8}));
    sf::Sprite sprite;
    sprite.setTextureRect({0, 0, 4, 4});
    sprite.setPosition(50, 60);
    DispRect rect;
    rect.setTarget(sprite);
    EXPECT_EQ(rect.getRect(), sf::FloatRect(0, 0, 4, 4));
    EXPECT_EQ(rect.getTransform().transformPoint(0, 0), sf::Vector2f(50, 60));
    rect.setTarget(array);
    EXPECT_EQ(rect.getRect(), sf::FloatRect(2, 3, 10, 5));
    EXPECT_EQ(rect.getTransform().transformPoint(0, 0), sf::Vector2f(0, 0));
}

class LegacyPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gltest::pinLoadedDrivers();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws into a
        // target that could not be created.
        ASSERT_TRUE(target.create(64, 64));
        target.clear(sf::Color::Black);
    }
    // Call this after the last draw: display() brings the texture up to date with what was drawn,
    // and only then can it be copied.
    sf::Image pixels() {
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
};

TEST_F(LegacyPixelTest, CheckerTexelsAndAnimationClock) {
    FakeTimeSource time;
    CheckerBackground checker(time);
    // The texture is a 2 x 2 checker with grey on the diagonal. Because it repeats, texture
    // coordinates beyond 2 continue the pattern.
    const sf::Image texels = checker.getTexture().copyToImage();
    EXPECT_EQ(texels.getPixel(0, 0), sf::Color(200, 200, 200));
    EXPECT_EQ(texels.getPixel(1, 0), sf::Color::White);
    EXPECT_EQ(texels.getPixel(0, 1), sf::Color::White);
    EXPECT_EQ(texels.getPixel(1, 1), sf::Color(200, 200, 200));
    EXPECT_TRUE(checker.getTexture().isRepeated());

    checker.setRect({0, 0, 8, 8});
    checker.doStatic();
    // Vertices 0 to 5 form the opaque layer and 6 to 11 the half-transparent one. In the static
    // state texture coordinates equal positions, one texel per pixel, so the far corner reads (8,
    // 8).
    EXPECT_EQ(checker.getVertices()[11].texCoords, sf::Vector2f(8, 8));
    EXPECT_EQ(checker.getVertices()[0].color, sf::Color(0, 32, 64, 255));
    EXPECT_EQ(checker.getVertices()[6].color, sf::Color(0, 32, 64, 128));

    // Ten seconds turn the layers by 1.7 and 0.7. The second doAnim below adds nothing because the
    // clock has not moved, so the angle depends on elapsed time and not on the number of calls.
    time.advance(sf::seconds(10));
    checker.doAnim();
    EXPECT_FLOAT_EQ(checker.getFirstAngle(), 1.7f);
    EXPECT_FLOAT_EQ(checker.getSecondAngle(), 0.7f);
    // The corner (0, 0) seen from the centre (4, 4), turned by 1.7 and scaled down.
    const float s = std::sin(1.7f);
    const float c = std::cos(1.7f);
    // With sin(1.7) near 0.992 the divisor is about 12.48, which puts the turned corner near
    // (4.36, 3.72).
    const float k = 2.5f * s + 10;
    const sf::Vector2f turned = checker.getVertices()[0].texCoords;
    EXPECT_NEAR(turned.x, (c * -4 - s * -4) / k + 4, 1e-5);
    EXPECT_NEAR(turned.y, (s * -4 + c * -4) / k + 4, 1e-5);
    checker.doAnim();
    EXPECT_FLOAT_EQ(checker.getFirstAngle(), 1.7f);

    // Returns to untransformed coordinates before drawing, since the pixel checks below count on
    // texel and pixel lining up.
    checker.doStatic();
    target.draw(checker);
    const sf::Image image = pixels();
    // Both layers tint the texel by (0, 32, 64); the half-transparent one lies over an equal colour.
    EXPECT_NEAR(image.getPixel(0, 0).b, 64 * 200 / 255, 2);
    // A grey texel gives 32 * 200 / 255 = 25 in green and 50 in blue, a white one the full tint.
    // The margin of 2 allows for rounding in blending.
    EXPECT_NEAR(image.getPixel(0, 0).g, 32 * 200 / 255, 2);
    EXPECT_NEAR(image.getPixel(1, 0).b, 64, 2);
    // The pattern repeats every two pixels, so (2, 2) matches (0, 0) and (3, 2) matches (1, 0).
    // Pixel (9, 9) lies outside the 8 x 8 rectangle and keeps the clear colour.
    EXPECT_EQ(image.getPixel(2, 2), image.getPixel(0, 0));
    EXPECT_EQ(image.getPixel(3, 2), image.getPixel(1, 0));
    EXPECT_EQ(image.getPixel(9, 9), sf::Color::Black);
}

TEST_F(LegacyPixelTest, GradientGridAndRectPixels) {
    GradientRect rect;
    rect.setGradient(sf::Color::Red, sf::Color::Blue, GradientRect::Horizontal);
    rect.setRect({10, 10, 40, 20});
    rect.setOutline(sf::Color::White, 1);
    target.draw(rect);
    DispGrid grid;
    grid.setActiveRect({0, 40, 64, 20});
    grid.setGridSize(10.5f);  // lines at 10.5, 31.5, ... run through pixel centres
    grid.setPosition(5, 5);   // not applied: the lines are in the target's coordinates
    target.draw(grid);
    sf::VertexArray bounds(sf::Points);
    bounds.append(sf::Vertex({40.5f, 2.5f}));
    bounds.append(sf::Vertex({60.5f, 6.5f}));
    DispRect frame;
    frame.setTarget(bounds);
    target.draw(frame);
    const sf::Image image = pixels();

    // Pixel 11 has its centre 1.5 into a width of 40, so it is about 96% red; pixel 48 is as close
    // to the blue end.
    const sf::Color left = image.getPixel(11, 20);
    const sf::Color right = image.getPixel(48, 20);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 40);
    EXPECT_EQ(image.getPixel(9, 20), sf::Color::White);  // outline just outside the left edge
    // The first three points lie on the grid: columns at 31.5 and 10.5, and the row at 52.5. The
    // other three lie on the frame's top, right and bottom edges.
    for (const sf::Vector2u green : {sf::Vector2u(31, 50), sf::Vector2u(10, 50), sf::Vector2u(15, 52),
                                     sf::Vector2u(50, 2), sf::Vector2u(60, 4), sf::Vector2u(45, 6)}) {
        EXPECT_EQ(image.getPixel(green.x, green.y), sf::Color::Green) << green.x << "," << green.y;
    }
    // If the grid's position were applied, the column at 10.5 would move to 15.5 and colour pixel
    // 15. The point (50, 4) shows that the frame is hollow.
    for (const sf::Vector2u black : {sf::Vector2u(15, 50), sf::Vector2u(15, 47), sf::Vector2u(50, 4)}) {
        EXPECT_EQ(image.getPixel(black.x, black.y), sf::Color::Black) << black.x << "," << black.y;
    }
}

}  // namespace
