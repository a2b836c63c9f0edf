#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>
#include <string>

// Decodes the raw RGBA form (magic, width, height, pixels) directly and every other
// image format through SFML. Never throws.
bool loadImage(unsigned char const* data, unsigned int size, sf::Image& image);

// The vector mapped by the transform without its translation.
sf::Vector2f transformVector(const sf::Transform& transform, const sf::Vector2f& vector);
sf::FloatRect viewToRect(const sf::View& view);
void zoomView(sf::View& view, float x, float y);

// Colour scaling, each channel truncated toward zero and kept in 0..255.
sf::Color fadeColor(const sf::Color& color, float factor);
sf::Color operator*(const sf::Color& color, float factor);
// Red, green and blue divided; alpha 255.
sf::Color operator/(const sf::Color& color, float divisor);

// Appends the rectangle in the form the array's primitive type needs; the colours
// belong to the corners top-left, top-right, bottom-right and bottom-left.
void appendVertexRect(sf::VertexArray& array, sf::FloatRect rect, sf::Color topLeft, sf::Color topRight,
                      sf::Color bottomRight, sf::Color bottomLeft);
void appendVertexRect(sf::VertexArray& array, sf::FloatRect rect, sf::Color color);

// Names of symbol glyphs a font may provide; empty in this system.
namespace symSmall {
inline const std::string arrowDown, arrowUp, arrowLeft, arrowRight, check, cross, maximize, unmaximize,
    rollUp, rollDown, refresh, create, open, save, saveAs, remove;
}
namespace symLarge {
inline const std::string arrowDown, arrowUp, arrowLeft, arrowRight, check, cross, maximize, unmaximize,
    rollUp, rollDown, refresh, create, open, save, saveAs, remove, undo, redo, config, properties, zoomIn,
    zoomOut, toBottom, toTop, compile, paintSymbols;
}
