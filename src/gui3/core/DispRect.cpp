/*
 * Copies a sprite's local bounds and transform, or a vertex array's bounds, and draws them as a
 * line strip. Later changes to the target show only after another setTarget.
 */
#include "gui3/core/DispRect.h"

#include <SFML/Graphics/RenderTarget.hpp>

void DispRect::setTarget(const sf::Sprite& sprite) {
    transform = sprite.getTransform();
    rect = sprite.getLocalBounds();
}

void DispRect::setTarget(const sf::VertexArray& array) {
    // Clears the transform left by an earlier sprite.
    transform = sf::Transform::Identity;
    rect = array.getBounds();
}

void DispRect::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    states.transform *= transform;
    // The first corner is repeated to close the strip.
    const sf::Vector2f corners[5] = {{rect.left, rect.top},
                                     {rect.left + rect.width, rect.top},
                                     {rect.left + rect.width, rect.top + rect.height},
                                     {rect.left, rect.top + rect.height},
                                     {rect.left, rect.top}};
    sf::VertexArray strip(sf::LineStrip);
    for (const sf::Vector2f& corner : corners) strip.append(sf::Vertex(corner, sf::Color::Green));
    target.draw(strip, states);
}
