// The pawnbroker.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Pawnbroker : public NPC {};

}  // namespace ossar
