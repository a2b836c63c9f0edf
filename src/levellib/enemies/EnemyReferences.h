// The floor's references to enemies that other code reaches directly: the active curse wraith,
// poltergeist, nightmare and King Conga, the final boss, the special NPCs, and the main
// shopkeeper's cell. The references do not own: an enemy freed with its floor reads as null.
#pragma once

#include "levellib/enemies/Link.h"
#include "levellib/runtime/Point.h"

namespace ossar {

class Enemy;

struct EnemyReferences {
    Link<Enemy> floorCurseWraith;
    Link<Enemy> poltergeist;
    Link<Enemy> nightmare;
    Link<Enemy> kingConga;
    Link<Enemy> finalBoss;
    Link<Enemy> transmogrifier;
    Link<Enemy> conjurer;
    Link<Enemy> shriner;
    Link<Enemy> pawnbroker;
    Point mainShopkeeperPosition;
    bool monstrousShopkeeper = false;
};

EnemyReferences& enemyReferences();
// Every reference null, as at library start.
void ResetEnemyReferences();
// Clears the reference when it names the enemy.
void ForgetIfReferenced(Link<Enemy>& reference, const Enemy* enemy);

}  // namespace ossar
