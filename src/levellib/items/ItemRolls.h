// Coin pile names and the replay channel of crate rolls (the rolls are Item::GetRandomFood and
// Item::GetRandomCrateItem).
#pragma once

#include <cstdint>

#include "levellib/runtime/Text.h"

namespace ossar {

// "resource_coin" and the amount clamped to 1..10.
String CoinItemName(int32_t amount);

// The replay channel of crate rolls: -1 while a floor is generated, else 1.
int32_t CrateReplayChannel();

}  // namespace ossar
