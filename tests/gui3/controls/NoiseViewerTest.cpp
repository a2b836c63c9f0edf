/*
 * Compares the noise viewer's texture, pixel by pixel, with values computed here from the same
 * noise function. The tests vary size, settings and octaves, and check both when a new image is
 * made and when the last one must stay. A size that can't be used makes the texture invalid but
 * keeps its old content, which several tests rely on.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "gui3/controls/NoiseViewer.h"
#include "gui3/core/GlDriverPin.h"
#include "gui3/core/GuiTestSupport.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// The grey level the viewer must show at (j, i) for the given octave count.
std::uint8_t expectedGrey(const RidgedMFSettings& s, int octaves, unsigned j, unsigned i) {
    // Column j samples x = 1000 + j and row i samples y = 500 + i, whatever the viewer's size, so
    // a larger viewer shows more of the noise and doesn't stretch it.
    const float v = gen::ridgedMF(1000 + static_cast<int>(j), 500 + static_cast<int>(i), s.seed, s.lacunarity,
                                  s.gain, s.offset, octaves, s.scaleX, s.scaleY);
    // NaN needs its own test because each comparison with it is false; it would otherwise reach
    // the cast below, which is undefined for NaN.
    if (v >= 1 || std::isnan(v)) return 255;
    if (v <= 0) return 0;
    // Cuts the fraction off: 0.5 gives 127.5 and so 127.
    return static_cast<std::uint8_t>(v * 255);
}

// Checks every pixel of the texture against the noise and returns the distinct grey levels.
std::set<int> expectNoiseImage(const NoiseViewer& viewer, int octaves) {
    // An empty texture gives no pixels to check and an empty set, so callers must make sure there
    // is an image.
    const sf::Image image = viewer.getTexture().copyToImage();
    std::set<int> levels;
    for (unsigned i = 0; i < image.getSize().y; ++i) {
        for (unsigned j = 0; j < image.getSize().x; ++j) {
            const std::uint8_t g = expectedGrey(viewer.getSettings(), octaves, j, i);
            EXPECT_EQ(image.getPixel(j, i), sf::Color(g, g, g, 255)) << "pixel " << j << ", " << i;
            levels.insert(g);
        }
    }
    return levels;
}

class NoiseViewerTest : public ::testing::Test {
protected:
    void SetUp() override { gltest::pinLoadedDrivers(); }

    NoiseViewer viewer;
};

TEST_F(NoiseViewerTest, NewViewerHasDefaultsAndNoImage) {
    const RidgedMFSettings s = viewer.getSettings();
    EXPECT_EQ(s.seed, 1223535);
    EXPECT_EQ(s.lacunarity, 0.25f);
    EXPECT_EQ(s.gain, 0.2f);
    EXPECT_EQ(s.offset, 1.0f);
    EXPECT_EQ(s.octaves, 5.0f);
    EXPECT_EQ(s.scaleX, 0.08f);
    EXPECT_EQ(s.scaleY, 0.08f);
    EXPECT_TRUE(viewer.isComplex());
    EXPECT_FALSE(viewer.isTextureValid());
    // With no valid texture, update must not create one.
    viewer.update();
    EXPECT_EQ(viewer.getTexture().getSize(), sf::Vector2u(0, 0));
}

TEST_F(NoiseViewerTest, PixelsSampleTheNoiseFromOffsetOrigin) {
    viewer.setSize(23, 17);
    ASSERT_TRUE(viewer.isTextureValid());
    ASSERT_EQ(viewer.getTexture().getSize(), sf::Vector2u(23, 17));
    // The level count guards against a flat image, and the unequal sides would reveal swapped
    // axes.
    EXPECT_GT(expectNoiseImage(viewer, 5).size(), 10u);

    // A viewer of another shape shows the same top-left area.
    NoiseViewer narrow;
    narrow.setSize(4, 30);
    expectNoiseImage(narrow, 5);
}

TEST_F(NoiseViewerTest, SizeRules) {
    const unsigned maximum = sf::Texture::getMaximumSize();
    struct Case {
        float width, height;
        bool valid;
        sf::Vector2u texture;  // what the texture holds afterwards
    };
    // The order matters: one viewer runs through all rows, so a rejected size expects the texture
    // left by the last accepted one. Fractions are cut off, so 1.9 by 2.2 gives 1 by 2, and the
    // maximum plus 0.5 still fits while the maximum plus 1 doesn't.
    const Case cases[] = {
        {0.5f, 100, false, {0, 0}},
        {1.9f, 2.2f, true, {1, 2}},
        // Below one pixel the last image stays.
        {100, 0.99f, false, {1, 2}},
        {inf, 10, false, {1, 2}},
        {10, nan, false, {1, 2}},
        {-inf, 10, false, {1, 2}},
        {static_cast<float>(maximum) + 1, 1, false, {1, 2}},
        {1e30f, 1e30f, false, {1, 2}},
        {static_cast<float>(maximum) + 0.5f, 1, true, {maximum, 1}},
        {3, 2, true, {3, 2}},
    };
    for (const Case& c : cases) {
        viewer.setSize(c.width, c.height);
        EXPECT_EQ(viewer.isTextureValid(), c.valid) << c.width << " x " << c.height;
        EXPECT_EQ(viewer.getTexture().getSize(), c.texture) << c.width << " x " << c.height;
    }
    expectNoiseImage(viewer, 5);
}

TEST_F(NoiseViewerTest, SettingsShowOnlyAfterUpdateOrResize) {
    viewer.setSize(6, 5);
    const sf::Image before = viewer.getTexture().copyToImage();
    RidgedMFSettings other = viewer.getSettings();
    other.seed = 77;
    viewer.setSettings(other);
    EXPECT_EQ(viewer.getSettings().seed, 77);
    const sf::Image unchanged = viewer.getTexture().copyToImage();
    // Four bytes for each of the 6 by 5 pixels.
    EXPECT_EQ(std::memcmp(before.getPixelsPtr(), unchanged.getPixelsPtr(), 6 * 5 * 4), 0);

    viewer.update();
    const sf::Image after = viewer.getTexture().copyToImage();
    EXPECT_NE(std::memcmp(before.getPixelsPtr(), after.getPixelsPtr(), 6 * 5 * 4), 0);
    expectNoiseImage(viewer, 5);

    // An invalid texture is not rendered again.
    viewer.setSize(0, 5);
    // Back to the first seed, whose image is known to differ from the current one, so a render
    // that shouldn't happen would show in the bytes.
    other.seed = 1223535;
    viewer.setSettings(other);
    viewer.update();
    EXPECT_EQ(std::memcmp(after.getPixelsPtr(), viewer.getTexture().copyToImage().getPixelsPtr(), 6 * 5 * 4),
              0);
}

TEST_F(NoiseViewerTest, OctavesAreTruncatedAndRangeChecked) {
    struct Case {
        float octaves;
        int used;
    };
    // Fractions are cut off, so 2.9 uses 2 octaves. Negative values, NaN, infinity and values too
    // large for an int, such as 3e9, must give 0; converting the latter directly to int would be
    // undefined.
    const Case cases[] = {{2.9f, 2}, {1.0f, 1}, {0.5f, 0}, {-1.5f, 0},
                          {nan, 0},  {inf, 0},  {3e9f, 0}, {-3e9f, 0}};
    viewer.setSize(9, 7);
    for (const Case& c : cases) {
        RidgedMFSettings s = viewer.getSettings();
        s.octaves = c.octaves;
        viewer.setSettings(s);
        viewer.update();
        SCOPED_TRACE(c.octaves);
        const std::set<int> levels = expectNoiseImage(viewer, c.used);
        // Zero octaves sum to nothing, so the whole image must be black.
        if (c.used == 0) {
            EXPECT_EQ(levels, std::set<int>{0});
        }
    }
}

TEST_F(NoiseViewerTest, DrawsTheLastImageAtItsOrigin) {
    viewer.setSize(5, 4);
    const sf::Image image = viewer.getTexture().copyToImage();
    // Too narrow for a new image, so the texture is invalid but still holds the 5 by 4 one, which
    // must be drawn.
    viewer.setSize(0.5f, 4);
    ASSERT_FALSE(viewer.isTextureValid());

    sf::RenderTexture target;
    ASSERT_TRUE(target.create(16, 16));
    // The viewer's pixels have equal red, green and blue, so blue can't be mistaken for one of
    // them.
    target.clear(sf::Color::Blue);
    sf::RenderStates states;
    // Moves the image to columns 3 to 7 and rows 2 to 5; target pixel (3, 2) shows image pixel (0,
    // 0).
    states.transform.translate(3, 2);
    viewer.onRender(target, states);
    target.display();
    const sf::Image frame = target.getTexture().copyToImage();
    for (unsigned y = 0; y < 16; ++y) {
        for (unsigned x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(frame.getPixel(x, y), inside ? image.getPixel(x - 3, y - 2) : sf::Color::Blue)
                << x << ", " << y;
        }
    }
}

}  // namespace
