/*
 * Draws two rectangles of six vertices each over one another, both with the same repeated 2 by 2
 * texture. doStatic places them, and doAnim calls it before replacing the texture coordinates with
 * turned ones. A new size is only stored, so it shows after the next doStatic or doAnim.
 */
#include "gui3/core/CheckerBackground.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <cmath>

namespace {

constexpr float fullTurn = 6.2831855f;
constexpr std::size_t layerSize = 6;

const sf::Color dark(200, 200, 200, 255);

}  // namespace

CheckerBackground::CheckerBackground(TimeSource& timeSource) : clock(timeSource) {
    sf::Image pattern;
    pattern.create(2, 2, sf::Color::White);
    pattern.setPixel(0, 0, dark);
    pattern.setPixel(1, 1, dark);
    texture.loadFromImage(pattern);
    // Texture coordinates run far beyond the two pixels of the pattern, so it has to repeat.
    texture.setRepeated(true);
    for (std::size_t i = 0; i < vertices.getVertexCount(); ++i) {
        vertices[i].color = i < layerSize ? sf::Color(0, 32, 64, 255) : sf::Color(0, 32, 64, 128);
    }
}

void CheckerBackground::setRect(sf::FloatRect rect) {
    setPosition(rect.left, rect.top);
    size = {rect.width, rect.height};
}

void CheckerBackground::doStatic() {
    const sf::Vector2f corners[layerSize] = {{0, 0},      {size.x, 0}, {0, size.y},
                                             {size.x, 0}, {0, size.y}, size};
    for (std::size_t i = 0; i < vertices.getVertexCount(); ++i) {
        vertices[i].position = corners[i % layerSize];
        vertices[i].texCoords = corners[i % layerSize];
    }
}

void CheckerBackground::doAnim() {
    doStatic();
    const float dt = clock.restart().asSeconds();
    // Wrapping at a full turn keeps the angle small and precise; sine and cosine do not notice it.
    angle1 = std::fmod(angle1 + 0.17f * dt, fullTurn);
    angle2 = std::fmod(angle2 + 0.07f * dt, fullTurn);
    // The cell size swings with the angle, between 7.5 and 12.5 here and between 11 and 14 for the
    // second layer.
    turnLayer(0, angle1, 2.5f * std::sin(angle1) + 10);
    turnLayer(layerSize, angle2, 1.5f * std::sin(angle2) + 12.5f);
}

void CheckerBackground::turnLayer(std::size_t first, float angle, float cellSize) {
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const sf::Vector2f centre = size / 2.f;
    for (std::size_t i = first; i < first + layerSize; ++i) {
        // Turning about the centre and dividing by cellSize makes one texture pixel cover cellSize
        // units: at angle 0 and cell size 10, a corner 20 units from the centre lies 2 pixels from
        // it.
        const sf::Vector2f d = vertices[i].position - centre;
        vertices[i].texCoords = {(c * d.x - s * d.y) / cellSize + centre.x,
                                 (s * d.x + c * d.y) / cellSize + centre.y};
    }
}

void CheckerBackground::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    states.transform *= getTransform();
    states.texture = &texture;
    target.draw(vertices, states);
}
