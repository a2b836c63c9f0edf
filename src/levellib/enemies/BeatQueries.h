// Beat-clock and player questions shared by the per-beat enemy, tile and trap logic.
#pragma once

#include <cstdint>
#include <vector>

namespace ossar {

class Player;

// 0 to 3: the phase of the current beat; 3, 2, 1 as the beat approaches, 0 around it.
int32_t GetBeatFractionPhase();
// Every living player that is not skipped has a pending action whose acted flag is set.
bool AllPlayersHaveActed();
// The smallest squared distance from (x, y) to a living player and, when asked, to the familiars
// and the followers; 99999 when there is none.
float SquaredDistanceToClosestPlayer(int32_t x, int32_t y, bool withFamiliars, bool withObjects);
// The living players standing on (x, y), in player order.
std::vector<Player*> GetPlayersAt(int32_t x, int32_t y);
// A player that has not died.
bool IsLivingPlayer(const Player* player);

}  // namespace ossar
