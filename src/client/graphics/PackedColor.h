#pragma once

#include <SFML/Graphics/Color.hpp>
#include <cmath>
#include <cstdint>

namespace qor {

// 0xRRGGBBAA, red in the most significant byte.
inline sf::Color unpackColor(std::uint32_t packed) {
    return sf::Color(static_cast<sf::Uint8>(packed >> 24), static_cast<sf::Uint8>(packed >> 16),
                     static_cast<sf::Uint8>(packed >> 8), static_cast<sf::Uint8>(packed));
}

// The low 32 bits of the whole number that value rounds to (nearest, ties to even, or toward
// zero when truncating); NaN and infinity give 0.
inline std::uint32_t lowBits(double value, bool truncate) {
    if (!std::isfinite(value)) return 0;
    const double whole = truncate ? std::trunc(value) : std::nearbyint(value);
    double low = std::fmod(whole, 4294967296.0);
    if (low < 0) low += 4294967296.0;
    return static_cast<std::uint32_t>(low);
}

}  // namespace qor
