// Player tests run on a small game-data document with a few items and characters.
#pragma once

#include <gtest/gtest.h>

#include "levellib/player/Player.h"

namespace ossar::test {

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A registered player in slot i with the character (its equipment applied).
    static Ref<Player> makePlayer(int32_t slot, int32_t character);
    // A player in slot i holding exactly the given items, without registration.
    static Ref<Player> placePlayer(int32_t slot, int32_t x, int32_t y);
};

}  // namespace ossar::test
