/*
 * Steps a multiplicative generator modulo 2^31 - 1 and derives child generators from it. A state
 * of zero would stay zero for ever, so New folds its seed, and Split shifts its own, into 1..2^31
 * - 2.
 */
#include "levellib/map/RNG.h"

#include "levellib/runtime/GameAssert.h"

namespace ossar {

namespace {
constexpr int32_t kMultiplier = 48271;
constexpr int32_t kQuotient = 44488;   // kModulus / kMultiplier
constexpr int32_t kRemainder = 3399;   // kModulus % kMultiplier
constexpr int32_t kHalf = 1073741823;  // 2^30 - 1

Ref<RNG> makeChecked(int32_t seed) {
    auto rng = New<RNG>();
    GameAssert(1 <= rng->m_seed && rng->m_seed < RNG::kModulus, u"1<=m_seed && m_seed<2147483647");
    rng->m_seed = seed;
    return rng;
}
}  // namespace

// A positive seed passes unchanged, except that kModulus becomes 1; 0 becomes 2147483646 and -5
// becomes 2147483641.
int32_t RNG::foldSeed(int32_t seed) {
    if (seed <= 0) {
        int64_t s = seed;
        int64_t q = s / -2147483646;  // truncates toward zero
        s = s + 2147483646 + q * 147483646;
        seed = static_cast<int32_t>(s);
    }
    if (seed == kModulus) seed = 1;
    return seed;
}

int32_t RNG::nextState(int32_t state) {
    int32_t hi = state / kQuotient;
    int32_t lo = state % kQuotient;
    // lo is at most 44487, so the first product peaks at 2147431977 and fits in 32 bits. A
    // difference of zero or less needs just one kModulus to return to range.
    int32_t t = kMultiplier * lo - kRemainder * hi;
    if (t <= 0) t += kModulus;
    return t;
}

Ref<RNG> RNG::New(int32_t seed) { return makeChecked(foldSeed(seed)); }

void RNG::Next() { m_seed = nextState(m_seed); }

Ref<RNG> RNG::Split() {
    Next();
    int32_t t = m_seed;
    // Moving by half the range cannot overflow or reach zero: 1 becomes 1073741824 and 2147483646
    // becomes 1073741823.
    return makeChecked(t <= kHalf ? t + kHalf : t - kHalf);
}

void RNG::SetSeed(int32_t value) {
    GameAssert(1 <= m_seed && m_seed < kModulus, u"1<=m_seed && m_seed<2147483647");
    m_seed = value;
}

}  // namespace ossar
