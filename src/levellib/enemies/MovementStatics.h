// Floor-wide state of the enemies' per-beat movement.
#pragma once

#include <cstdint>

namespace ossar {

struct MovementStatics {
    // While set every enemy's move delay stays at 2.
    bool enemyHold = false;
    // The beat on which a hidden enemy last emerged; shared by all of them.
    int32_t lastRevealBeat = 0;
};

MovementStatics& movementStatics();
void ResetMovementStatics();

}  // namespace ossar
