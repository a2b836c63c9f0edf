#include "levellib/game/RunState.h"

namespace ossar {

RunState& runState() {
    static RunState state;
    return state;
}

}  // namespace ossar
