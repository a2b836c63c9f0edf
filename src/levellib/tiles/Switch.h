// A wire switch of the final boss floor, made in pairs; it never leaves the trap list.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class Switch : public Trap {
public:
    Ref<Switch> New(int32_t px, int32_t py, int32_t wire, const Ref<Switch>& other);

    void Die() override {}

    int32_t wireId = -1;
    Link<Switch> partner;
};

}  // namespace ossar
