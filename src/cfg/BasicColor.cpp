/*
 * Reads a colour from separate integer keys, taking the array length first to decide whether the
 * elements are read.
 */
#include "cfg/BasicColor.h"

#include <cstdint>

namespace cfg {

namespace {
// Going through unsigned keeps negative values well defined: -1 gives 255, 256 gives 0.
uint8_t channel(int64_t value) { return static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFFu); }
}  // namespace

BasicColor<false>::BasicColor(const std::string& base)
    : PrimitiveType(base + "[length]"),
      red(base + "[0]"),
      green(base + "[1]"),
      blue(base + "[2]"),
      alpha(base + "[3]") {}

Color BasicColor<false>::onGet(const Config& config) const {
    // The base-class part of this object is the key of the length.
    const PrimitiveType<detail::IntKey, false>& length = *this;
    int64_t count = config.getCachedValue(length);
    if (count != 3 && count != 4) return Color{};
    uint8_t r = channel(config.getCachedValue(red));
    uint8_t g = channel(config.getCachedValue(green));
    uint8_t b = channel(config.getCachedValue(blue));
    uint8_t a = count == 4 ? channel(config.getCachedValue(alpha)) : uint8_t{255};
    return Color{r, g, b, a};
}

}  // namespace cfg
