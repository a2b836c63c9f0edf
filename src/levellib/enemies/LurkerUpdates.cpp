// Per-frame updates of the enemies that lie in wait until a player comes close: the beetle and
// the wall monster.
#include "levellib/enemies/BeatQueries.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/FakeWall.h"
#include "levellib/enemies/FloorEffects.h"
#include "levellib/enemies/UpdatePatterns.h"

namespace ossar {

void Beetle::Update() {
    if (hanging && NearestPlayer(*this, true) <= 1.0f) {
        hanging = false;
        if (level == 1) {
            LeaveHotCoalsAt(x, y);
        } else {
            LeaveIceAt(x, y);
        }
    }
    if (!hanging) frameOverride = PhaseFrame(0);
    Enemy::Update();
}

void FakeWall::Update() {
    const float reach = level == 2 ? 2.0f : 1.0f;
    if (hiding && SquaredDistanceToClosestPlayer(x, y, true, false) <= reach) {
        Wake(*this);
        hiding = false;
    }
    frameOverride = hiding ? 0 : -1;
    Enemy::Update();
}

}  // namespace ossar
