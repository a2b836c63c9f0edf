// An ice elemental.
#pragma once

#include <cstdint>

#include "levellib/enemies/ElementalBase.h"

namespace ossar {

class IceElemental : public ElementalBase {
public:
    Ref<IceElemental> New(int32_t x, int32_t y, int32_t level);
};

}  // namespace ossar
