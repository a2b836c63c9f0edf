#pragma once

#include <SFML/Graphics/Color.hpp>

#include "cfg/Color.h"

namespace cfg {

// For client code only: it needs the graphics library, which the configuration library
// itself never links.
inline sf::Color toSfColor(const Color& color) { return sf::Color(color.r, color.g, color.b, color.a); }

}  // namespace cfg
