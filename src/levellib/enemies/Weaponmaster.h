// The weaponmaster.
#pragma once

#include "levellib/enemies/NPC.h"

namespace ossar {

class Weaponmaster : public NPC {};

}  // namespace ossar
