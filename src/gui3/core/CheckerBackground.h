#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "foundation/TimeSource.h"

// A two-layer checkerboard, the second layer half transparent, each layer slowly turning
// about the centre at its own speed. Needs a graphics context for its texture.
class CheckerBackground : public sf::Drawable, public sf::Transformable {
public:
    explicit CheckerBackground(TimeSource& timeSource = TimeSource::system());

    // Both layers unturned, cells of one unit.
    void doStatic();
    // One animation step by the time since the previous one; run once per frame.
    void doAnim();
    void setSize(sf::Vector2f newSize) { size = newSize; }
    sf::Vector2f getSize() const { return size; }
    void setRect(sf::FloatRect rect);
    sf::FloatRect getRect() const { return {getPosition(), size}; }

    const sf::Texture& getTexture() const { return texture; }
    const sf::VertexArray& getVertices() const { return vertices; }
    float getFirstAngle() const { return angle1; }
    float getSecondAngle() const { return angle2; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    void turnLayer(std::size_t first, float angle, float cellSize);

    sf::Texture texture;
    sf::VertexArray vertices{sf::Triangles, 12};
    float angle1 = 0.f;
    float angle2 = 0.f;
    sf::Vector2f size;
    TimerClock clock;
};
