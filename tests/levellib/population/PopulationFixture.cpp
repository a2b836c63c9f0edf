#include "levellib/population/PopulationFixture.h"

#include <gtest/gtest.h>

#include "levellib/game/GameData.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/ItemLists.h"
#include "levellib/items/ItemPools.h"
#include "levellib/map/Level.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/population/PopulationHooks.h"
#include "levellib/runtime/Random.h"
#include "levellib/xml/XMLParser.h"

namespace ossar::test {

int32_t SeedFor(const std::vector<std::array<int32_t, 3>>& draws) {
    for (uint32_t seed = 1; seed < 50'000'000u; ++seed) {
        uint32_t state = seed;
        bool all = true;
        for (const auto& [lo, hi, value] : draws) {
            state = lcgNext(state);
            const int32_t got = rangeFromDraw(state >> 8, lo, hi);
            if (value != -1 && got != value) {
                all = false;
                break;
            }
        }
        if (all) return static_cast<int32_t>(seed);
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

void PopulationTest::SetUp() {
    LevelTest::SetUp();
    ResetItemLists();
    chestColours() = ChestColourMemory();
    SetPlayerQueries(&held);
    InstallPopulationHooks();
}

void PopulationTest::TearDown() {
    SetPlayerQueries(nullptr);
    ResetItemLists();
    itemPools().Clear();
    gameDataDocument().reset();
    ResetPlacementHooks();
    LevelTest::TearDown();
}

void PopulationTest::useItems(std::u16string_view itemElements) {
    XMLError error;
    gameDataDocument() =
        ParseXML(u"<game><items>" + String(itemElements) + u"</items></game>", &error, kXMLTidyText);
    ASSERT_TRUE(gameDataDocument()) << toUtf8(error.ToString());
}

RoomData& PopulationTest::addRoom(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, bool exit) {
    levelState().rooms.push_back(New<RoomData>(x, y, w, h, kind, exit));
    return *levelState().rooms.back();
}

void PopulationTest::seed(int32_t value) {
    randomState().randomSeed = value;
    randomState().savedRandomSeed = -1;
}

}  // namespace ossar::test
