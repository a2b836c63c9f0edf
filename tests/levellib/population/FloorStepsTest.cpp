/*
 * Populates one fixed floor with special rooms, a secret room, traps and the zone shrine, and
 * checks that the outcome follows from the seed. populate rebuilds the fixture, sets zone, floor
 * and both random sources, runs the steps in a fixed order and turns the level's lists into one
 * line of text. The test compares such lines: equal seeds must agree and neighbouring seeds must
 * differ.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/EnemyList.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Chest.h"
#include "levellib/items/ChestContents.h"
#include "levellib/items/Item.h"
#include "levellib/items/ItemLists.h"
#include "levellib/map/Level.h"
#include "levellib/map/RNG.h"
#include "levellib/population/PopulationFixture.h"
#include "levellib/population/PopulationHelpers.h"
#include "levellib/population/SecretRoomContents.h"
#include "levellib/population/Shrine.h"
#include "levellib/population/ShrineKinds.h"
#include "levellib/population/SpecialRooms.h"
#include "levellib/population/TrapPlacement.h"
#include "levellib/runtime/Random.h"
#include "levellib/tiles/Trap.h"

namespace ossar {
namespace {

// Three rooms, a secret room in the rock between them, and the player in the first room.
const std::vector<std::string> kFloor{"###################", "#.....#.....#.....#", "#..@..#.....#.....#",
                                      "#.....#.....#.....#", "#.....#.....#.....#", "#.....#.....#.....#",
                                      "###################", "######...##########", "######...##########",
                                      "######...##########", "###################"};

class FloorStepsTest : public test::PopulationTest {
protected:
    // One test calls populate many times, so the fixture is torn down and set up by hand between
    // runs.
    void restart() {
        TearDown();
        SetUp();
    }
    // Runs the population steps of this suite in the builders' order and describes what they made.
    std::string populate(int32_t zone, int32_t floor, int32_t seedValue) {
        restart();
        chestColours() = ChestColourMemory();
        test::DrawFloor(kFloor);
        // Neighbouring rooms share a wall column: they span columns 0 to 6, 6 to 12 and 12 to 18.
        for (int32_t x : {0, 6, 12}) test::AddRoom(x, 0, 6, 6);
        test::AddRoom(5, 6, 4, 4, 5);
        RunState& run = runState();
        run.currentZone = zone;
        run.currentLevel = floor;
        run.currentDepth = zone;
        levelState().chestsRemaining = 2;
        run.levelRNG = RNG::New(seedValue);
        // The point holds the floor as x and the zone as y, equal to the current level and zone
        // set above, so this special room falls on the floor being built.
        levelState().specialRoomPoints[static_cast<size_t>(SpecialRoomPointIndex(kSpecialShriner))] =
            Point(floor, zone);
        // The level RNG and the global random state are separate, so both get the seed; either one
        // left alone would carry over from the previous run.
        test::UseSeed(seedValue);
        ProcessSpecialRooms();
        EXPECT_TRUE(FillSecretRooms());
        PlaceTraps();
        PlaceZoneShrine();
        std::ostringstream out;
        // Entries follow list order, so the same things made in another order also count as a
        // difference.
        for (const Ref<Trap>& trap : levelLists().traps.ToArray())
            out << "T" << trap->kind << "@" << trap->x << "," << trap->y << " ";
        for (const Ref<Enemy>& enemy : levelLists().enemies.ToArray())
            out << "E" << enemy->level << "@" << enemy->x << "," << enemy->y << " ";
        for (const Ref<Item>& item : itemLists().levelItems.ToArray())
            out << toUtf8(item->name) << "@" << item->x << "," << item->y << " ";
        for (const Ref<Chest>& chest : itemLists().chests.ToArray())
            out << "C" << chest->colour << "@" << chest->x << "," << chest->y << " ";
        for (const Ref<Entity>& shrine : levelLists().shrines.ToArray())
            out << "S" << static_cast<const Shrine&>(*shrine).kind << " ";
        // The closing seed exposes a run that made the same things with a different number of
        // draws.
        out << "seed " << randomState().randomSeed;
        return out.str();
    }
};

TEST_F(FloorStepsTest, SameSeedSameFloor) {
    for (int32_t zone = 1; zone <= 5; ++zone) {
        for (int32_t seedValue : {3, 11}) {
            const std::string first = populate(zone, 2, seedValue);
            EXPECT_EQ(populate(zone, 2, seedValue), first) << "zone " << zone;
            // The text ends in the random seed, so two runs that place the same things still
            // differ when their final seeds do.
            EXPECT_NE(populate(zone, 2, seedValue + 1), first) << "zone " << zone;
        }
    }
}

}  // namespace
}  // namespace ossar
