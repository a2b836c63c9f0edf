#pragma once

#include <SFML/System/Vector2.hpp>

#include "gui3/core/Primitives.h"

namespace gui3 {

class Canvas;

// Turns primitives into triangles on a canvas. The base class is the plain default
// look; a skin derives from it. Outline, Box and TintedBox reach the canvas only
// through the Gradient operation, so overriding that one restyles all four.
class Renderer {
public:
    Renderer() = default;
    virtual ~Renderer() = default;

    virtual sf::Vector2f getWhitePixel() const;
    virtual void addPrimitive(Canvas& canvas, primitives::Gradient gradient) const;
    virtual void addPrimitive(Canvas& canvas, primitives::Outline outline) const;
    virtual void addPrimitive(Canvas& canvas, primitives::Box box) const;
    virtual void addPrimitive(Canvas& canvas, primitives::TintedBox box) const;
};

}  // namespace gui3
