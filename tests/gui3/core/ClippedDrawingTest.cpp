// Draws into a real render texture (needs a display) and reads the pixels back.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "gui3/core/BitmapText.h"
#include "gui3/core/ClippedDrawing.h"
#include "gui3/core/FontSheet.h"
#include "gui3/core/GlDriverPin.h"

namespace {

// The place is stored as the shape's position and not in its points, so it combines with the
// transform of the states the shape is drawn with.
sf::RectangleShape filled(sf::FloatRect rect, sf::Color color) {
    sf::RectangleShape shape({rect.width, rect.height});
    shape.setPosition(rect.left, rect.top);
    shape.setFillColor(color);
    return shape;
}

// Gives each test a black 200 x 200 target. Whatever is not black afterwards was painted by the
// test itself.
class ClippedDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a usable display this fails, and the ASSERT keeps the test body from drawing
        // into a missing target.
        ASSERT_TRUE(target.create(200, 200));
        gltest::pinLoadedDrivers();
        target.clear(sf::Color::Black);
    }

    sf::Image pixels() {
        // SFML finishes the drawing into the texture in display(), so it has to come before the
        // copy.
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    // Covers the whole target, so the clip rectangle alone decides which pixels turn white.
    const sf::RectangleShape everywhere = filled({0, 0, 200, 200}, sf::Color::White);
};

TEST(PixelClipRect, EdgesRoundToPixelsAndAbsurdBoxesStayInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The limit for a coordinate. Even the widest span, from -far to far, is 2000000000 and still
    // fits a 32-bit int.
    const int far = 1000000000;
    // The edges are rounded, not the size: top 20.6 becomes 21 and bottom 60.6 becomes 61, so the
    // height is 40. From -0.5 to 0.5 the edges go to -1 and 1, giving width 2. A NaN edge counts
    // as 0: with left -inf and width inf, the right edge is NaN, so the width is 0 - (-far) = far.
    const struct {
        sf::FloatRect box;
        sf::IntRect expected;
    } cases[] = {
        {{10.4f, 20.6f, 30, 40}, {10, 21, 30, 40}},
        {{-0.5f, -0.6f, 1, 1.2f}, {-1, -1, 2, 2}},
        {{1e30f, -1e30f, 1, 1}, {far, -far, 0, 0}},
        {{-1e30f, -1e30f, 2e30f, 2e30f}, {-far, -far, 2 * far, 2 * far}},
        {{0, 0, inf, inf}, {0, 0, far, far}},
        {{-inf, 5, inf, 1}, {-far, 5, far, 1}},
        {{nan, nan, nan, 4}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pixelClipRect(c.box), c.expected)
            << c.box.left << " " << c.box.top << " " << c.box.width << " " << c.box.height;
    }
}

TEST_F(ClippedDrawingTest, NestedRectanglesIntersectAndTheOuterScissorIsRestored) {
    const sf::RectangleShape topStrip = filled({0, 0, 200, 50}, sf::Color::Blue);
    // Wrapping the lambda as a drawable lets the second drawClipped run while the first one's clip
    // is still in force.
    const DrawableWrapper outer([&](sf::RenderTarget& t, sf::RenderStates states) {
        // 50..150 cut with the outer 0..100 leaves 50..100 on both axes.
        drawClipped(everywhere, t, states, {50, 50, 100, 100});
        // Drawn after the inner call has returned. The strip is 200 wide, so it ends at x 100 only
        // if the outer clip is back in place.
        t.draw(topStrip, states);
    });
    drawClipped(outer, target, sf::RenderStates::Default, {0, 0, 100, 100});
    const sf::Image image = pixels();
    struct Probe {
        unsigned x, y;
        sf::Color color;
    };
    // Pixel (99, 99) is the last one inside both clips and (100, 99) the first one outside. (150,
    // 25) lies on the strip but beyond the outer clip, so it stays black.
    for (const Probe& p :
         {Probe{75, 75, sf::Color::White}, Probe{50, 50, sf::Color::White}, Probe{99, 99, sf::Color::White},
          Probe{100, 99, sf::Color::Black}, Probe{49, 75, sf::Color::Black},
          Probe{150, 150, sf::Color::Black}, Probe{25, 25, sf::Color::Blue}, Probe{99, 49, sf::Color::Blue},
          Probe{150, 25, sf::Color::Black}}) {
        EXPECT_EQ(image.getPixel(p.x, p.y), p.color) << p.x << "," << p.y;
    }
}

