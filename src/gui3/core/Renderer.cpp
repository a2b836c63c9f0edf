/*
 * Breaks each primitive down to gradients and each gradient to two triangles appended to the
 * canvas. An outline becomes up to four thin one-colour gradients, and both kinds of box become a
 * single gradient over their rectangle. The renderer keeps no state, so the order of calls matters
 * only for what is painted on top.
 */
#include "gui3/core/Renderer.h"

#include <array>

#include "gui3/core/Canvas.h"

namespace gui3 {

using primitives::Gradient;
using primitives::Outline;

sf::Vector2f Renderer::getWhitePixel() const { return {0.f, 0.f}; }

void Renderer::addPrimitive(Canvas& canvas, Gradient gradient) const {
    const sf::FloatRect r = gradient.getRect();
    const sf::Color first = gradient.getFirstColor();
    const sf::Color second = gradient.getSecondColor();
    // The top left corner takes the first colour and the bottom right the second in both
    // directions; only the other two corners swap.
    const bool vertical = gradient.getDirection() != Gradient::Horizontal;
    const sf::Color topRight = vertical ? first : second;
    const sf::Color bottomLeft = vertical ? second : first;
    const sf::Vector2f topLeftPos(r.left, r.top);
    const sf::Vector2f topRightPos(r.left + r.width, r.top);
    const sf::Vector2f bottomLeftPos(r.left, r.top + r.height);
    const sf::Vector2f bottomRightPos(r.left + r.width, r.top + r.height);
    // The canvas takes plain triangles without indices, so the two corners on the shared diagonal,
    // top right and bottom left, appear twice.
    const std::array<sf::Vertex, 6> quad{
        sf::Vertex(topLeftPos, first),         sf::Vertex(topRightPos, topRight),
        sf::Vertex(bottomLeftPos, bottomLeft), sf::Vertex(bottomLeftPos, bottomLeft),
        sf::Vertex(topRightPos, topRight),     sf::Vertex(bottomRightPos, second),
    };
    canvas.addVertices(quad);
}

void Renderer::addPrimitive(Canvas& canvas, Outline outline) const {
    const sf::FloatRect r = outline.getRect();
    const float d = outline.getThickness();
    // The bands lie inside the rectangle and are measured backwards with negative extents. For a
    // rectangle of 100 by 50 at the origin and a thickness of 2, the top covers y 0 to 2, the
    // bottom y 48 to 50, and the left and right sides y 2 to 48. Leaving the corners to the top
    // and bottom bands keeps a translucent colour from being blended twice there.
    const struct {
        Outline::Sides side;
        sf::FloatRect band;
    } bands[] = {
        {Outline::TopSide, {r.left, r.top + d, r.width, -d}},
        {Outline::BottomSide, {r.left, r.top + r.height, r.width, -d}},
        {Outline::LeftSide, {r.left + d, r.top + d, -d, r.height - 2 * d}},
        {Outline::RightSide, {r.left + r.width, r.top + d, -d, r.height - 2 * d}},
    };
    for (const auto& entry : bands) {
        if (outline.testSide(entry.side)) {
            addPrimitive(canvas, Gradient(entry.band, outline.getColor()));
        }
    }
}

// The flags are not consulted here, so hover, pressed and disabled boxes look alike unless a
// derived renderer tells them apart.
void Renderer::addPrimitive(Canvas& canvas, primitives::Box box) const {
    addPrimitive(canvas, Gradient(box.getRect(), Gradient::Vertical, sf::Color::White, sf::Color::Black));
}

void Renderer::addPrimitive(Canvas& canvas, primitives::TintedBox box) const {
    addPrimitive(canvas, Gradient(box.getRect(), box.getTintColor()));
}

}  // namespace gui3
