/*
 * Keeps a rectangle and a transform by value and outlines them when drawn, so the target need not
 * outlive the call that set it.
 */
#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/VertexArray.hpp>

// The green outline of a sprite's or a vertex array's bounds.
class DispRect : public sf::Drawable {
public:
    DispRect() = default;

    void setTarget(const sf::Sprite& sprite);
    void setTarget(const sf::VertexArray& array);
    // Keeps the current transform, so after a sprite the rectangle is in that sprite's local
    // coordinates.
    void setRect(sf::FloatRect newRect) { rect = newRect; }
    sf::FloatRect getRect() const { return rect; }
    const sf::Transform& getTransform() const { return transform; }

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    sf::Transform transform;
    sf::FloatRect rect;
};
