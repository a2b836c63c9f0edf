// A fixture for the population steps: a fresh floor, run values, game data with the enemy
// definitions the steps create, settings, players the item code asks about, and the population
// installed behind the map builder's hooks.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "levellib/game/RunState.h"
#include "levellib/items/PlayerQueries.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/support/SeedSearch.h"

namespace ossar::test {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Player 0 holds the listed items.
class HeldItems final : public PlayerQueries {
public:
    bool AnyPlayerHasItem(std::u16string_view name) const override { return items.count(String(name)) != 0; }
    int32_t PlayerCount() const override { return 1; }
    bool PlayerHasItem(int32_t player, std::u16string_view name) const override {
        return player == 0 && AnyPlayerHasItem(name);
    }
    int32_t PlayerCharacter(int32_t) const override { return 0; }

    std::set<String> items;
};

struct RunValues {
    int32_t zone = 1;
    int32_t level = 1;
    int32_t depth = 1;
    bool allZones = false;
    int32_t runFlags = 0;
};

class PopulationTest : public LevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void SetRun(const RunValues& values);
    // The game data: the enemy definitions below plus the given `items` children.
    static void UseItems(const std::u16string& items);
    // The settings document, given as the children of its root.
    static void UseSettings(const std::u16string& body);
    // Clears the floor, the lists and the random state between the rows of a table.
    void NextRow();

    HeldItems players_;
};

// The (lo, hi) pairs of the draws, only those whose range is one of `keep`.
Ranges Only(const DrawRecorder& draws, const Ranges& keep);

}  // namespace ossar::test
