/*
 * Defines the shared random state and forwards each reported draw to the observer, if one is
 * installed.
 */
#include "levellib/runtime/Random.h"

namespace ossar::random_detail {

constinit RandomState theState;

void report(DrawObserver::Kind kind, int32_t lo, int32_t hi, int32_t result) {
    if (DrawObserver* o = theState.observer) o->onDraw(kind, lo, hi, result);
}

}  // namespace ossar::random_detail
