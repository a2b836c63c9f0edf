/*
 * Keeps a four-vertex strip and a four-point outline from which draw() paints the rectangle.
 * Changes of size or skew recompute the corner positions, changes of colour recompute the vertex
 * colours, and the two updates do not touch each other's data. Corners are relative to the
 * object's own origin; where it stands on the target is held by the sf::Transformable base, so
 * moving it needs no vertex update.
 */
#include "gui3/core/GradientRect.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <utility>

GradientRect::GradientRect() {
    // The shape is used for its border alone; an opaque fill would cover the gradient, which is
    // drawn first.
    outline.setFillColor(sf::Color::Transparent);
    updateVertexColor();
}

void GradientRect::setGradient(sf::Color a, sf::Color b, Direction newDirection) {
    colorA = a;
    colorB = b;
    direction = newDirection;
    updateVertexColor();
}

void GradientRect::setColorA(sf::Color color) {
    colorA = color;
    updateVertexColor();
}

void GradientRect::setColorB(sf::Color color) {
    colorB = color;
    updateVertexColor();
}

void GradientRect::setColors(sf::Color a, sf::Color b) {
    colorA = a;
    colorB = b;
    updateVertexColor();
}

void GradientRect::setDirection(Direction newDirection) {
    direction = newDirection;
    updateVertexColor();
}

void GradientRect::reverse() {
    std::swap(colorA, colorB);
    updateVertexColor();
}

void GradientRect::setOutline(sf::Color color, float thickness) {
    outline.setOutlineColor(color);
    outline.setOutlineThickness(thickness);
}

void GradientRect::setSize(sf::Vector2f newSize) {
    size = newSize;
    updateVertexPos();
}

void GradientRect::setRect(sf::FloatRect rect) {
    setSize(rect.width, rect.height);
    setPosition(rect.left, rect.top);
    updateVertexPos();
}

// Reports the rectangle before skew, with the position from the transform; scale and rotation are
// not reflected.
sf::FloatRect GradientRect::getRect() const { return {getPosition(), size}; }

void GradientRect::expand(float factor) {
    const float k = factor - 1;
    // Must come before size changes, since the shift is measured in the old size. With size 100 by
    // 50 and factor 1.5, k is 0.5: the position moves by (-50, -25) and the size becomes 200 by
    // 100.
    move(-k * size.x, -k * size.y);
    size += sf::Vector2f(2 * k * size.x, 2 * k * size.y);
    updateVertexPos();
}

void GradientRect::setSkew(float newSkew) {
    skew = newSkew;
    updateVertexPos();
}

void GradientRect::updateVertexPos() {
    sf::Vector2f corners[4] = {{0, 0}, {size.x, 0}, {0, size.y}, {size.x, size.y}};
    // Opposite edges slide in opposite directions along their own length. For a vertical gradient
    // of size 100 by 40 and skew 5, the top edge runs from x = 5 to 105 and the bottom edge from x
    // = -5 to 95.
    if (skew != 0 && direction == Vertical) {
        corners[0].x += skew;
        corners[1].x += skew;
        corners[2].x -= skew;
        corners[3].x -= skew;
    } else if (skew != 0 && direction == Horizontal) {
        corners[0].y += skew;
        corners[2].y += skew;
        corners[1].y -= skew;
        corners[3].y -= skew;
    }
    for (std::size_t i = 0; i < 4; ++i) vertices[i].position = corners[i];
    // Around the quad: the strip's last two corners swap places.
    outline.setPoint(0, corners[0]);
    outline.setPoint(1, corners[1]);
    outline.setPoint(2, corners[3]);
    outline.setPoint(3, corners[2]);
}

void GradientRect::updateVertexColor() {
    // The first corner has colour A and the last colour B in either direction; only the two
    // corners between them depend on it.
    vertices[0].color = colorA;
    vertices[3].color = colorB;
    if (direction == Horizontal) {
        vertices[1].color = colorB;
        vertices[2].color = colorA;
    } else if (direction == Vertical) {
        vertices[1].color = colorA;
        vertices[2].color = colorB;
    }
}

void GradientRect::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    // Multiplying on the right applies this object's transform first and the caller's after it.
    // states is a copy, so the caller's stays unchanged.
    states.transform *= getTransform();
    target.draw(vertices, states);
    target.draw(outline, states);
}
