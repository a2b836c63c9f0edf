// Floor-wide rules over the enemy list: the cap on ordinary enemies and the run's lord.
#pragma once

#include <cstdint>

namespace ossar {

class Enemy;

// Not from a secret room, alive, not crate-like, no miniboss, no NPC, counted.
bool IsOrdinaryEnemy(const Enemy& enemy);
// Random ordinary enemies die until at most cap remain (at most 4999 tries).
void CapEnemyCount(int32_t cap);
// A random enemy that can be a lord becomes one (at most 501 tries).
void MakeRandomEnemyLord();

}  // namespace ossar
