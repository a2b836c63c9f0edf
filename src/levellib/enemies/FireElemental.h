// A fire elemental.
#pragma once

#include <cstdint>

#include "levellib/enemies/ElementalBase.h"

namespace ossar {

class FireElemental : public ElementalBase {
public:
    Ref<FireElemental> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
