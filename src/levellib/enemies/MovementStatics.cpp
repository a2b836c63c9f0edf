/*
 * Holds one shared state, built on first use; a reset assigns defaults in place, so references to
 * it stay valid.
 */
#include "levellib/enemies/MovementStatics.h"

namespace ossar {

MovementStatics& movementStatics() {
    static MovementStatics statics;
    return statics;
}

void ResetMovementStatics() { movementStatics() = MovementStatics(); }

}  // namespace ossar
