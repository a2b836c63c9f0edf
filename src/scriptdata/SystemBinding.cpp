/*
 * Measures elapsed time against a function-local static start, which is set once by the first
 * call.
 */
#include "scriptdata/SystemBinding.h"

#include <chrono>

QORC_API double qorC_sys_getClockMicroseconds(void) {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}
