/*
 * Keeps the low 32 bits of the steady clock's millisecond count, so a count of 2147483648 reads as
 * -2147483648.
 */
#include "levellib/runtime/MilliClock.h"

#include <chrono>

namespace ossar {

int32_t SteadyMilliClock::milliseconds() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

}  // namespace ossar
