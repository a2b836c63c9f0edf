/*
 * Measures a glyph sheet by looking for pixels of the separator colour and builds a font
 * description from it. The cell size and spacing come first, since the walk over the cells that
 * reads each glyph's width depends on them. The image is altered only at the end, once no more
 * separators have to be found.
 */
#include "gui3/core/BitmapFont.h"

#include <optional>

namespace {

struct SheetReader {
    const sf::Image& image;
    sf::Color separator;
    unsigned width = image.getSize().x;
    unsigned height = image.getSize().y;

    bool isSeparator(unsigned x, unsigned y) const { return image.getPixel(x, y) == separator; }

    // Returns 0 both when the row has no separator and when it starts with one; generate() takes
    // either as no grid.
    unsigned firstSeparatorInRow(unsigned y) const {
        for (unsigned x = 0; x < width; ++x) {
            if (isSeparator(x, y)) {
                return x;
            }
        }
        return 0;
    }

    unsigned firstSeparatorInColumn(unsigned x) const {
        for (unsigned y = 0; y < height; ++y) {
            if (isSeparator(x, y)) {
                return y;
            }
        }
        return 0;
    }

    // Separator run in column 0 from y; 1 when it reaches the bottom.
    unsigned separatorRun(unsigned y) const {
        for (unsigned end = y; end < height; ++end) {
            if (!isSeparator(0, end)) {
                return end - y;
            }
        }
        return 1;
    }

    // The glyph width along the cell's top row; nothing when the cell lies below the image.
    std::optional<unsigned> glyphWidth(std::uint64_t x0, std::uint64_t y0, unsigned cellWidth) const {
        for (unsigned k = 0;;) {
            if (x0 + k >= width) {
                return k;
            }
            if (y0 >= height) {
                return std::nullopt;
            }
            if (isSeparator(static_cast<unsigned>(x0 + k), static_cast<unsigned>(y0))) {
                return k;
            }
            // Reaching the full cell width without a separator means the glyph fills its cell. The
            // equality test relies on a cell width above 0, which generate() has checked.
            if (++k == cellWidth) {
                return cellWidth;
            }
        }
    }
};

void readGlyphWidths(const SheetReader& reader, BitmapFont& font) {
    // 64-bit steps keep the cell positions from wrapping in the products below.
    const std::uint64_t stepX = std::uint64_t{font.cellWidth} + font.spacing;
    const std::uint64_t stepY = std::uint64_t{font.cellHeight} + font.spacing;
    font.glyphWidths.clear();
    // May wrap when the first character is 0; the first increment brings it back to 0. Starting at
    // 32, three cells end with lastChar at 34.
    font.lastChar = font.firstChar - 1;
    // Ends at the latest in the first column of the first row below the image, as x0 is 0 there
    // and the height check is reached.
    for (std::uint64_t n = 0;; ++n) {
        const std::uint64_t x0 = (n % font.charsPerRow) * stepX;
        const std::uint64_t y0 = (n / font.charsPerRow) * stepY;
        const std::optional<unsigned> width = reader.glyphWidth(x0, y0, font.cellWidth);
        if (!width) {
            return;
        }
        font.glyphWidths.push_back(static_cast<std::uint8_t>(*width));
        ++font.lastChar;
    }
}

void makeBackgroundTransparent(sf::Image& image, sf::Color separator) {
    const sf::Vector2u size = image.getSize();
    for (unsigned y = 0; y < size.y; ++y) {
        for (unsigned x = 0; x < size.x; ++x) {
            sf::Color pixel = image.getPixel(x, y);
            if (pixel == sf::Color::Black || pixel == separator) {
                pixel.a = 0;
                image.setPixel(x, y, pixel);
            }
        }
    }
}

}  // namespace

std::unique_ptr<BitmapFont> BitmapFont::generate(sf::Image& image, std::uint32_t firstChar, float scale,
                                                 sf::Color separatorColor) {
    const SheetReader reader{image, separatorColor};
    if (reader.width <= 1 || reader.height <= 1) {
        return nullptr;
    }
    auto font = std::make_unique<BitmapFont>();
    // Row 1, because row 0 holds the marks for the glyph widths and would give the first glyph's
    // width instead of the cell's.
    font->cellWidth = reader.firstSeparatorInRow(1);
    font->cellHeight = reader.firstSeparatorInColumn(0);
    if (font->cellWidth == 0 || font->cellHeight == 0) {
        return nullptr;
    }
    font->spacing = reader.separatorRun(font->cellHeight);
    // The added 1 stands for the separator missing after the last column: 16 cells of 8 pixels
    // with 15 lines between them are 143 wide, and 144 / 9 is 16. The cell is narrower than the
    // image, so the result is at least 1.
    font->charsPerRow = (reader.width + 1) / (font->cellWidth + 1);
    font->firstChar = firstChar;
    font->scale = scale;
    readGlyphWidths(reader, *font);
    // Has to follow the width reading: separators are matched with their alpha, so once cleared
    // they would no longer be found.
    makeBackgroundTransparent(image, separatorColor);
    return font;
}
