// The beastmaster.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Beastmaster : public NPC {};

}  // namespace ossar
