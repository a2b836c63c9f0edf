// Merlin.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Merlin : public NPC {};

}  // namespace ossar