TEST_F(ClippedDrawingTest, TouchingRectanglesDrawNothingAndTheTestEndsWithTheOutermostCall) {
    int innerCalls = 0;
    const DrawableWrapper counted([&](sf::RenderTarget& t, sf::RenderStates states) {
        ++innerCalls;
        t.draw(everywhere, states);
    });
    const DrawableWrapper outer([&](sf::RenderTarget& t, sf::RenderStates states) {
        // The box starts at x 10, just where the outer one ends. The intersection is empty, so the
        // drawable must not be called at all.
        drawClipped(counted, t, states, {10, 0, 10, 10});
        drawClipped(counted, t, states, {5, 5, -10, -10});  // normalised: (-5,-5)..(5,5) overlaps
    });
    drawClipped(outer, target, sf::RenderStates::Default, {0, 0, 10, 10});
    // Only the second, overlapping box reached the drawable.
    EXPECT_EQ(innerCalls, 1);
    target.draw(filled({0, 190, 200, 10}, sf::Color::Red));  // unclipped again
    const sf::Image image = pixels();
    EXPECT_EQ(image.getPixel(12, 5), sf::Color::Black);
    EXPECT_EQ(image.getPixel(150, 195), sf::Color::Red);
}

TEST_F(ClippedDrawingTest, ThrowingDrawableLeavesNoScissorBehind) {
    // Calling an empty std::function throws std::bad_function_call, which gives a drawable that
    // fails in the middle of a clipped draw.
    const DrawableWrapper empty{DrawableWrapper::DrawFunction()};
    EXPECT_THROW(drawClipped(empty, target, sf::RenderStates::Default, {0, 0, 5, 5}), std::bad_function_call);
    // Lies wholly outside the 5 x 5 box of the failed call, so it would stay black if that clip
    // were still active.
    drawClipped(everywhere, target, sf::RenderStates::Default, {100, 100, 10, 10});
    const sf::Image image = pixels();
    EXPECT_EQ(image.getPixel(105, 105), sf::Color::White);
    EXPECT_EQ(image.getPixel(2, 2), sf::Color::Black);
}

TEST_F(ClippedDrawingTest, VertexWrapperDrawsItsRange) {
    // A triangle strip needs this zigzag order, top left, top right, bottom left, bottom right,
    // for its two triangles to fill the 20 x 20 square.
    const std::vector<sf::Vertex> quad = {
        sf::Vertex({0, 0}, sf::Color::Green), sf::Vertex({20, 0}, sf::Color::Green),
        sf::Vertex({0, 20}, sf::Color::Green), sf::Vertex({20, 20}, sf::Color::Green)};
    drawClipped(VertexWrapper(quad.data(), 4, sf::TriangleStrip), target, sf::RenderStates::Default,
                {0, 0, 10, 10});
    const sf::Image image = pixels();
    EXPECT_EQ(image.getPixel(5, 5), sf::Color::Green);
    // Inside the square but past the clip edge at x 10.
    EXPECT_EQ(image.getPixel(15, 5), sf::Color::Black);
}

