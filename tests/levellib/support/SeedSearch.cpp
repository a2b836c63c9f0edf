/*
 * Tries seeds in turn by running the real draws on the shared random state, then puts that state
 * back.
 */
#include "levellib/support/SeedSearch.h"

#include "levellib/map/RNG.h"
#include "levellib/runtime/Random.h"

namespace ossar::test {

int32_t SeedGiving(std::initializer_list<WantedDraw> draws) {
    const RandomState saved = randomState();
    // There is no upper limit, so some seed must be able to give the whole sequence.
    for (int32_t seed = 0;; ++seed) {
        randomState().randomSeed = seed;
        // Both seeds are set anew, so a failed trial leaves nothing to the next.
        randomState().savedRandomSeed = -1;
        bool all = true;
        for (const WantedDraw& d : draws) {
            const int32_t got = d.kind == WantedDraw::kPlain ? RandomIntInRange(d.lo, d.hi)
                                                             : RandomIntInRangeReplay(d.lo, d.hi, -1);
            if (got != d.value) {
                all = false;
                break;
            }
        }
        if (all) {
            randomState() = saved;
            return seed;
        }
    }
}

}  // namespace ossar::test
