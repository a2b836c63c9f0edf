#pragma once

#include <SFML/System/Time.hpp>

#include "cfg/Config.h"

namespace qor {

// The time of one frame at the given frame rate, truncated to whole microseconds; zero for a
// rate of 0 or less (no waiting). The rate is narrowed to a float as the configuration key is.
// Tiny rates are clamped at 2^62 microseconds so that adding the result to a clock cannot
// overflow.
sf::Time frameTimeForRate(double framesPerSecond);
// The frame time for "qor.game.framerate" (a missing entry reads as 0).
sf::Time configuredFrameTime(const cfg::Config& config);

}  // namespace qor
