#include "levellib/game/RunState.h"

namespace ossar {

RunState& runState() {
    static RunState state;
    return state;
}

bool IsLastZoneOfRun(const RunState& run) {
    int32_t last = 4;
    if ((run.runFlags & 0x4) != 0) {
        last = 1;
    } else if ((run.runFlags & 0x400) != 0) {
        last = 5;
    }
    return run.currentZone == last;
}

}  // namespace ossar
