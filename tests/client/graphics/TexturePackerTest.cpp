/*
 * Packs solid-colour images into a texture page and checks where they land, which ids they get,
 * how the page grows and when writes are refused. Adding an image yields an id or packFailure, and
 * that id is what the rectangle lookup, update and free calls take. A packer built without an
 * image starts at 256x256 and doubles up to the maximum given to it. Neighbouring images stay one
 * pixel apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "client/graphics/TexturePacker.h"
#include "support/LogCapture.h"

namespace {

sf::Image solid(unsigned int width, unsigned int height, sf::Color color = sf::Color::Red) {
    sf::Image image;
    image.create(width, height, color);
    return image;
}

class TexturePackerTest : public ::testing::Test {
protected:
    TexturePackerTest() { Logger("TexturePacker").getSpdLogger()->set_level(spdlog::level::trace); }
    sf::IntRect place(TexturePacker& packer, unsigned int w, unsigned int h) {
        return packer.getImageRect(packer.add(solid(w, h)));
    }
};

TEST_F(TexturePackerTest, Placements) {
    struct Case {
        std::vector<sf::Vector2u> sizes;
        std::vector<sf::IntRect> expected;
    };
    // In a 256-wide page, a 100-wide image and its gap leave 155 columns, too few for 200, so the
    // second image goes below at y = 101. An image of exactly 256x256 fits because no gap is
    // needed at the page edge.
    const std::vector<Case> cases = {
        {{{1, 1}, {1, 1}}, {{0, 0, 1, 1}, {2, 0, 1, 1}}},
        {{{100, 100}, {200, 50}}, {{0, 0, 100, 100}, {0, 101, 200, 50}}},
        {{{256, 256}}, {{0, 0, 256, 256}}},
        {{{300, 10}}, {{0, 0, 300, 10}}},
    };
    for (const Case& c : cases) {
        TexturePacker packer(1024);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const std::int32_t id = packer.add(solid(c.sizes[i].x, c.sizes[i].y));
            EXPECT_EQ(id, static_cast<std::int32_t>(i));
            EXPECT_EQ(packer.getImageRect(id), c.expected[i]) << c.sizes[i].x << "x" << c.sizes[i].y;
        }
    }
}

TEST_F(TexturePackerTest, FreedSpaceIsReusedUnderANewId) {
    TexturePacker packer(1024);
    EXPECT_EQ(packer.add(solid(10, 10)), 0);
    packer.free(0);
    EXPECT_FALSE(packer.isValidNode(0));
    EXPECT_EQ(packer.getImageRect(0), sf::IntRect());
    // Ids are not reused, so the stale id 0 cannot reach the image that now fills the same place.
    EXPECT_EQ(packer.add(solid(10, 10)), 1);
    EXPECT_EQ(packer.getImageRect(1), sf::IntRect(0, 0, 10, 10));
    packer.free(1);
    // A 9-wide image in the freed 10-wide leaf leaves only the gap, a stub.
    EXPECT_EQ(packer.getImageRect(packer.add(solid(9, 10))), sf::IntRect(0, 0, 9, 10));
    // The image and its gap use up columns 0 to 9, and column 10 separates that leaf from the
    // next, so this one lands at 11.
    EXPECT_EQ(packer.getImageRect(packer.add(solid(1, 10))), sf::IntRect(11, 0, 1, 10));
    EXPECT_FALSE(packer.empty());
}

TEST_F(TexturePackerTest, GrowthUpToTheMaximumThenShrinkBack) {
    testsupport::LogCapture log{{"TexturePacker"}, testsupport::LogCapture::LoggersLevel};
    TexturePacker packer(1024);
    EXPECT_EQ(log.take(), "debug|Changing texture packer size from 0x0 to 256x256\n");
    EXPECT_EQ(packer.add(solid(300, 10)), 0);
    EXPECT_EQ(packer.getTexture().getSize(), sf::Vector2u(512, 512));
    EXPECT_EQ(log.take(), "debug|Changing texture packer size from 256x256 to 512x512\n");

    // The packer tries 1024, fails at 2048 and goes back to 512, the size before the call, with
    // image 0 still in place.
    EXPECT_EQ(packer.add(solid(1100, 1)), TexturePacker::packFailure);
    EXPECT_EQ(log.take(),
              "debug|Changing texture packer size from 512x512 to 1024x1024\n"
              "debug|Changing texture packer size from 1024x1024 to 2048x2048\n"
              "warning|Failed to create texture of size 2048x2048 (maximum texture size exceeded)\n"
              "debug|Changing texture packer size from 1024x1024 to 512x512\n");
    EXPECT_EQ(packer.getTexture().getSize(), sf::Vector2u(512, 512));
    EXPECT_EQ(packer.getImageRect(0), sf::IntRect(0, 0, 300, 10));

    TexturePacker empty(1024);
    EXPECT_EQ(empty.add(solid(2000, 2000)), TexturePacker::packFailure);
    EXPECT_EQ(empty.getTexture().getSize(), sf::Vector2u(256, 256));
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.add(solid(0, 5)), TexturePacker::packFailure);
}

TEST_F(TexturePackerTest, ImagesGetATransparentFrame) {
    TexturePacker packer(256);
    packer.add(solid(2, 2, sf::Color::Red));
    packer.add(solid(2, 2, sf::Color::Green));
    // The images lie at (0, 0) and (3, 0), so column 2 parts them, while column 5 and row 2 belong
    // to the frame of the second.
    const sf::Image content = packer.getTexture().copyToImage();
    EXPECT_EQ(content.getPixel(1, 1), sf::Color::Red);
    EXPECT_EQ(content.getPixel(2, 0), sf::Color::Transparent);  // the gap
    EXPECT_EQ(content.getPixel(3, 0), sf::Color::Green);
    EXPECT_EQ(content.getPixel(5, 0), sf::Color::Transparent);
    EXPECT_EQ(content.getPixel(3, 2), sf::Color::Transparent);

    TexturePacker whole(256);
    // A full-size image leaves no room for a frame, and its last pixel must survive.
    whole.add(solid(256, 256, sf::Color::Blue));
    EXPECT_EQ(whole.getTexture().copyToImage().getPixel(255, 255), sf::Color::Blue);
}

TEST_F(TexturePackerTest, UpdateRegions) {
    TexturePacker packer(256);
    const std::int32_t id = packer.add(solid(4, 4));
    const std::vector<std::uint8_t> pixels(64, 0xff);
    struct Case {
        sf::IntRect region;
        bool accepted;
    };
    // Regions are relative to the image, and {3, 3, 1, 1} just reaches its last pixel. The INT_MAX
    // rows catch a bounds check that adds position and size: 1 + INT_MAX does not fit in an int,
    // and a wrapped sum would look small enough.
    const std::vector<Case> cases = {
        {{0, 0, 4, 4}, true},        {{3, 3, 1, 1}, true},
        {{0, 0, 5, 4}, false},       {{-1, 0, 1, 1}, false},
        {{0, -1, 1, 1}, false},      {{0, 0, 0, 4}, false},
        {{0, 0, -1, -1}, false},     {{1, 1, INT_MAX, 1}, false},
        {{INT_MAX, 0, 1, 1}, false}, {{0, INT_MAX, 1, INT_MAX}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packer.update(id, c.region, pixels.data()), c.accepted)
            << c.region.left << "," << c.region.top << "," << c.region.width << "," << c.region.height;
    // On a shared page the whole-page id can be asked for its rectangle but not written to; such a
    // write could cover packed images.
    EXPECT_FALSE(packer.update(TexturePacker::fullImage, {0, 0, 1, 1}, pixels.data()));
    EXPECT_FALSE(packer.isValidNode(TexturePacker::fullImage));
    EXPECT_EQ(packer.getImageRect(TexturePacker::fullImage), sf::IntRect(0, 0, 256, 256));
    packer.free(id);
    EXPECT_FALSE(packer.update(id, {0, 0, 1, 1}, pixels.data()));
}

TEST_F(TexturePackerTest, PageOfItsOwnAcceptsWholePageWrites) {
    TexturePacker page(solid(3, 2, sf::Color::Red), 256);
    // The image that makes the page is not a packed node, so the page counts as empty.
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(page.getImageRect(TexturePacker::fullImage), sf::IntRect(0, 0, 3, 2));
    const std::vector<std::uint8_t> pixels = {0, 0, 255, 255};
    // (2, 1) is the last pixel of the 3x2 page; x = 3 is already outside.
    EXPECT_TRUE(page.update(TexturePacker::fullImage, {2, 1, 1, 1}, pixels.data()));
    EXPECT_FALSE(page.update(TexturePacker::fullImage, {3, 0, 1, 1}, pixels.data()));
    const sf::Image content = page.getTexture().copyToImage();
    EXPECT_EQ(content.getPixel(0, 0), sf::Color::Red);
    EXPECT_EQ(content.getPixel(2, 1), sf::Color::Blue);

    TexturePacker tooLarge(solid(300, 1), 256);
    EXPECT_EQ(tooLarge.getImageRect(TexturePacker::fullImage), sf::IntRect());
}

TEST_F(TexturePackerTest, HandlesFreeTheirSpaceAndOutliveThePacker) {
    // Declared outside the block so that it is destroyed after the packer.
    TexturePacker::Handle outliving;
    {
        TexturePacker packer(256);
        {
            TexturePacker::Handle handle(packer, packer.add(solid(5, 5)));
            TexturePacker::Handle copy = handle;
            EXPECT_EQ(copy.getImageRect(), sf::IntRect(0, 0, 5, 5));
        }
        // Both copies are gone by now, and with the last one node 0 was freed.
        EXPECT_FALSE(packer.isValidNode(0));
        outliving = TexturePacker::Handle(packer, packer.add(solid(5, 5)));
        EXPECT_EQ(outliving.getNodeID(), 1);
    }
    EXPECT_EQ(outliving.getImageRect(), sf::IntRect());
}

}  // namespace
