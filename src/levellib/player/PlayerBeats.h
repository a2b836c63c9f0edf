// Whether the players have used the current beat, and whether the enemies move now.
#pragma once

namespace ossar {

// False while some living player still has the current beat to act in; true otherwise.
bool PlayersHaveMovedThisBeat();
// The same question under a fixed beat: the beat logic's advance flag.
bool PlayersHaveActed();
// True when enemy moves are pending, or the beat has passed for every player.
bool ShouldEnemiesMove();

}  // namespace ossar
