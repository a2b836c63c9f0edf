/*
 * Declares the small immutable descriptions that pass from a painting piece to a renderer: a
 * gradient, an outline, a box and a tinted box. They hold geometry, colours and flags but do no
 * drawing, so how they look is decided entirely by the renderer that receives them.
 */
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>

// Value types that widgets hand to a Renderer to describe their look.
namespace gui3::primitives {

class Gradient {
public:
    // The default renderer runs the first colour from the left edge for Horizontal and from the
    // top edge for Vertical.
    enum Direction : int { Horizontal = 0, Vertical = 1 };

    Gradient(sf::FloatRect rect, Direction direction, sf::Color firstColor, sf::Color secondColor);
    Gradient(sf::FloatRect rect, sf::Color color);

    sf::FloatRect getRect() const { return rect; }
    Direction getDirection() const { return direction; }
    sf::Color getFirstColor() const { return firstColor; }
    sf::Color getSecondColor() const { return secondColor; }

private:
    sf::FloatRect rect;
    Direction direction;
    sf::Color firstColor;
    sf::Color secondColor;
};

class Outline {
public:
    // Single bits that combine into the sides argument: LeftSide | BottomSide is 9.
    enum Sides : int { LeftSide = 1, TopSide = 2, RightSide = 4, BottomSide = 8 };

    Outline(sf::FloatRect rect, float thickness, sf::Color color, int sides);

    sf::FloatRect getRect() const { return rect; }
    float getThickness() const { return thickness; }
    sf::Color getColor() const { return color; }
    bool testSide(Sides side) const { return (sides & side) != 0; }

private:
    sf::FloatRect rect;
    float thickness;
    sf::Color color;
    int sides;
};

class Box {
public:
    // Separate bits, so states can overlap: Hover | Focused is 33, and testFlag succeeds for
    // either one.
    enum Flags : int {
        Hover = 1,
        Pressed = 2,
        Disabled = 4,
        Background = 8,
        Marked = 16,
        Focused = 32,
        Dark = 64,
        Selection = 128,
    };
    enum Shape : int { Rectangle = 0 };

    Box(sf::FloatRect rect, int flags, Shape shape);

    sf::FloatRect getRect() const { return rect; }
    Shape getShape() const { return shape; }
    bool testFlag(Flags flag) const { return (flags & flag) != 0; }

private:
    sf::FloatRect rect;
    int flags;
    Shape shape;
};

// Adds a colour to a copied box. Passing it by value as a plain Box would cut the tint off, so the
// renderer has a separate overload for it.
class TintedBox : public Box {
public:
    TintedBox(const Box& box, sf::Color tintColor);

    sf::Color getTintColor() const { return tintColor; }

private:
    sf::Color tintColor;
};

}  // namespace gui3::primitives
