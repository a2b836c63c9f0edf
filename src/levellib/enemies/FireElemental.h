// A fire elemental.
#pragma once

#include "levellib/enemies/ElementalBase.h"

namespace ossar {

class FireElemental : public ElementalBase {};

}  // namespace ossar
