/*
 * Draws a bitmap font sheet pixel by pixel and passes it to BitmapFont::generate, so tests can
 * work out a glyph's cell and width by arithmetic.
 */
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <memory>

#include "gui3/core/BitmapFont.h"

// A glyph sheet built in code: 16 x 8 cells of 4 x 6 pixels between one-pixel grey
// separators. Glyph c is 1 + c % 4 pixels wide and fills its cell's height in white.
namespace testfont {

constexpr unsigned cellWidth = 4;
constexpr unsigned cellHeight = 6;
constexpr unsigned columns = 16;
constexpr unsigned rows = 8;
const sf::Color separator(128, 128, 128, 255);

inline unsigned glyphWidth(unsigned c) { return 1 + c % 4; }

inline sf::Image makeSheet() {
    sf::Image image;
    // Separators stand between cells and not at the outer edge, hence the -1: 16 * 5 - 1 = 79
    // pixels wide and 8 * 7 - 1 = 55 high.
    image.create(columns * (cellWidth + 1) - 1, rows * (cellHeight + 1) - 1, sf::Color::Black);
    for (unsigned x = 0; x < image.getSize().x; ++x) {
        for (unsigned row = 1; row < rows; ++row) {
            image.setPixel(x, row * (cellHeight + 1) - 1, separator);
        }
    }
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned column = 1; column < columns; ++column) {
            image.setPixel(column * (cellWidth + 1) - 1, y, separator);
        }
    }
    for (unsigned c = 0; c < columns * rows; ++c) {
        // Glyph 65 sits in column 1 of row 4, so its cell starts at (5, 28), and it is 2 pixels
        // wide.
        const unsigned x0 = (c % columns) * (cellWidth + 1);
        const unsigned y0 = (c / columns) * (cellHeight + 1);
        for (unsigned y = 0; y < cellHeight; ++y) {
            for (unsigned x = 0; x < glyphWidth(c); ++x) {
                image.setPixel(x0 + x, y0 + y, sf::Color::White);
            }
        }
        // A separator pixel in the cell's top row marks where a narrow glyph ends, (7, 28) for
        // glyph 65. Full-width glyphs must skip this: in column 15 it would land on x = 79,
        // outside the image.
        if (glyphWidth(c) < cellWidth) {
            image.setPixel(x0 + glyphWidth(c), y0, separator);
        }
    }
    return image;
}

inline std::unique_ptr<BitmapFont> makeFont(float scale = 1.f) {
    sf::Image sheet = makeSheet();
    return BitmapFont::generate(sheet, 0, scale, separator);
}

}  // namespace testfont
