#pragma once

#include <cstdint>

namespace cfg {

// A colour read from configuration: red, green, blue and alpha, 8 bits each. Plain data, so
// that reading colours needs no graphics library; the client converts it with toSfColor.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const Color&) const = default;
};

}  // namespace cfg
