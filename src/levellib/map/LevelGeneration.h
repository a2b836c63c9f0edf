// The level entry's seed-text parser and the players' per-floor preparation.
#pragma once

#include <cstdint>
#include <string_view>

namespace ossar {

// Digits only (every code unit up to '9'): the decimal fold; otherwise the sum of (k + 1) x c[k]
// over every unit but the last. An empty text is seed 0. Wraps in 32 bits.
int32_t ParseSeedText(std::u16string_view text);

}  // namespace ossar
