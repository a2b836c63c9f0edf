#pragma once

#include <SFML/System/Vector2.hpp>

namespace lua {

// The largest window the display and the graphics context can hold, side by side: the X
// server keeps window sides in signed 16-bit fields, and the context cannot draw past its
// largest viewport (the software renderer's copy to the window overflows beyond it). Asked
// once, then kept.
sf::Vector2u largestWindowSize();

// Whether a window of this size can be opened and drawn: both sides at least 1 and within
// largestWindowSize().
bool isWindowSizeSupported(long long width, long long height);

}  // namespace lua
