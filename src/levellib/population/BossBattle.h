// The boss floor at the end of a zone: which boss, its record in the run, its arena, and the
// sealed start room when preset start enemies are given.
#pragma once

#include <cstdint>

namespace ossar {

void CreateBossBattle();
// The boss of the floor: fixed by the run, else drawn from those not yet fought; a forced
// boss overrides both and is used up.
int32_t ChooseBoss();
// The preset enemies in the start room, boss walls across the corridor, the pillars made
// floor and four torches.
void SealStartRoom();

}  // namespace ossar
