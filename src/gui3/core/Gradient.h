/*
 * Holds the look of a gradient widget and hands it to the renderer when the widget repaints.
 * Changes go through setters that compare first, so setting an equal value costs no repaint.
 */
#pragma once

#include <SFML/Graphics/Color.hpp>

#include "gui3/core/Widget.h"

namespace gui3 {

// A widget filled with a two-colour gradient, with an optional outline.
class Gradient : public Widget {
public:
    // 0 horizontal; any other value vertical.
    enum Direction : int { Horizontal = 0, Vertical = 1 };

    explicit Gradient(sf::Color color);
    Gradient(Direction direction, sf::Color firstColor, sf::Color secondColor);
    // Defined in the source file, next to the other members, rather than inline.
    ~Gradient() override;

    void setDirection(Direction value);
    void setFirstColor(sf::Color value);
    void setSecondColor(sf::Color value);
    void setOutlineColor(sf::Color value);
    void setOutlineThickness(float value);
    Direction getDirection() const { return direction; }
    sf::Color getFirstColor() const { return firstColor; }
    sf::Color getSecondColor() const { return secondColor; }
    float getOutlineThickness() const { return outlineThickness; }
    sf::Color getOutlineColor() const { return outlineColor; }

protected:
    void onRepaint(Canvas& canvas) override;

private:
    // Shared by the setters. Its body is in the source file, so it can be used only there.
    template <typename T>
    void store(T& member, T value);

    Direction direction;
    sf::Color firstColor;
    sf::Color secondColor;
    // Zero means no outline. A positive value also insets the fill by that much on each side.
    float outlineThickness = 0.f;
    sf::Color outlineColor = sf::Color::Black;
};

}  // namespace gui3
