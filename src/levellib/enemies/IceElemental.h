// An ice elemental.
#pragma once

#include "levellib/enemies/ElementalBase.h"

namespace ossar {

class IceElemental : public ElementalBase {};

}  // namespace ossar
