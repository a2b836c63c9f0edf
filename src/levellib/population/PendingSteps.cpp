#include "levellib/population/PendingSteps.h"

namespace ossar {

// Stand-ins until the chest and shop steps land; the real definitions replace them at link time.
__attribute__((weak)) void PlaceCrateOrTrapChestAt(int32_t, int32_t) {}
__attribute__((weak)) void PlaceSecondarySpecialShop(bool, bool) {}

}  // namespace ossar
