#pragma once

#include <SFML/Config.hpp>

namespace gui3 {

// A float channel value truncated toward zero into 0..255; NaN gives 0.
inline sf::Uint8 clampedChannel(float value) {
    if (!(value > 0.f)) {
        return 0;
    }
    if (value >= 255.f) {
        return 255;
    }
    return static_cast<sf::Uint8>(value);
}

}  // namespace gui3
