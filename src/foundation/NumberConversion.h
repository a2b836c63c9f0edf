#pragma once

#include <SFML/System/Time.hpp>
#include <cmath>
#include <limits>

// The one conversion of a floating-point value from outside (scripts, configuration,
// transformed geometry) to an integer type: truncated toward zero; NaN gives 0 and values
// beyond the range saturate at its ends.
template <typename Integer>
Integer truncateDouble(double value) {
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    constexpr Integer highest = std::numeric_limits<Integer>::max();
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(lowest)) return lowest;
    // The double nearest a 64-bit type's largest value is 2^63 or 2^64, one past it.
    if (value >= static_cast<double>(highest)) return highest;
    return static_cast<Integer>(value);
}

// Seconds from outside as a time span, in whole microseconds by the conversion above.
inline sf::Time secondsToTime(double seconds) {
    return sf::microseconds(truncateDouble<sf::Int64>(seconds * 1e6));
}
