#pragma once

#include <cstdint>

#include "foundation/NumberConversion.h"

namespace qorc {

using ::truncateDouble;

// Doubles that scripts pass for 64-bit integers (entity IDs, serialized integers).
inline std::int64_t doubleToInt64(double value) { return truncateDouble<std::int64_t>(value); }

// Negative values wrap as their signed 64-bit form does (-1 gives 2^64 - 1); values from 2^63
// up are kept as unsigned.
inline std::uint64_t doubleToUint64(double value) {
    if (value < 0) return static_cast<std::uint64_t>(doubleToInt64(value));
    return truncateDouble<std::uint64_t>(value);
}

}  // namespace qorc
