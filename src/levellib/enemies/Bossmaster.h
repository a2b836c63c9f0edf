// The bossmaster.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Bossmaster : public NPC {};

}  // namespace ossar
