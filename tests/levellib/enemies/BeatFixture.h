// Per-beat enemy tests: hand-made enemies of a kind on a text-picture floor, and one real player.
#pragma once

#include <cstdint>

#include "levellib/player/Player.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {

class BeatFixture : public LevelTest {
protected:
    // The only player, in slot 0, at rest on (x, y).
    static Ref<Player> AddPlayer(int32_t x, int32_t y);
    // An enemy of the kind at (x, y) made by hand (no game data), registered as an enemy.
    template <class Kind>
    static Ref<Kind> Place(int32_t x, int32_t y, int32_t level = 1) {
        Ref<Kind> enemy = New<Kind>();
        enemy->x = enemy->lastX = x;
        enemy->y = enemy->lastY = y;
        enemy->level = level;
        enemy->Enemy::New();
        return enemy;
    }
};

}  // namespace ossar::test
