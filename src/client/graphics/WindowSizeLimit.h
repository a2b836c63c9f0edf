#pragma once

#include <SFML/System/Vector2.hpp>

namespace qorc {

// The largest window the display and the graphics context can hold, side by side: the X
// server keeps window sides in signed 16-bit fields, and the context cannot draw past its
// largest viewport (the software renderer's copy to the window overflows beyond it). Asked
// once, then kept.
sf::Vector2u largestWindowSize();

// Whether a window of this size can be opened and drawn: both sides whole numbers from 1 to
// largestWindowSize(), judged before any narrowing to a pixel count.
bool isWindowSizeSupported(double width, double height);

// The size a window opens at when the configured one is not supported: the size a window of
// the GUI toolkit has before anything sets one.
sf::Vector2u fallbackWindowSize();

}  // namespace qorc
