#include "cfg/BasicColor.h"

#include <cstdint>

namespace cfg {

namespace {
sf::Uint8 channel(int64_t value) { return static_cast<sf::Uint8>(static_cast<uint64_t>(value) & 0xFFu); }
}  // namespace

BasicColor<false>::BasicColor(const std::string& base)
    : PrimitiveType(base + "[length]"),
      red(base + "[0]"),
      green(base + "[1]"),
      blue(base + "[2]"),
      alpha(base + "[3]") {}

sf::Color BasicColor<false>::onGet(const Config& config) const {
    const PrimitiveType<detail::IntKey, false>& length = *this;
    int64_t count = config.getCachedValue(length);
    if (count != 3 && count != 4) return sf::Color(0, 0, 0, 255);
    sf::Uint8 r = channel(config.getCachedValue(red));
    sf::Uint8 g = channel(config.getCachedValue(green));
    sf::Uint8 b = channel(config.getCachedValue(blue));
    sf::Uint8 a = count == 4 ? channel(config.getCachedValue(alpha)) : sf::Uint8{255};
    return sf::Color(r, g, b, a);
}

}  // namespace cfg
