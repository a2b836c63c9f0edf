/*
 * Reads a vector through three registered keys made from one base name: "pos" gives "pos[length]",
 * "pos[0]" and "pos[1]", each with its own cache entry.
 */
#include "cfg/BasicVector2f.h"

namespace cfg {

BasicVector2f<false>::BasicVector2f(const std::string& base)
    : PrimitiveType(base + "[length]"), x(base + "[0]"), y(base + "[1]") {}

sf::Vector2f BasicVector2f<false>::onGet(const Config& config) const {
    const PrimitiveType<detail::IntKey, false>& length = *this;
    if (config.getCachedValue(length) != 2) return sf::Vector2f(0.f, 0.f);
    return sf::Vector2f(static_cast<float>(config.getCachedValue(x)),
                        static_cast<float>(config.getCachedValue(y)));
}

}  // namespace cfg
