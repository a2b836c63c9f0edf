// Item tests run on a small game-data document and a fresh run state.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/runtime/Text.h"
#include "levellib/support/SeedSearch.h"
#include "levellib/xml/XMLNode.h"

namespace ossar::test {

// Players as the item code sees them: a character and the items held.
class FakePlayers final : public PlayerQueries {
public:
    struct Player {
        int32_t character = 0;
        std::set<String> items;
    };
    bool AnyPlayerHasItem(std::u16string_view name) const override;
    int32_t PlayerCount() const override { return static_cast<int32_t>(players.size()); }
    bool PlayerHasItem(int32_t player, std::u16string_view name) const override;
    int32_t PlayerCharacter(int32_t player) const override { return players[player].character; }

    std::vector<Player> players;
};

class ItemsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes <game><items>itemElements</items></game> the game data.
    static void useItems(std::u16string_view itemElements);
    static void useGameData(std::u16string_view text);
    static XMLNode& item(std::u16string_view name);
    static RunState& run() { return runState(); }

    FakePlayers players;
};

}  // namespace ossar::test
