#pragma once

#include <string>

#include "cfg/Color.h"
#include "cfg/Config.h"

namespace cfg {

template <bool Transient>
class BasicColor;

// A colour stored as an array of three (opaque) or four integers; any other length
// reads as opaque black. Each channel is the low 8 bits of its element.
template <>
class BasicColor<false> : public PrimitiveType<detail::IntKey, false> {
public:
    explicit BasicColor(const std::string& base);

    Color onGet(const Config& config) const;

private:
    PrimitiveType<detail::IntKey, false> red;
    PrimitiveType<detail::IntKey, false> green;
    PrimitiveType<detail::IntKey, false> blue;
    PrimitiveType<detail::IntKey, false> alpha;
};

}  // namespace cfg
