/*
 * Combines a gradient fill and an outline in one drawable that is positioned through
 * sf::Transformable. Setters update the vertex data at once, so draw() can stay const and only
 * submits what is already there. The outline shares the corners of the fill, including their skew.
 */
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// A gradient rectangle drawn straight onto a render target, with an outline and a skew
// that shears it into a parallelogram. Vertex order: top-left, top-right, bottom-left,
// bottom-right.
class GradientRect : public sf::Drawable, public sf::Transformable {
public:
    // Horizontal runs from colour A on the left to colour B on the right, Vertical from A at the
    // top to B at the bottom.
    enum Direction : int { Horizontal = 0, Vertical = 1 };

    GradientRect();

    void setGradient(sf::Color a, sf::Color b, Direction newDirection);
    void setColorA(sf::Color color);
    void setColorB(sf::Color color);
    void setColors(sf::Color a, sf::Color b);
    sf::Color getColorA() const { return colorA; }
    sf::Color getColorB() const { return colorB; }
    void setDirection(Direction newDirection);
    Direction getDirection() const { return direction; }
    void reverse();
    void setOutline(sf::Color color, float thickness);
    void setOutlineColor(sf::Color color) { outline.setOutlineColor(color); }
    void setOutlineThickness(float thickness) { outline.setOutlineThickness(thickness); }
    // Keeps the position, so the rectangle grows or shrinks at its right and bottom edges when the
    // transform has no rotation or scale.
    void setSize(sf::Vector2f newSize);
    void setSize(float width, float height) { setSize({width, height}); }
    sf::Vector2f getSize() const { return size; }
    void setRect(sf::FloatRect rect);
    sf::FloatRect getRect() const;
    // Moves each side out by (factor - 1) times the old size.
    void expand(float factor);
    void setSkew(float newSkew);
    float getSkew() const { return skew; }
    // Rebuilds the corners of both fill and outline from size, skew and direction; colours are
    // left alone.
    void updateVertexPos();
    void updateVertexColor();

    // Positions in here are local: the object's transform is applied only while drawing.
    const sf::VertexArray& getVertices() const { return vertices; }
    const sf::ConvexShape& getOutline() const { return outline; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // The size without skew; the sheared corners are derived from it and never written back.
    sf::Vector2f size;
    sf::ConvexShape outline{4};
    // In a strip the first three corners form one triangle and the last three the other, hence the
    // row-by-row order.
    sf::VertexArray vertices{sf::TriangleStrip, 4};
    sf::Color colorA = sf::Color::Black;
    sf::Color colorB = sf::Color::Black;
    Direction direction = Vertical;
    // The distance each edge is moved, in local units; opposite edges end up twice this far out of
    // line.
    float skew = 0.f;
};
