/*
 * Decides from the beat clock and each player's last action whether the current beat is used up,
 * and whether enemies may move. A fixed beat relies on the clock's own flag, while a running beat
 * checks the players one by one. The remaining methods answer what a player last did and where, as
 * long as that action is recent enough.
 */
#include "levellib/player/PlayerBeats.h"

#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"

namespace ossar {

bool PlayersHaveMovedThisBeat() {
    const int32_t closest = Audio::GetClosestBeatNum();
    for (int32_t i = 0; i < GameStatics::kPlayerSlots; ++i) {
        const Player* p = PlayerAt(i);
        if (!p || p->deleted) continue;
        const int32_t playerBeat = beatClock().playerBeats[static_cast<size_t>(i)];
        // The first player with no action, push or recorded beat for the closest beat settles the
        // answer by the distance to that beat.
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
    // With a level counter of 5, fixed beat 5 is enough, while the running beat below must have
    // reached 6.
    if (Audio::HasFixedBeat()) return clock.fixedBeatMoved && clock.fixedBeat >= clock.levelBeatCounter;
    if (!PlayersHaveMovedThisBeat()) return false;
    return Audio::GetCurrentBeatNumberCached(0, true) > clock.levelBeatCounter;
}

namespace {
// Whether the player's last action is older than the previous beat.
bool actionIsStale(const Player& player) {
    // A number of -1 becomes a huge unsigned slot and so reads as beat -1.
    const auto slot = static_cast<uint32_t>(player.number);
    const int32_t last = slot < beatClock().playerBeats.size() ? beatClock().playerBeats[slot] : -1;
    const int32_t current =
        Audio::HasFixedBeat() ? Audio::GetFixedBeat() : Audio::GetCurrentBeatNumberCached(0, true);
    // At beat 10 an action on beat 9 still counts and one on beat 8 is stale. The 64-bit
    // subtraction cannot overflow.
    return static_cast<int64_t>(last) < static_cast<int64_t>(current) - 1;
}
}  // namespace

int32_t Player::GetBeatValue() const { return actionIsStale(*this) ? -1 : lastActionValue; }

Ref<Point> Player::GetBeatPosition() const {
    if (actionIsStale(*this) || lastActionValue == -1) return NewPoint(x, y);
    return NewPoint(lastX, lastY);
}

bool Player::IsWithinSightRadius(int32_t px, int32_t py) {
    const Player* first = PlayerAt(gameStatics().firstPlayerIndex);
    return first && GetDistance(first->x, first->y, px, py) < first->sightRadius;
}

String Player::GetBatFormSlotItem(std::u16string_view slot) {
    if (slot == u"weapon") return u"weapon_fangs";
    if (slot == u"head") return u"head_sonar";
    return u"no_item";
}

}  // namespace ossar
