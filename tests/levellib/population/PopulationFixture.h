// Population tests: a fresh floor and run state, a text-picture floor, players as the item code
// sees them, and seeds that make the shared random source give chosen draws.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "levellib/items/PlayerQueries.h"
#include "levellib/map/RoomData.h"
#include "levellib/runtime/Text.h"
#include "levellib/support/FloorPicture.h"

namespace ossar::test {

class HeldItems final : public PlayerQueries {
public:
    bool AnyPlayerHasItem(std::u16string_view name) const override { return items.count(String(name)) != 0; }
    int32_t PlayerCount() const override { return 1; }
    bool PlayerHasItem(int32_t, std::u16string_view name) const override { return AnyPlayerHasItem(name); }
    int32_t PlayerCharacter(int32_t) const override { return 0; }

    std::set<String> items;
};

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// The first seed from which RandomIntInRange over the ranges gives the values (-1: any value).
int32_t SeedFor(const std::vector<std::array<int32_t, 3>>& draws);

class PopulationTest : public LevelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes <game><items>itemElements</items></game> the game data.
    static void useItems(std::u16string_view itemElements);
    // Appends a room record to the floor's room list.
    static RoomData& addRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind = 0, bool exit = false);
    static void seed(int32_t value);
    // A fresh floor and run state within one test.
    void restart() {
        TearDown();
        SetUp();
    }

    HeldItems held;
};

}  // namespace ossar::test
