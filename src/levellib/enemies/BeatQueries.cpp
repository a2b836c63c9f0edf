/*
 * Answers timing and player questions from the beat clock, the player list and the level lists.
 * Player scans go through one visitor that also passes on null entries, so each query applies its
 * own test for who counts. The phase query switches the clock's latency flag on around its audio
 * reads and off again before it computes the result.
 */
#include "levellib/enemies/BeatQueries.h"

#include <algorithm>

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameStatics.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"

namespace ossar {

namespace {
// The phase bounds are single-precision constants; the ratio is compared at full precision.
constexpr float kPhaseZeroBelow = 0.09f;
constexpr float kPhaseZeroFrom = 0.99f;
constexpr float kPhaseOneFrom = 0.69f;
constexpr float kPhaseTwoFrom = 0.39f;

// x is the remaining share of the beat: 0.8 gives 1, 0.5 gives 2, 0.2 gives 3. Values outside 0 to
// 1, negative ones included, fall into phase 0 with those close to either end.
int32_t phaseOf(long double x) {
    if (x >= 1.0L || x < kPhaseZeroBelow || x >= kPhaseZeroFrom) return 0;
    if (x >= kPhaseOneFrom) return 1;
    return x >= kPhaseTwoFrom ? 2 : 3;
}

template <class Visit>
void forEachPlayer(Visit&& visit) {
    for (int32_t i = 0; i < gameStatics().numPlayers; ++i) visit(PlayerAt(i));
}
}  // namespace

bool IsLivingPlayer(const Player* player) { return player && !player->deleted && !player->markedToDie; }

int32_t GetBeatFractionPhase() {
    BeatClock& clock = beatClock();
    // Stays set for all the audio reads below, so the remaining time and the beat length are
    // measured on the same terms.
    clock.videoLatencyFlag = true;
    const int32_t c = Audio::GetCurrentBeatNumber(0);
    const int32_t a = Audio::GetMsToBeat(c);
    const int32_t c2 = Audio::GetCurrentBeatNumber(0);
    // Beat length as the gap between two neighbouring beats, widened to 64 bits so the subtraction
    // cannot overflow.
    const int64_t difference = static_cast<int64_t>(Audio::GetMsToBeat(c2)) - Audio::GetMsToBeat(c2 - 1);
    clock.videoLatencyFlag = false;
    // Two beats at the same time would make the length zero; 1 avoids the division by zero.
    const int64_t length = difference == 0 ? 1 : difference;
    return phaseOf(static_cast<long double>(a) / static_cast<long double>(length));
}

bool AllPlayersHaveActed() {
    bool all = true;
    forEachPlayer([&all](const Player* p) {
        // Missing, dying, deleted and skipping players hold nobody up, so with no one left to wait
        // for the answer is true.
        if (!p || p->markedToDie || p->deleted || p->skipTurn) return;
        if (!p->pendingAction || !p->pendingAction->acted) all = false;
    });
    return all;
}

float SquaredDistanceToClosestPlayer(int32_t x, int32_t y, bool withFamiliars, bool withObjects) {
    // Also a cap: anything farther away than this is reported as 99999. For offsets of 3 and 4
    // cells the result is 25, not 5.
    int32_t best = 99999;
    auto consider = [&best, x, y](const Entity& e) {
        best = std::min(best, GetDistanceSquared(x, y, e.x, e.y));
    };
    forEachPlayer([&consider](const Player* p) {
        if (IsLivingPlayer(p)) consider(*p);
    });
    LevelLists& lists = levelLists();
    // Familiars and followers are taken without the living test that players get.
    if (withFamiliars) lists.familiars.ForEach([&consider](const Ref<Familiar>& f) { consider(*f); });
    if (withObjects) lists.followers.ForEach([&consider](const Ref<Entity>& e) { consider(*e); });
    return static_cast<float>(best);
}

std::vector<Player*> GetPlayersAt(int32_t x, int32_t y) {
    std::vector<Player*> found;
    forEachPlayer([&found, x, y](Player* p) {
        if (IsLivingPlayer(p) && p->x == x && p->y == y) found.push_back(p);
    });
    return found;
}

}  // namespace ossar
