#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <vector>

#include "gui3/core/Canvas.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace guitest {

// Paints as the base renderer and records the flags and rectangle of every box.
class BoxRecorder : public gui3::Renderer {
public:
    using Renderer::addPrimitive;
    void addPrimitive(gui3::Canvas& canvas, gui3::primitives::Box box) const override {
        int bits = 0;
        for (int bit = 1; bit <= 128; bit <<= 1) {
            if (box.testFlag(gui3::primitives::Box::Flags(bit))) bits |= bit;
        }
        flags.push_back(bits);
        rects.push_back(box.getRect());
        Renderer::addPrimitive(canvas, box);
    }

    mutable std::vector<int> flags;
    mutable std::vector<sf::FloatRect> rects;
};

}  // namespace guitest
