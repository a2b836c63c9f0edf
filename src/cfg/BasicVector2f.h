#pragma once

#include <SFML/System/Vector2.hpp>
#include <string>

#include "cfg/Config.h"

namespace cfg {

template <bool Transient>
class BasicVector2f;

// A 2-D vector stored as an array of two numbers; any other length reads as (0, 0).
template <>
class BasicVector2f<false> : public PrimitiveType<detail::IntKey, false> {
public:
    explicit BasicVector2f(const std::string& base);

    sf::Vector2f onGet(const Config& config) const;

private:
    PrimitiveType<detail::FloatKey, false> x;
    PrimitiveType<detail::FloatKey, false> y;
};

}  // namespace cfg
