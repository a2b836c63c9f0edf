/*
 * Checks the exact vertices that Renderer produces for gradients, outlines and boxes. paint()
 * sends one primitive through a Canvas into a fresh buffer and returns the result, in which each
 * filled rectangle takes six vertices, two triangles. The skin test at the end depends on outlines
 * and boxes being drawn through the virtual gradient overload, so overriding that one changes them
 * all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui3/core/Canvas.h"
#include "gui3/core/Renderer.h"

namespace {

using gui3::Canvas;
using gui3::Renderer;
using gui3::VertexBuffer;
using namespace gui3::primitives;

struct Expected {
    float x, y;
    sf::Color color;
};

// The auto parameter keeps the primitive's own type, which selects the addPrimitive overload.
std::vector<sf::Vertex> paint(const Renderer& renderer, auto primitive) {
    VertexBuffer buffer;
    Canvas canvas(buffer, &renderer);
    renderer.addPrimitive(canvas, primitive);
    EXPECT_EQ(canvas.getVertexCount(), buffer.getVertexCount());
    return buffer.getVertices();
}

void expectVertices(const std::vector<sf::Vertex>& actual, const std::vector<Expected>& expected) {
    // Stops this helper before the loop could index past the end of a shorter result.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Adds the vertex index to any failure message from this pass.
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].position, sf::Vector2f(expected[i].x, expected[i].y));
        EXPECT_EQ(actual[i].color, expected[i].color);
        EXPECT_EQ(actual[i].texCoords, sf::Vector2f());
    }
}

const sf::Color red = sf::Color::Red;
const sf::Color blue = sf::Color::Blue;

TEST(RendererTest, GradientVerticesInBothDirections) {
    const Renderer renderer;
    // Both triangles share the diagonal from top right to bottom left. Horizontally the colour
    // depends on x alone, so every vertex at x = 10 is blue.
    expectVertices(paint(renderer, Gradient({0, 0, 10, 10}, Gradient::Horizontal, red, blue)),
                   {{0, 0, red}, {10, 0, blue}, {0, 10, red}, {0, 10, red}, {10, 0, blue}, {10, 10, blue}});
    expectVertices(paint(renderer, Gradient({0, 0, 10, 10}, Gradient::Vertical, red, blue)),
                   {{0, 0, red}, {10, 0, red}, {0, 10, blue}, {0, 10, blue}, {10, 0, red}, {10, 10, blue}});
    // Any non-zero direction is vertical.
    expectVertices(paint(renderer, Gradient({0, 0, 10, 10}, static_cast<Gradient::Direction>(7), red, blue)),
                   {{0, 0, red}, {10, 0, red}, {0, 10, blue}, {0, 10, blue}, {10, 0, red}, {10, 10, blue}});
}

// Corner positions of each band's two triangles, as min/max rectangle.
sf::FloatRect bandOf(const std::vector<sf::Vertex>& v, std::size_t band) {
    // The starting limits lie far beyond the coordinates used here, so the first vertex replaces
    // them all. The order of the vertices within a band does not matter.
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (std::size_t i = band * 6; i < band * 6 + 6; ++i) {
        l = std::min(l, v[i].position.x);
        r = std::max(r, v[i].position.x);
        t = std::min(t, v[i].position.y);
        b = std::max(b, v[i].position.y);
    }
    return {l, t, r - l, b - t};
}

TEST(RendererTest, OutlineBandsInTopBottomLeftRightOrder) {
    const Renderer renderer;
    // The value 15 selects all four sides. Top and bottom run the full width, and the side bands
    // fill the 10 - 2 * 2 = 6 between them, so no corner is covered twice.
    const std::vector<sf::Vertex> all = paint(renderer, Outline({0, 0, 10, 10}, 2, red, 15));
    ASSERT_EQ(all.size(), 24u);
    EXPECT_EQ(bandOf(all, 0), sf::FloatRect(0, 0, 10, 2));
    EXPECT_EQ(bandOf(all, 1), sf::FloatRect(0, 8, 10, 2));
    EXPECT_EQ(bandOf(all, 2), sf::FloatRect(0, 2, 2, 6));
    EXPECT_EQ(bandOf(all, 3), sf::FloatRect(8, 2, 2, 6));
    // The top band's first vertex is its rectangle's (left, top) = (0, t + d).
    EXPECT_EQ(all[0].position, sf::Vector2f(0, 2));
    for (const sf::Vertex& v : all) {
        EXPECT_EQ(v.color, red);
    }
    EXPECT_TRUE(paint(renderer, Outline({0, 0, 10, 10}, 2, red, 0)).empty());
    const std::vector<sf::Vertex> leftOnly =
        paint(renderer, Outline({0, 0, 10, 10}, 2, red, Outline::LeftSide));
    ASSERT_EQ(leftOnly.size(), 6u);
    // Drawn alone, the left band still leaves out the corners: it starts at y = 2 and is 6 high.
    EXPECT_EQ(bandOf(leftOnly, 0), sf::FloatRect(0, 2, 2, 6));
}

TEST(RendererTest, BoxesIgnoreFlags) {
    const Renderer renderer;
    const sf::Color white = sf::Color::White, black = sf::Color::Black;
    // No flags, two of them and all eight low bits must give the same white-to-black box.
    for (int flags : {0, Box::Hover | Box::Disabled, 255}) {
        expectVertices(
            paint(renderer, Box({1, 2, 3, 4}, flags, Box::Rectangle)),
            {{1, 2, white}, {4, 2, white}, {1, 6, black}, {1, 6, black}, {4, 2, white}, {4, 6, black}});
    }
    // A tint replaces that gradient with one flat colour, its alpha included.
    const sf::Color tint(10, 20, 30, 40);
    expectVertices(paint(renderer, TintedBox(Box({0, 0, 1, 1}, Box::Dark, Box::Rectangle), tint)),
                   {{0, 0, tint}, {1, 0, tint}, {0, 1, tint}, {0, 1, tint}, {1, 0, tint}, {1, 1, tint}});
}

// A skin that overrides only the gradient restyles every primitive.
class GreenSkin : public Renderer {
public:
    using Renderer::addPrimitive;
    void addPrimitive(Canvas& canvas, Gradient gradient) const override {
        // The qualified call runs the base drawing; an unqualified one would pick this override
        // again and never end.
        Renderer::addPrimitive(canvas, Gradient(gradient.getRect(), sf::Color::Green));
    }
};

TEST(RendererTest, GradientOverrideRestylesOutlinesAndBoxes) {
    const GreenSkin skin;
    std::vector<sf::Vertex> all = paint(skin, Outline({0, 0, 10, 10}, 1, red, 15));
    for (const sf::Vertex& v : paint(skin, Box({0, 0, 4, 4}, 0, Box::Rectangle))) {
        all.push_back(v);
    }
    for (const sf::Vertex& v : paint(skin, TintedBox(Box({0, 0, 4, 4}, 0, Box::Rectangle), red))) {
        all.push_back(v);
    }
    // Four outline bands and two boxes make six rectangles of six vertices each.
    ASSERT_EQ(all.size(), 36u);
    for (const sf::Vertex& v : all) {
        EXPECT_EQ(v.color, sf::Color::Green);
    }
}

}  // namespace
