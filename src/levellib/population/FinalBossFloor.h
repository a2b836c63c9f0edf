// The final floor of a run: the final boss on a raised stage, its guards, switches and prizes.
#pragma once

namespace ossar {

void CreateFinalBossBattle();
// Floor 5; floor 4 under run flags 0x1, 0x2, 0x4 or 0x400; floor 3 under run flag 0x40 when
// the run has one player, or two of which the second is the companion.
bool IsRunFinalFloor();

}  // namespace ossar
