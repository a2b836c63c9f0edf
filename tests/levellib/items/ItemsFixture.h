// Item tests run on a small game-data document and a fresh run state.
#pragma once

#include <gtest/gtest.h>

#include "levellib/game/RunState.h"
#include "levellib/runtime/Text.h"
#include "levellib/xml/XMLNode.h"

namespace ossar::test {

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes <game><items>itemElements</items></game> the game data.
    static void useItems(std::u16string_view itemElements);
    static void useGameData(std::u16string_view text);
    static XMLNode& item(std::u16string_view name);
    static RunState& run() { return runState(); }
};

}  // namespace ossar::test
