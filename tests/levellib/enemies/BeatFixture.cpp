/*
 * Puts one player into the global player table, with last and current position equal so that it
 * counts as unmoved.
 */
#include "levellib/enemies/BeatFixture.h"

#include "levellib/game/GameStatics.h"

namespace ossar::test {

Ref<Player> BeatFixture::AddPlayer(int32_t x, int32_t y) {
    Ref<Player> player = New<Player>();
    player->number = 0;
    player->x = player->lastX = x;
    player->y = player->lastY = y;
    gameStatics().players[0] = player;
    gameStatics().numPlayers = 1;
    return player;
}

}  // namespace ossar::test
