/*
 * Tests free helper functions for images, colours, transforms, views and vertex arrays. The image
 * tests feed byte buffers to the loader, either built by hand in a raw form or read back from a
 * PNG that SFML has written. The colour tests pin down truncation, clamping and the handling of
 * NaN, and the geometry tests compare small results worked out by hand. The tests share no state
 * apart from the raw image builder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gui3/core/FloatColor.h"
#include "gui3/core/UtilitiesSf.h"

namespace {

// Builds a 12-byte header, made of four marker bytes and then width and height with the low byte
// first, followed by pixel bytes counting up from 1. The pixel byte count is independent of the
// dimensions so that callers can make data that does not match its header.
std::vector<unsigned char> rawImage(std::uint32_t width, std::uint32_t height, std::size_t pixelBytes) {
    std::vector<unsigned char> data = {0x01, 0x89, 0x00, 0x89};
    for (std::uint32_t value : {width, height}) {
        for (int shift = 0; shift < 32; shift += 8) {
            data.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    for (std::size_t i = 0; i < pixelBytes; ++i) {
        data.push_back(static_cast<unsigned char>(i + 1));
    }
    return data;
}

TEST(UtilitiesSfTest, LoadImageRawForm) {
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        bool loads;
        sf::Vector2u size;
    };
    // A pixel takes four bytes, so 2 x 1 needs exactly 8, and one more or less is refused. For
    // 0x10000 x 0x10000 the product is 2^32, which wraps to 0 in 32 bits and would then wrongly
    // match the empty pixel data.
    const std::vector<Case> cases = {
        {"exact size", rawImage(2, 1, 8), true, {2, 1}},
        {"one byte more", rawImage(2, 1, 9), false, {0, 0}},
        {"one byte less", rawImage(2, 1, 7), false, {0, 0}},
        {"0 x 0", rawImage(0, 0, 0), true, {0, 0}},
        {"size product overflowing 32 bits", rawImage(0x10000, 0x10000, 0), false, {0, 0}},
        {"header only, truncated", std::vector<unsigned char>{0x01, 0x89, 0x00}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sf::Image image;
        EXPECT_EQ(loadImage(c.data.data(), static_cast<unsigned>(c.data.size()), image), c.loads);
        // The image is new for each case, so a refused load must leave it at 0 x 0.
        EXPECT_EQ(image.getSize(), c.size);
    }
    sf::Image image;
    const std::vector<unsigned char> data = rawImage(2, 1, 8);
    ASSERT_TRUE(loadImage(data.data(), static_cast<unsigned>(data.size()), image));
    // The second pixel starts at the fifth pixel byte, hence 5, 6, 7, 8 as red, green, blue and
    // alpha.
    EXPECT_EQ(image.getPixel(1, 0), sf::Color(5, 6, 7, 8));
    EXPECT_FALSE(loadImage(nullptr, 20, image));
}

TEST(UtilitiesSfTest, LoadImageHandsOtherFormatsToTheDecoder) {
    sf::Image source;
    source.create(3, 2, sf::Color(9, 8, 7, 255));
    std::vector<unsigned char> png;
    // A one-pixel BMP written by hand would do as well; a PNG through SFML is simplest.
    const std::string path = ::testing::TempDir() + "gm_loadimage.png";
    ASSERT_TRUE(source.saveToFile(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // The result of fgetc stays an int until it is compared, since a 0xFF byte stored in a char
    // could be taken for EOF and end the read early.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        png.push_back(static_cast<unsigned char>(c));
    }
    std::fclose(file);
    // The file is removed before the decoding checks, so a failure there leaves nothing behind in
    // the temporary directory.
    std::remove(path.c_str());
    sf::Image image;
    ASSERT_TRUE(loadImage(png.data(), static_cast<unsigned>(png.size()), image));
    EXPECT_EQ(image.getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(image.getPixel(2, 1), sf::Color(9, 8, 7, 255));
}

TEST(UtilitiesSfTest, FloatColorConversions) {
    // Components are clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so
    // 127, and 0.999 gives 254.7 and so 254.
    EXPECT_EQ(sf::Color(FloatColor(1.5f, -0.2f, 0.5f, 1.f)), sf::Color(255, 0, 127, 255));
    EXPECT_EQ(sf::Color(FloatColor(0.999f, 1.f, 0.f, 0.f)), sf::Color(254, 255, 0, 0));
    EXPECT_EQ(sf::Color(FloatColor(std::nanf(""), 2.f, 0.f, 1.f)), sf::Color(0, 255, 0, 255));
    EXPECT_EQ(sf::Color(FloatColor()), sf::Color::White);
    const FloatColor fromColor(sf::Color(255, 51, 0, 255));
    EXPECT_FLOAT_EQ(fromColor.g, 0.2f);
    const FloatColor mixed = FloatColor::interpolate({0, 0, 0, 1}, {1, 1, 1, 1}, 0.25f);
    EXPECT_FLOAT_EQ(mixed.r, 0.25f);
    EXPECT_FLOAT_EQ(mixed.a, 1.f);
    FloatColor c(0.5f, 0.5f, 0.5f, 0.5f);
    c *= FloatColor(0.5f, 1.f, 2.f, 0.f);
    c += FloatColor(0.1f, 0.f, 0.f, 0.f);
    c -= FloatColor(0.f, 0.5f, 0.f, 0.f);
    c /= 2.f;
    // Red goes 0.5 * 0.5 = 0.25, plus 0.1 is 0.35, halved is 0.175. Green is 0.5 - 0.5 = 0, and
    // blue is 0.5 * 2 = 1, halved to 0.5.
    EXPECT_FLOAT_EQ(c.r, 0.175f);
    EXPECT_FLOAT_EQ(c.g, 0.f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ((c * 2.f).b, 1.f);
}

TEST(UtilitiesSfTest, ColourProductsTruncateAndClamp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Multiplying scales alpha along with the colour, whereas dividing leaves alpha out and
    // returns 255: an input alpha of 10 does not survive the next line. fadeColor touches alpha
    // alone.
    EXPECT_EQ(sf::Color(255, 0, 0, 255) * 0.5f, sf::Color(127, 0, 0, 127));
    EXPECT_EQ(sf::Color(200, 100, 50, 10) / 2.f, sf::Color(100, 50, 25, 255));
    EXPECT_EQ(fadeColor(sf::Color(10, 20, 30, 200), 0.5f), sf::Color(10, 20, 30, 100));
    // Factors outside the intended range clamp; NaN gives 0.
    EXPECT_EQ(sf::Color(200, 100, 0, 1) * 3.f, sf::Color(255, 255, 0, 3));
    EXPECT_EQ(sf::Color(200, 100, 0, 1) * -1.f, sf::Color(0, 0, 0, 0));
    EXPECT_EQ(sf::Color(200, 100, 0, 1) * nan, sf::Color(0, 0, 0, 0));
    // The colour channels are nonzero here, so dividing by zero gives infinities that clamp to
    // 255.
    EXPECT_EQ(sf::Color(200, 100, 50, 1) / 0.f, sf::Color(255, 255, 255, 255));
    EXPECT_EQ(sf::Color(200, 100, 50, 1) / nan, sf::Color(0, 0, 0, 255));
    EXPECT_EQ(fadeColor(sf::Color(1, 2, 3, 200), 2.f), sf::Color(1, 2, 3, 255));
    EXPECT_EQ(fadeColor(sf::Color(1, 2, 3, 200), nan), sf::Color(1, 2, 3, 0));
}

TEST(UtilitiesSfTest, GeometryHelpers) {
    // A vector is a direction, so translation has no effect on it, while scaling does.
    EXPECT_EQ(transformVector(sf::Transform().translate(5, 6), {1, 2}), sf::Vector2f(1, 2));
    EXPECT_EQ(transformVector(sf::Transform().scale(2, 2), {1, 2}), sf::Vector2f(2, 4));
    sf::View view(sf::Vector2f(10, 20), sf::Vector2f(100, 50));
    // The rectangle starts half a size before the centre: 10 - 50 = -40 and 20 - 25 = -5.
    EXPECT_EQ(viewToRect(view), sf::FloatRect(-40, -5, 100, 50));
    zoomView(view, 2, 0.5f);
    EXPECT_EQ(view.getSize(), sf::Vector2f(200, 25));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(10, 20));
}

TEST(UtilitiesSfTest, AppendVertexRectPerPrimitiveType) {
    const sf::Color tl(1, 0, 0), tr(2, 0, 0), br(3, 0, 0), bl(4, 0, 0);
    struct Case {
        sf::PrimitiveType type;
        std::vector<sf::Color> corners;
    };
    // The lists give the exact order in which corners are appended for each primitive type. The
    // line strip repeats its first corner to close the outline, and points and fans get no
    // vertices.
    const std::vector<Case> cases = {
        {sf::Triangles, {tl, tr, bl, tr, br, bl}},
        {sf::TriangleStrip, {tr, tl, br, bl}},
        {sf::Quads, {tl, bl, br, tr}},
        {sf::Lines, {tl, bl, bl, br, br, tr, tr, tl}},
        {sf::LineStrip, {tl, bl, br, tr, tl}},
        {sf::Points, {}},
        {sf::TriangleFan, {}},
    };
    // Each corner has its own red value, so the colour tells which position to expect. The
    // rectangle has left 1, top 2, width 3 and height 4, which puts its right side at 4 and its
    // bottom at 6.
    const auto cornerOf = [&](sf::Color c) {
        return c == tl   ? sf::Vector2f(1, 2)
               : c == tr ? sf::Vector2f(4, 2)
               : c == br ? sf::Vector2f(4, 6)
                         : sf::Vector2f(1, 6);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        sf::VertexArray array(c.type);
        appendVertexRect(array, {1, 2, 3, 4}, tl, tr, br, bl);
        ASSERT_EQ(array.getVertexCount(), c.corners.size());
        for (std::size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_EQ(array[i].color, c.corners[i]);
            EXPECT_EQ(array[i].position, cornerOf(c.corners[i]));
            EXPECT_EQ(array[i].texCoords, sf::Vector2f());
        }
    }
    sf::VertexArray single(sf::Quads);
    appendVertexRect(single, {0, 0, 1, 1}, sf::Color::Red);
    ASSERT_EQ(single.getVertexCount(), 4u);
    EXPECT_EQ(single[3].color, sf::Color::Red);
}

}  // namespace
