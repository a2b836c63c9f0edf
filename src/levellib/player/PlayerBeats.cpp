#include "levellib/player/PlayerBeats.h"

#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"

namespace ossar {

bool PlayersHaveMovedThisBeat() {
    const int32_t closest = Audio::GetClosestBeatNum();
    for (int32_t i = 0; i < GameStatics::kPlayerSlots; ++i) {
        const Player* p = PlayerAt(i);
        if (!p || p->deleted) continue;
        const int32_t playerBeat = beatClock().playerBeats[static_cast<size_t>(i)];
        if (playerBeat < closest && p->lastActionBeat < closest && p->pushUntilBeat < closest &&
            !p->pushPending)
            return Audio::GetDistanceToClosestBeat() / Audio::GetCurrentBeatLength() > 1;
    }
    return true;
}

bool PlayersHaveActed() {
    return Audio::HasFixedBeat() ? beatClock().fixedBeatMoved : PlayersHaveMovedThisBeat();
}

bool ShouldEnemiesMove() {
    const BeatClock& clock = beatClock();
    if (clock.pendingEnemyMoves > 0) return true;
    if (Audio::HasFixedBeat()) return clock.fixedBeatMoved && clock.fixedBeat >= clock.levelBeatCounter;
    if (!PlayersHaveMovedThisBeat()) return false;
    return Audio::GetCurrentBeatNumberCached(0, true) > clock.levelBeatCounter;
}

}  // namespace ossar