// Bitmap text drawn at (10, 10) with the test font: "A" covers x 10..11, "B" 13..15,
// both y 10..15.
class BitmapTextDrawingTest : public ClippedDrawingTest {
protected:
    void SetUp() override {
        // This override replaces the base version, which creates and clears the target, so it has
        // to be called explicitly.
        ClippedDrawingTest::SetUp();
        sf::Image sheet = testfont::makeSheet();
        font = BitmapFont::generate(sheet, 0, 1.f, testfont::separator);
        ASSERT_TRUE(font);
        ASSERT_TRUE(texture.loadFromImage(sheet));
        // The font holds a plain pointer to the fixture's texture, so the texture must outlive any
        // drawing of the text.
        font->texture = &texture;
        text.setFont(font.get());
        // With shadow and gradient off the glyphs are plain white, so probes can be compared with
        // exact colours.
        text.setShadowEnabled(false);
        text.setGradientEnabled(false);
        text.setText("AB");
        text.setPosition(10, 10);
        text.updateMinor();
    }

    sf::Image drawn(const sf::Drawable& drawable) {
        target.clear(sf::Color::Black);
        target.draw(drawable);
        return pixels();
    }

    // Draws the text's vertices directly, without the text's own draw call. No transform is
    // passed, so the vertices must already include the text's position.
    sf::Image drawnVertices() {
        target.clear(sf::Color::Black);
        const std::vector<sf::Vertex>& v = text.getVertices();
        target.draw(v.data(), v.size(), sf::Triangles, sf::RenderStates(&texture));
        return pixels();
    }

    // Compares all four channels of each pixel. The length is fixed to the 200 x 200 target, so
    // both images must have that size.
    static bool samePixels(const sf::Image& a, const sf::Image& b, int tolerance = 0) {
        return std::equal(a.getPixelsPtr(), a.getPixelsPtr() + 4 * 200 * 200, b.getPixelsPtr(),
                          [tolerance](sf::Uint8 x, sf::Uint8 y) { return std::abs(x - y) <= tolerance; });
    }

    std::unique_ptr<BitmapFont> font;
    sf::Texture texture;
    // Declared last so that it goes first, before the font it points to.
    BitmapText text;
};

TEST_F(BitmapTextDrawingTest, PlainWrapShrinkAndClip) {
    const sf::Color white = sf::Color::White, black = sf::Color::Black;
    struct Case {
        const char* name;
        BitmapText::MaxSizeBehavior behavior;
        sf::Vector2f maxSize;
        std::vector<std::pair<sf::Vector2u, sf::Color>> probes;
    };
    // A maximum of -1 leaves that direction unlimited. At width 4, wrapping moves B to the next
    // line, so (14, 12) empties and (12, 19) fills. Shrinking to 3.5 closes the gap at x 12 and
    // ends before 14. Clipping keeps B's column 13 and cuts from 14 on.
    const std::vector<Case> cases = {
        {"plain", BitmapText::None, {-1, -1}, {{{11, 12}, white}, {{12, 12}, black}, {{15, 15}, white}}},
        {"wrap", BitmapText::Wrap, {4, -1}, {{{11, 12}, white}, {{14, 12}, black}, {{12, 19}, white}}},
        {"shrink", BitmapText::Shrink, {3.5f, -1}, {{{10, 12}, white}, {{12, 12}, white}, {{14, 12}, black}}},
        {"clip", BitmapText::Clip, {4, 6}, {{{11, 12}, white}, {{13, 12}, white}, {{14, 12}, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text object serves all cases, so each one sets both the behaviour and the size
        // and nothing carries over.
        text.setMaxSizeBehavior(c.behavior);
        text.setMaxSize(c.maxSize);
        const sf::Image image = drawn(text);
        for (const auto& [point, color] : c.probes) {
            EXPECT_EQ(image.getPixel(point.x, point.y), color) << point.x << "," << point.y;
        }
        // Clipped vertices carry truncated interpolated colours: white may become 253.
        EXPECT_TRUE(samePixels(image, drawnVertices(), 3));
    }
}

TEST_F(BitmapTextDrawingTest, CopyDrawsTheSamePixels) {
    // The literal is split because a hex escape takes in every hex digit that follows: b, A and B
    // are such digits and would become part of \x03.
    text.setText(
        "\x03"
        "bAB\nBA");
    const BitmapText copy(text);
    // No tolerance here: the copy has to match the original byte for byte.
    EXPECT_TRUE(samePixels(drawn(text), drawn(copy)));
}

}  // namespace
