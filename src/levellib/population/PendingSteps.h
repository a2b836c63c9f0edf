// Steps of the chest and shop code that the secret and special rooms call.
#pragma once

#include <cstdint>

namespace ossar {

// A crate, or on deeper floors now and then a trap chest, at the cell.
void PlaceCrateOrTrapChestAt(int32_t x, int32_t y);
// The medic's small shop beside a special room.
void PlaceSecondarySpecialShop(bool free, bool wide);

}  // namespace ossar
