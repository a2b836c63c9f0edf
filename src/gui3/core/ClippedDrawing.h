#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/PrimitiveType.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <functional>

// Draws the drawable showing only the pixels inside rect (target pixels, origin top
// left). Calls nest: an inner call draws in the intersection with the enclosing one.
void drawClipped(const sf::Drawable& drawable, sf::RenderTarget& target, sf::RenderStates states,
                 sf::Rect<int> rect);

// The target pixels a rectangle covers, for drawClipped: each edge rounded to the nearest
// pixel boundary, coordinates held within a billion pixels (NaN as 0) so that the width
// and height never overflow.
sf::IntRect pixelClipRect(const sf::FloatRect& box);

// A raw vertex range as a drawable; the vertices are not owned.
class VertexWrapper : public sf::Drawable {
public:
    VertexWrapper(const sf::Vertex* vertices, unsigned int count, sf::PrimitiveType type);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    const sf::Vertex* vertices;
    unsigned int count;
    sf::PrimitiveType type;
};

// A drawing function as a drawable; an empty function fails when drawn.
class DrawableWrapper : public sf::Drawable {
public:
    using DrawFunction = std::function<void(sf::RenderTarget&, sf::RenderStates)>;

    explicit DrawableWrapper(DrawFunction function);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    DrawFunction function;
};
