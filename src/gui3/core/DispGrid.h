#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <cstdint>

// Grid lines over a rectangle of the target's coordinates, the lines through the origin
// in their own colour. The grid's own transformable is not applied when drawing.
class DispGrid : public sf::Drawable, public sf::Transformable {
public:
    // Lines beyond this many in one direction are left out.
    static constexpr std::int64_t MaxLinesPerAxis = 65536;

    DispGrid() = default;

    // The centre colour follows the colour until it is set to something else.
    void setColor(sf::Color newColor);
    void setCenterColor(sf::Color newColor);
    void setActiveRect(sf::FloatRect rect);
    // A size that is not positive and finite draws no lines.
    void setGridSize(float size);
    sf::Color getColor() const { return color; }
    sf::Color getCenterColor() const { return centerColor; }
    sf::FloatRect getActiveRect() const { return activeRect; }
    float getGridSize() const { return gridSize; }
    void update();

    const sf::VertexArray& getLines() const { return lines; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void appendLine(sf::Vector2f from, sf::Vector2f to, float coordinate);

    sf::Color color = sf::Color::Green;
    sf::Color centerColor = sf::Color::Green;
    sf::FloatRect activeRect;
    float gridSize = 1.f;
    sf::VertexArray lines{sf::Lines};
};
