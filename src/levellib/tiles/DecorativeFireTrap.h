// A fire trap that only decorates.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

// Shows a fire image as a trap of its own kind; its update, defined in FireTrap.cpp, ends it once
// its cell has no wall.
class DecorativeFireTrap : public Trap {
public:
    void Update() override;
    Ref<DecorativeFireTrap> New(int32_t px, int32_t py) {
        Trap::New(px, py, kTrapDecorativeFire);
        SetUpImage(2.0f, -36.0f, u"traps/firetrap_decorative.png", Depth::Offset, 80.0f);
        return self<DecorativeFireTrap>();
    }
};

}  // namespace ossar
