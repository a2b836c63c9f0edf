// A mole.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

class MoleDirt;

class Mole : public Enemy {
public:
    void Update() override;
    // Movement operations that this kind leaves empty.
    Point GetMovementDirection() override { return Point(0, 0); }
    void MoveSucceed(bool, bool) override {}
    void MoveFail() override {}
    Ref<Mole> New(int32_t x, int32_t y, int32_t level);

    void Delete() override;
    // The mound on the mole's cell: the one it holds when it stands there, else a new one.
    Ref<MoleDirt> PlaceDirtMound();

    Link<MoleDirt> dirtMound;
    bool wasUnderground = false;
    bool underground = true;
};

}  // namespace ossar
