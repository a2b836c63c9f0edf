// The medic.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Medic : public NPC {};

}  // namespace ossar
