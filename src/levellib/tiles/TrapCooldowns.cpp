// The updates of the trap kinds that cool down, hold or drop what stands on them.
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Enemy.h"
#include "levellib/tiles/ScatterTrap.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/tiles/Switch.h"
#include "levellib/tiles/TeleportTrap.h"
#include "levellib/tiles/TrapDoor.h"
#include "levellib/tiles/TravelRune.h"

namespace ossar {

void SpikeTrap::Update() {
    // The countdown comes before Trap::Update, which may set the trap off for a pending entity;
    // clearing triggered afterwards would wipe out that new trigger.
    if (CountDown(resetCountdown)) {
        triggered = false;
        resetValue = 0;
    }
    Trap::Update();
}

void TeleportTrap::Update() {
    if (CountDown(resetCountdown)) triggered = false;
    Trap::Update();
}

void ScatterTrap::Update() {
    if (CountDown(resetCountdown)) triggered = false;
    Trap::Update();
}

void TravelRune::Update() {
    if (CountDown(resetCountdown)) triggered = false;
    Trap::Update();
}

void TrapDoor::Update() {
    // Tested on each update, so an enemy that arrives while the door is triggered falls too.
    if (triggered) {
        if (Ref<Enemy> enemy = Enemy::GetEnemyAt(x, y)) enemy->Fall(false);
    }
    Trap::Update();
}

void Switch::Update() {
    // Just players hold the switch down; an enemy on the cell does not keep it triggered.
    if (triggered && GetPlayersAt(x, y).empty()) triggered = false;
    Trap::Update();
}

}  // namespace ossar
