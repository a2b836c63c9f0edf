#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <memory>
#include <vector>

// A font cut from a glyph sheet: a grid of equal cells between separator lines, each
// cell's top row marking its glyph's width.
struct BitmapFont {
    const sf::Texture* texture = nullptr;
    std::uint32_t offsetX = 0;
    std::uint32_t offsetY = 0;
    std::uint32_t cellWidth = 8;
    std::uint32_t cellHeight = 8;
    std::uint32_t charsPerRow = 16;
    std::uint32_t firstChar = 0;
    std::uint32_t lastChar = 0;
    std::uint32_t spacing = 1;
    float scale = 1.f;
    std::vector<std::uint8_t> glyphWidths = {0};

    // Reads the grid and glyph widths from the sheet; null when it holds no grid.
    // On success black and separator pixels of the image become transparent.
    static std::unique_ptr<BitmapFont> generate(sf::Image& image, std::uint32_t firstChar, float scale,
                                                sf::Color separatorColor);
};
