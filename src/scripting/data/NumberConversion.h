#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qorc {

// Doubles that scripts pass for 64-bit integers (entity IDs, serialized integers): truncated
// toward zero; NaN gives 0 and values beyond the range saturate at its ends.
template <typename Integer>
Integer truncateDouble(double value) {
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    constexpr Integer highest = std::numeric_limits<Integer>::max();
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(lowest)) return lowest;
    // The double nearest the largest value is 2^63 or 2^64, one past it.
    if (value >= static_cast<double>(highest)) return highest;
    return static_cast<Integer>(value);
}

inline std::int64_t doubleToInt64(double value) { return truncateDouble<std::int64_t>(value); }

// Negative values wrap as their signed 64-bit form does (-1 gives 2^64 - 1); values from 2^63
// up are kept as unsigned.
inline std::uint64_t doubleToUint64(double value) {
    if (value < 0) return static_cast<std::uint64_t>(doubleToInt64(value));
    return truncateDouble<std::uint64_t>(value);
}

}  // namespace qorc
