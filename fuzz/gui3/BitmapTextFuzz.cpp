// Bytes become a glyph sheet (through loadImage) and a text: the font is cut from the
// sheet, the text laid out under one max-size behaviour and queried per character.
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gui3/core/BitmapFont.h"
#include "gui3/core/BitmapText.h"
#include "gui3/core/UtilitiesSf.h"

namespace {

constexpr std::size_t maxTextLength = 512;
// Also one of the four palette colours, so generated sheets can contain the separator the font is
// cut by.
const sf::Color separator(128, 128, 128, 255);

// A raw-form sheet of w x h pixels whose pixels come from a four-colour palette, so
// that grids with separators are easy to reach.
std::vector<unsigned char> rawSheet(const uint8_t* data, std::size_t size, unsigned width, unsigned height) {
    const sf::Color palette[] = {sf::Color::Black, separator, sf::Color::White, sf::Color(1, 1, 1)};
    std::vector<unsigned char> bytes = {0x01, 0x89, 0x00, 0x89};
    for (unsigned value : {width, height}) {
        // Width and height follow the prefix as four bytes each, lowest byte first.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        // Each input byte supplies four pixels, two bits apiece from the low end: 0xE4 yields
        // codes 0, 1, 2, 3. Short input repeats, and empty input makes every pixel black.
        const std::uint8_t code = size == 0 ? 0 : data[(i / 4) % size] >> (2 * (i % 4));
        const sf::Color pixel = palette[code & 3];
        bytes.insert(bytes.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
    return bytes;
}

void queryText(const BitmapText& text) {
    const auto length = static_cast<std::uint32_t>(text.getText().size());
    // Runs past the last character on purpose: the indices length and length + 1 must be tolerated
    // too.
    for (std::uint32_t i = 0; i <= length + 1; ++i) {
        (void)text.getCharacterPos(i);
        (void)text.getCharacterSize(i);
        (void)text.getCharacterColor(i);
        (void)text.getCharacterColorB(i);
        (void)text.getGlyphSize(i);
        (void)text.getGlyphOffset(i);
        (void)text.isCharacterRendered(i);
    }
    for (float y : {-5.f, 0.f, 7.f, 40.f}) {
        for (float x : {-5.f, 3.f, 60.f, 1000.f}) {
            (void)text.findCharacterAt({x, y});
        }
    }
    // Includes a start beyond the end and a count so large that start + count wraps in 32 bits.
    for (std::uint32_t start : {0u, length / 2, length, length + 3}) {
        for (std::uint32_t count : {0u, 1u, 7u, 0xFFFFFFFFu}) {
            (void)text.getCursorRectMulti(start, count);
        }
    }
    (void)text.getVertices();
    (void)text.calculateBounds();
    (void)text.getRect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser, so SFML's error output is silenced once per process and not on every
    // input.
    static const bool quiet = [] {
        sf::err().rdbuf(nullptr);
        return true;
    }();
    (void)quiet;
    if (size < 4) {
        return 0;
    }
    const std::uint8_t mode = data[0];
    // Splits what follows the four control bytes into sheet and text. A second byte of 10 asks for
    // 40 sheet bytes; with 30 bytes of input only 26 remain, and the text is empty.
    const std::size_t sheetBytes = std::min<std::size_t>(data[1] * 4u, size - 4);
    const uint8_t* sheet = data + 4;
    const uint8_t* rest = sheet + sheetBytes;
    const std::size_t restSize = size - 4 - sheetBytes;

    sf::Image image;
    std::vector<unsigned char> encoded;
    // The top bit hands the bytes to the image loader as they are; otherwise they colour a
    // well-formed sheet of 1 to 48 pixels per side.
    if (mode & 0x80) {
        encoded.assign(sheet, sheet + sheetBytes);
    } else {
        encoded = rawSheet(sheet, sheetBytes, 1u + data[2] % 48u, 1u + data[3] % 48u);
    }
    // A loaded image may declare its own dimensions, so large ones are dropped before font
    // generation. One factor is widened first to keep the product from wrapping.
    if (!loadImage(encoded.data(), static_cast<unsigned>(encoded.size()), image) ||
        image.getSize().x * std::size_t{image.getSize().y} > 4096 * 4096) {
        return 0;
    }
    std::unique_ptr<BitmapFont> font = BitmapFont::generate(image, data[2] & 0x40 ? 32u : 0u, 1.f, separator);
    if (!font) {
        return 0;
    }
    BitmapText text;
    // The remaining mode bits each switch one layout option, and the control bytes that sized the
    // sheet also set the maximum text size.
    text.setMaxSizeBehavior(static_cast<BitmapText::MaxSizeBehavior>(mode & 3));
    text.setMaxSize({static_cast<float>(data[3] % 64), static_cast<float>(data[2] % 32)});
    text.setFixedWidth(mode & 4);
    text.setModifierParsing(!(mode & 8));
    text.setSpacing({mode & 16 ? -1.f : 0.f, mode & 32 ? 2.f : 0.f});
    text.setClipOffset({mode & 64 ? 3.f : 0.f, 0.f});
    // The text receives a plain pointer; being declared after the font, it is destroyed before it.
    text.setFont(font.get());
    text.setText(std::string(reinterpret_cast<const char*>(rest), std::min(restSize, maxTextLength)));
    queryText(text);
    // Queries again after a scale change and updateMinor, to cover the state reached without
    // setting the text anew.
    text.setScale(0.5f, 2.f);
    text.updateMinor();
    queryText(text);
    return 0;
}
