// A wire switch of the final boss floor, made in pairs; it never leaves the trap list.
#pragma once

#include <cstdint>

#include "levellib/tiles/Trap.h"

namespace ossar {

class Switch : public Trap {
public:
    // Going off is a front-end call for this kind.
    void Trigger(Entity*) override {}
    void Update() override;
    Ref<Switch> New(int32_t px, int32_t py, int32_t wire, const Ref<Switch>& other);

    void Die() override {}

    int32_t wireId = -1;
    Link<Switch> partner;
};

}  // namespace ossar
