// Steps that many per-frame enemy updates share: facing the last move, shaking, waking, the
// first sight, the cry once, the nazar death and the beat-phase frame.
#pragma once

#include <cstdint>

#include "levellib/enemies/Enemy.h"

namespace ossar {

// Faces the last horizontal move: a move to the left sets the flip when `leftSets`, else clears it.
void FaceMove(Entity& e, bool leftSets);
// Every third shaking update the horizontal offset takes `offset` and `offset` changes sign; not
// shaking, the offset is 0.
void Shake(Entity& e, bool shaking, int32_t& count, float& offset);
// Move delay 2, or 1 when a fixed beat is set and the players have not moved in it.
void Wake(Enemy& e);
// Move delay 2 until awake; the first awake update lets the enemy act.
void FirstSight(Enemy& e);
// The cry plays once, when the enemy is first seen on screen.
void CryOnce(Enemy& e, bool& cried);
// With the nazar charm carried, the enemy dies without coins; true when it died.
bool NazarDeath(Enemy& e);
// Dies without coins, unless already deleted.
void DieWithoutCoins(Enemy& e);
int32_t PhaseFrame(int32_t base);
// The direction of the last move: right 0, left 2, down 1, up 3; -1 without a move.
int32_t LastMoveDirection(const Entity& e);
// The current beat number, read with the video-latency flag.
int32_t BeatNumberWithLatency();
// In fixed-beat mode the fixed-beat moved flag, else whether the players moved this beat.
bool PlayersMovedThisBeat();
// The distance in tiles to the nearest living player (and, when asked, to the followers).
float NearestPlayer(const Entity& e, bool withFollowers = false);
// The image of an item shown above a pedestal once a player wears the monocle.
Ref<Sprite> PedestalImage(const String& itemName);
// The bouncer under a pedestal image (two draws).
Ref<Bouncer> PedestalBouncer();
// True while (x, y) shows what stands on it and a player wears the monocle.
bool ShowsPedestal(Enemy& e);

}  // namespace ossar
