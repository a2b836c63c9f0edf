// The diamond dealer.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class DiamondDealer : public NPC {};

}  // namespace ossar
