/*
 * Checks how a font description is measured from a sheet image whose cells are divided by
 * separator-coloured pixels. generate() finds the cell width along pixel row 1 and the cell height
 * down column 0, then measures each glyph. On success it also rewrites the image's key colours to
 * transparent; on failure it returns null and leaves the image alone. The small images are built
 * by hand so that every expected number can be counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gui3/core/BitmapFont.h"
#include "gui3/core/FontSheet.h"

namespace {

const sf::Color grey(128, 128, 128, 255);

// Builds a white image with single grey pixels at the given positions. Each position must lie
// inside the image, so a 0 x 0 image takes an empty list.
sf::Image imageOf(unsigned width, unsigned height, std::initializer_list<sf::Vector2u> separators) {
    sf::Image image;
    image.create(width, height, sf::Color::White);
    for (const sf::Vector2u& p : separators) {
        image.setPixel(p.x, p.y, grey);
    }
    return image;
}

// The smallest useful sheet. In row 1 the separator at x = 1 gives width 1, and in column 0 the
// one at y = 2 gives height 2. Columns are (3 + 1) / (1 + 1) = 2 in a single row, so two glyphs
// cover characters 65 and 66.
TEST(BitmapFontTest, ThreeByThreeSheet) {
    sf::Image image = imageOf(3, 3, {{1, 1}, {0, 2}});
    const auto font = BitmapFont::generate(image, 65, 2.f, grey);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->cellWidth, 1u);
    EXPECT_EQ(font->cellHeight, 2u);
    EXPECT_EQ(font->spacing, 1u);
    EXPECT_EQ(font->charsPerRow, 2u);
    EXPECT_EQ(font->glyphWidths, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(font->firstChar, 65u);
    EXPECT_EQ(font->lastChar, 66u);
    EXPECT_EQ(font->scale, 2.f);
    EXPECT_EQ(font->texture, nullptr);
    EXPECT_EQ(font->offsetX, 0u);
}

TEST(BitmapFontTest, SheetsWithoutAGridGiveNullAndStayUnchanged) {
    struct Case {
        const char* name;
        sf::Image image;
    };
    // Each image spoils one of the two measurements: the row or column is missing, has no
    // separator, or starts with one, which would make a cell of size 0.
    Case cases[] = {
        {"1 pixel wide", imageOf(1, 5, {{0, 2}})},
        {"1 pixel high", imageOf(5, 1, {{2, 0}})},
        {"0 x 0", imageOf(0, 0, {})},
        {"no separator in row 1", imageOf(4, 4, {{0, 2}})},
        {"row 1 starts with a separator", imageOf(4, 4, {{0, 1}, {0, 2}})},
        {"no separator in column 0", imageOf(4, 4, {{2, 1}})},
        {"column 0 starts with a separator", imageOf(4, 4, {{0, 0}, {2, 1}})},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sf::Image before = c.image;
        EXPECT_FALSE(BitmapFont::generate(c.image, 0, 1.f, grey));
        // A successful call changes pixels, so comparing all bytes (four per pixel) shows that
        // nothing was written before the sheet was rejected. The 0 x 0 image compares as two empty
        // ranges.
        EXPECT_EQ(
            std::vector<sf::Uint8>(c.image.getPixelsPtr(),
                                   c.image.getPixelsPtr() + 4 * c.image.getSize().x * c.image.getSize().y),
            std::vector<sf::Uint8>(before.getPixelsPtr(),
                                   before.getPixelsPtr() + 4 * before.getSize().x * before.getSize().y));
    }
}

TEST(BitmapFontTest, BuiltSheetMeasuresEveryGlyph) {
    const auto font = testfont::makeFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->cellWidth, testfont::cellWidth);
    EXPECT_EQ(font->cellHeight, testfont::cellHeight);
    EXPECT_EQ(font->charsPerRow, testfont::columns);
    ASSERT_EQ(font->glyphWidths.size(), testfont::columns * testfont::rows);
    // lastChar is inclusive, hence the + 1.
    EXPECT_EQ(font->lastChar - font->firstChar + 1, font->glyphWidths.size());
    for (unsigned c = 0; c < font->glyphWidths.size(); ++c) {
        EXPECT_EQ(font->glyphWidths[c], testfont::glyphWidth(c)) << c;
    }
}

// A column starts every 2 + 2 = 4 pixels, so the third starts at x = 8 in a 9-pixel image and
// keeps one pixel. Its glyph must be measured only up to the edge.
TEST(BitmapFontTest, WiderSpacingAndCutLastColumn) {
    // Cells 2 x 2 with two-pixel separators; the image's right edge cuts the third column.
    sf::Image image;
    image.create(9, 6, sf::Color::White);
    for (unsigned y = 0; y < 6; ++y) {
        for (unsigned x : {2u, 3u, 6u, 7u}) {
            image.setPixel(x, y, grey);
        }
    }
    for (unsigned x = 0; x < 9; ++x) {
        image.setPixel(x, 2, grey);
        image.setPixel(x, 3, grey);
    }
    const auto font = BitmapFont::generate(image, 0, 1.f, grey);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->spacing, 2u);
    EXPECT_EQ(font->charsPerRow, 3u);  // (9 + 1) / (2 + 1), counted with one-pixel separators
    // Row 0: x0 = 0, 4, 8 (cut to 1 pixel); row 1 at y0 = 4: same widths.
    EXPECT_EQ(font->glyphWidths, (std::vector<std::uint8_t>{2, 2, 1, 2, 2, 1}));
}

// Only alpha is cleared for separators; their colour channels stay at 128. Black must match
// exactly, so (1, 1, 1) remains opaque and can be used for dark glyph pixels.
TEST(BitmapFontTest, BlackAndSeparatorPixelsBecomeTransparent) {
    sf::Image image = imageOf(3, 3, {{1, 1}, {0, 2}});
    image.setPixel(0, 0, sf::Color::Black);
    image.setPixel(2, 0, sf::Color(1, 1, 1, 255));
    ASSERT_TRUE(BitmapFont::generate(image, 0, 1.f, grey));
    EXPECT_EQ(image.getPixel(0, 0), sf::Color(0, 0, 0, 0));
    EXPECT_EQ(image.getPixel(1, 1), sf::Color(128, 128, 128, 0));
    EXPECT_EQ(image.getPixel(2, 0), sf::Color(1, 1, 1, 255));
    EXPECT_EQ(image.getPixel(2, 2), sf::Color::White);
}

TEST(BitmapFontTest, DefaultRecord) {
    const BitmapFont font;
    EXPECT_EQ(font.cellWidth, 8u);
    EXPECT_EQ(font.cellHeight, 8u);
    EXPECT_EQ(font.charsPerRow, 16u);
    EXPECT_EQ(font.spacing, 1u);
    EXPECT_EQ(font.glyphWidths, std::vector<std::uint8_t>{0});
}

}  // namespace
