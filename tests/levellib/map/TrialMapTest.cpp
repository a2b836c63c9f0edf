// Rooms tried on a trial map against the same rooms carved into the tile map.
#include <gtest/gtest.h>

#include <vector>

#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/TrialMap.h"
#include "levellib/runtime/Random.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::RandomStateGuard;
using test::SetFloor;

class TrialMapTest : public test::LevelTest {};

struct Room {
    int32_t x, y, w, h, kind;
    bool liquid;
};

// What a run of rooms leaves: each room's result, the random state, the tile changes counted
// with those of the tiles' ends (ends() counts them), the recorded kind and the cell types.
struct Outcome {
    std::vector<bool> carved;
    int32_t seed, saved, changes, kind;
    std::vector<int32_t> types;
    bool operator==(const Outcome&) const = default;
};

template <class Carve, class TypeAt, class Ends>
Outcome outcomeOf(const std::vector<Room>& rooms, Carve&& carve, TypeAt&& typeAt, Ends&& ends) {
    Outcome out;
    for (const Room& r : rooms) out.carved.push_back(carve(r));
    const RandomState& random = randomState();
    out.seed = random.randomSeed;
    out.saved = random.savedRandomSeed;
    ends();
    out.changes = levelState().tileChangeCount;
    out.kind = levelState().lastRoomKind;
    for (int32_t x = -12; x <= 16; ++x)
        for (int32_t y = -12; y <= 16; ++y) out.types.push_back(typeAt(x, y));
    return out;
}

Outcome carved(const std::vector<Room>& rooms, int32_t seed) {
    GameInitGlobals();
    RandomStateGuard guard(seed, -1);
    return outcomeOf(
        rooms,
        [](const Room& r) { return CreateRoomAt(r.x, r.y, r.w, r.h, r.kind, kTileDirtWall, 0, r.liquid); },
        Level::GetTileTypeAt, [] { levelState().tileChangeCount += levelState().tileMap.TileCount(); });
}

Outcome tried(const std::vector<Room>& rooms, int32_t seed) {
    GameInitGlobals();
    RandomStateGuard guard(seed, -1);
    TrialMap map;
    return outcomeOf(
        rooms,
        [&map](const Room& r) { return TryRoomAt(map, r.x, r.y, r.w, r.h, r.kind, kTileDirtWall, r.liquid); },
        [&map](int32_t x, int32_t y) { return map.TypeAt(x, y); }, [&map] { map.EndTiles(); });
}

// A start room, rooms beside it sharing its wall, rooms over its floor and over each other, with
// and without liquid, on floors whose liquid rolls differ.
TEST_F(TrialMapTest, RoomsTriedLeaveWhatCarvedRoomsLeave) {
    const std::vector<Room> rooms = {
        {-3, -3, 6, 6, 4, true}, {3, -2, 5, 5, 0, true}, {0, 0, 5, 5, 0, true},     {-8, 2, 5, 5, 0, false},
        {6, 6, 8, 5, 0, true},   {8, 4, 5, 9, 0, true},  {-10, -10, 9, 9, 0, true},
    };
    for (const auto& [zone, level] : {std::pair{4, 1}, std::pair{4, 2}, std::pair{4, 3}, std::pair{5, 3}}) {
        for (int32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "zone " << zone << " floor " << level << " seed " << seed);
            SetFloor(zone, level);
            const Outcome expected = carved(rooms, seed);
            SetFloor(zone, level);
            EXPECT_EQ(tried(rooms, seed), expected);
        }
    }
}

TEST_F(TrialMapTest, WritesOutsideTheWindowLeaveItUnanswered) {
    SetFloor(4, 1);
    TrialMap map;
    map.Place(0, 0, kTileFloor);
    EXPECT_TRUE(map.Answered());
    map.Place(TrialMap::kLow + TrialMap::kSize, 0, kTileFloor);
    EXPECT_FALSE(map.Answered());
    EXPECT_EQ(map.TypeAt(0, 0), kTileFloor);
    EXPECT_EQ(map.TypeAt(TrialMap::kLow - 1, 0), kTileNone);
}

}  // namespace
}  // namespace ossar
