// The deaths that end a boss fight: every other enemy of the floor dies with the boss.
#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Fortissimole.h"
#include "levellib/enemies/King.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Octoboss.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
// Flags every enemy, runs the boss's own death, then kills the rest.
template <class Death>
void endFight(Death&& bossDeath) {
    Enemy::FlagAllEnemies();
    bossDeath();
    Enemy::KillAllEnemies();
}
}  // namespace

void KingConga::Die() {
    Enemy::FlagAllEnemies();
    Level::SetTileAt(homeX, homeY, 0, -1);
    ForgetIfReferenced(enemyReferences().kingConga, this);
    Enemy::Die();
    Enemy::KillAllEnemies();
}

void DeathMetal::Die() {
    endFight([this] { Enemy::Die(); });
}

void King::Die() {
    endFight([this] { Enemy::Die(); });
}

void Octoboss::Die() {
    Enemy::FlagAllEnemies();
    Level::RetypeAllWater(14);
    Enemy::Die();
    Enemy::KillAllEnemies();
}

void Fortissimole::Die() {
    if (Ref<Entity> mound = refA.get()) mound->attached = false;
    refA.reset();
    endFight([this] { Enemy::Die(); });
}

void DeadRinger::Die() {
    if (deleted) return;
    endFight([this] { Enemy::Die(); });
    // A bell boss made without its fifth bell has none to ring out.
    if (Ref<Bell> last = bells[4].get()) last->Die();
}

void Bell::Die() {
    if (deleted) return;
    levelLists().bells.RemoveAll(this);
    Enemy::Die();
    if (endsFight) Enemy::KillAllEnemies();
}

// The final-boss reference goes with the boss, so no later floor sees a fight that is over.
void Bonewaltzer::Die() {
    ForgetIfReferenced(enemyReferences().finalBoss, this);
    Enemy::Die();
}

}  // namespace ossar
