/*
 * Allows start enemies only for a non-empty preset while levelModeFlag is off.
 */
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"

namespace ossar {

bool Level::WantsStartEnemies() {
    const RunState& run = runState();
    return run.presetStartEnemies.Length() > 0 && !run.levelModeFlag;
}

}  // namespace ossar
