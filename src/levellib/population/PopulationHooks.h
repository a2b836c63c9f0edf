// Puts the population steps behind the map builder's placement hooks.
#pragma once

namespace ossar {

// Installs the free-point search, the item query and the shop furnishing as the map builder's
// placement hooks. Called once when the library starts (and by tests that build floors).
void InstallPopulationHooks();

}  // namespace ossar
