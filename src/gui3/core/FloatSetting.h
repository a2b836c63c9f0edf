#pragma once

#include "cfg/Config.h"

namespace gui3 {

// A setting of the GUI's look that holds a number.
using FloatKey = cfg::PrimitiveType<cfg::detail::FloatKey, false>;

// The setting's cached value, as the float that widget geometry uses.
inline float readFloat(const cfg::Config& config, const FloatKey& key) {
    return static_cast<float>(config.getCachedValue(key));
}

}  // namespace gui3
