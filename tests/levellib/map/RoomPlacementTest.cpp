#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "levellib/enemies/ToughSarcophagus.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/MapHelpers.h"
#include "levellib/map/PlacementHooks.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/map/RoomPlacement.h"
#include "levellib/map/SearchBound.h"
#include "levellib/map/ShrinePlacement.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;
using test::RandomStateGuard;
using test::SetFloor;
using Ranges = std::vector<std::pair<int32_t, int32_t>>;

struct ShopCall {
    int32_t x, y;
    bool door;
};
std::vector<ShopCall> shopCalls;

class RoomPlacementTest : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        shopCalls.clear();
        placementHooks().placeShopItemsAt = [](int32_t x, int32_t y, const Rect* door) {
            shopCalls.push_back({x, y, door != nullptr});
        };
    }
    void TearDown() override {
        ResetPlacementHooks();
        roomPlacementSearchLimit() = kRoomPlacementSearchLimit;
        LevelTest::TearDown();
    }
};

bool containsRun(const Ranges& all, const Ranges& run) {
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

int32_t countType(int32_t type) {
    int32_t n = 0;
    levelState().tileMap.ForEach([&](const Ref<Tile>& t) { n += t->type == type ? 1 : 0; });
    return n;
}

// Tries seeds 1, 2, ... on a fresh floor until place() gives a room (a bounded search).
template <class Draw, class Place>
Ref<RoomData> placeWithSomeSeed(Draw&& draw, Place&& place, int32_t firstSeed = 1) {
    for (int32_t seed = firstSeed; seed < firstSeed + 200; ++seed) {
        DeletePreviousMap();
        levelState().pendingTiles.Clear();
        draw();
        RandomStateGuard guard(seed, -1);
        if (Ref<RoomData> room = place()) return room;
    }
    ADD_FAILURE() << "no seed placed a room";
    return nullptr;
}

TEST_F(RoomPlacementTest, ParentTouchingTheOriginUsesItWithoutADraw) {
    SetFloor(1, 1);
    CreateFirstRoom();
    const RoomData parent(0, -5, 6, 6, 0, false);
    DrawRecorder draws;
    EXPECT_EQ(PlaceRoomDataZone1(&parent), nullptr);  // (0, 0) has four floor neighbours
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 100}}));    // the wide roll only
}

// What refused attempts leave: the random state, the pending tiles and the tile changes counted.
struct RefusalTrace {
    int32_t seed, saved, pending, changes;
    bool operator==(const RefusalTrace&) const = default;
};

// Attempts on a parent touching an axis, with (0, 0) inside the first room, after a pending tile
// left by an earlier attempt: skipped at once, or made one by one.
RefusalTrace refusedAttempts(RoomDataPlacer placer, int32_t zone, int32_t attempts, bool skip) {
    SetFloor(zone, 2);
    DeletePreviousMap();
    levelState().pendingTiles.Clear();
    CreateFirstRoom();
    const RoomData parent(0, -5, 6, 6, 0, false);
    Tile::NewPending(9, 9, kTileCorridor, -1);
    const int32_t changesBefore = levelState().tileChangeCount;
    RandomStateGuard guard(77, 1234);  // a saved seed pending
    if (skip) {
        EXPECT_TRUE(SkipRefusedAttachments(placer, &parent, attempts));
    } else {
        for (int32_t i = 0; i < attempts; ++i) EXPECT_EQ(placer(&parent), nullptr);
    }
    return {randomState().randomSeed, randomState().savedRandomSeed, levelState().pendingTiles.Count(),
            levelState().tileChangeCount - changesBefore};
}

TEST_F(RoomPlacementTest, SkippedRefusalsLeaveWhatTheAttemptsWould) {
    const std::pair<RoomDataPlacer, int32_t> placers[] = {
        {PlaceRoomDataZone1, 1}, {PlaceRoomDataZone2, 2}, {PlaceRoomDataZone3, 3}};
    for (const auto& [placer, zone] : placers)
        for (const int32_t attempts : {1, 2, 4999})
            EXPECT_TRUE(refusedAttempts(placer, zone, attempts, true) ==
                        refusedAttempts(placer, zone, attempts, false))
                << "zone " << zone << ", " << attempts << " attempts";
}

// Declining, nothing is done: no draw, no pending tile ended.
bool declinesToSkip(RoomDataPlacer placer, const RoomData* parent) {
    levelState().pendingTiles.Add(9, 9, kTileCorridor);
    const int32_t seed = randomState().randomSeed, pending = levelState().pendingTiles.Count();
    const bool skipped = SkipRefusedAttachments(placer, parent, 9);
    return !skipped && randomState().randomSeed == seed && levelState().pendingTiles.Count() == pending;
}

TEST_F(RoomPlacementTest, NoSkipUnlessEveryAttemptIsRefusedAlike) {
    SetFloor(1, 2);
    CreateFirstRoom();
    const RoomData onAxis(0, -5, 6, 6, 0, false), offAxes(5, 5, 6, 6, 0, false);
    const RoomDataPlacer ownKind = [](const RoomData* p) { return PlaceRoomZone1(0, p); };
    EXPECT_TRUE(declinesToSkip(PlaceRoomDataZone1, &offAxes));  // its walls are searched
    EXPECT_TRUE(declinesToSkip(PlaceRoomDataZone1, nullptr));   // a random wall tile
    EXPECT_TRUE(declinesToSkip(ownKind, &onAxis));              // not a room-data placer
    {
        DrawRecorder draws;  // every draw is told
        EXPECT_TRUE(declinesToSkip(PlaceRoomDataZone1, &onAxis));
    }
    EXPECT_FALSE(declinesToSkip(PlaceRoomDataZone1, &onAxis));
    DeletePreviousMap();
    DrawFloor({"#."});  // (0, 0) leads away from its one floor neighbour
    EXPECT_TRUE(declinesToSkip(PlaceRoomDataZone1, &onAxis));
}

TEST_F(RoomPlacementTest, ZoneTwoRoomAtTheEndOfAnEastwardCorridor) {
    SetFloor(2, 1);
    DrawFloor({".#"});
    DrawRecorder draws;
    const Ref<RoomData> room = PlaceRoomDataZone2(nullptr);
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(containsRun(draws.ranges(), Ranges{{8, 7}, {7, 6}, {0, 4}, {0, 3}}));
    EXPECT_EQ(std::make_tuple(room->x, room->w, room->h), std::make_tuple(3, 7, 6));
    EXPECT_EQ(levelState().rooms.back(), room);
    for (const auto& [x, y] : {std::pair{1, 0}, {2, 0}, {1, 1}, {2, 1}})
        EXPECT_EQ(Level::GetTileTypeAt(x, y), 1);
    const int32_t doorType = Level::GetTileTypeAt(3, 0);
    EXPECT_TRUE(doorType == 103 || doorType == 1);
    EXPECT_EQ(Level::GetTileTypeAt(3, 1), doorType);  // wide door
    EXPECT_EQ(Level::GetTileTypeAt(10, room->y), 100);
}

TEST_F(RoomPlacementTest, ShopInZoneOneHasNoDoorAndGetsItsItems) {
    SetFloor(1, 3);
    const Ref<RoomData> shop =
        placeWithSomeSeed([] { DrawFloor({".#"}); }, [] { return PlaceRoomZone1(3, nullptr); });
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(std::make_tuple(shop->w, shop->h, shop->kind), std::make_tuple(6, 8, 3));
    ASSERT_EQ(shopCalls.size(), 1u);
    EXPECT_EQ(std::make_tuple(shopCalls[0].x, shopCalls[0].y, shopCalls[0].door),
              std::make_tuple(shop->x, shop->y, false));
    EXPECT_EQ(countType(103) + countType(111), 0);
}

TEST_F(RoomPlacementTest, ZoneFourRoomSharesTheParentWallThroughItsDoor) {
    SetFloor(4, 1);
    const auto drawParent = [] {
        DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}, 2, 2);
        levelState().rooms = {New<RoomData>(2, 2, 6, 6, 0, false)};
    };
    const Ref<RoomData> room = placeWithSomeSeed(drawParent, [] { return PlaceRoomZone4(0); });
    ASSERT_NE(room, nullptr);
    EXPECT_GE(std::min(room->w, room->h), 5);
    EXPECT_LE(std::max(room->w, room->h), 7);
    ASSERT_EQ(countType(103), 1);
    const Tile* door = levelState().tileMap.FindFirst([](const Tile& t) { return t.type == 103; });
    EXPECT_TRUE(Rect(2, 2, 6, 6).IsOnEdge(door->x, door->y));
    EXPECT_TRUE(room->GetRect()->IsOnEdge(door->x, door->y));
}

TEST_F(RoomPlacementTest, MendedSearchesAnswerNoneOrRaiseAtTheirBound) {
    SetFloor(4, 1);
    DrawRecorder draws;
    EXPECT_EQ(PlaceRoomZone4(0), nullptr);  // no rooms: no draw
    EXPECT_EQ(GetShrinePlacementPoint(), nullptr);
    EXPECT_TRUE(draws.draws().empty());

    roomPlacementSearchLimit() = 5;
    levelState().rooms = {New<RoomData>(2, 2, 4, 4, 5, false), New<RoomData>(9, 2, 4, 4, 7, false)};
    EXPECT_THROW(PlaceRoomZone4(0), SearchBoundError);
    SetFloor(2, 1);
    const RoomData parent(2, 2, 4, 4, 0, false);
    roomPlacementSearchLimit() = 0;
    EXPECT_THROW(PlaceRoomDataZone2(&parent), SearchBoundError);
}

TEST_F(RoomPlacementTest, ShortRunGivesNoZoneFiveRoomWithoutADraw) {
    PortalSeg seg;
    seg.New(0, 0, 0, 3);
    seg.length = 2;
    DrawRecorder draws;
    EXPECT_EQ(FindRoomAtPortal(seg, 3, 3, 0), nullptr);
    EXPECT_TRUE(draws.draws().empty());
}

TEST_F(RoomPlacementTest, ZoneFiveRoomsSitOnTheRunWithAThreeCellDoor) {
    PortalSeg seg;
    seg.New(0, 0, 0, 3);
    seg.length = 9;
    DrawRecorder draws;
    const Ref<RoomWithDoor> room = FindRoomAtPortal(seg, 4, 3, 0);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 6}}));  // seven rectangles, one door each
    EXPECT_EQ(room->rect->y, -3);
    EXPECT_EQ(room->rect->h, 3);
    EXPECT_EQ(room->door->w, 2);
    EXPECT_EQ(room->door->x, room->rect->x + 1);

    levelState().firstRoom = New<RoomData>(-3, -3, 6, 6, 4, false);
    EXPECT_EQ(FindRoomAtPortal(seg, 4, 3, 100), nullptr);

    CreateRoomZone5(*room, 0);
    const Rect& d = *room->door;
    EXPECT_EQ(Level::GetTileTypeAt(d.x, d.y), 103);
    EXPECT_EQ(Level::GetTileTypeAt(d.x + 1, d.y), 118);
    EXPECT_EQ(Level::GetTileTypeAt(room->rect->x, room->rect->y), 100);
    EXPECT_EQ(Level::GetTileTypeAt(room->rect->x + 1, room->rect->y + 1), 0);
    EXPECT_EQ(levelState().rooms.back()->kind, 0);
}

// One tile beside a run of nine, rooms five cells along it and four out (seven candidates, one
// door each): a room may take dirt wall on its own edge only. The run goes right facing up, or
// down facing left, with the tile's cell turned to match.
TEST_F(RoomPlacementTest, ZoneFiveRoomsKeepOffTilesExceptDirtWallOnTheirEdges) {
    struct Case {
        int32_t along, out, type;
        int32_t rooms;
    };
    const Case cases[] = {
        {5, 2, -1, 7},              // nothing there
        {5, 2, kTileFloor, 2},      // inside the five rooms over position 5
        {5, 3, kTileFloor, 2},      // on their far edge, but no wall
        {5, 3, kTileDirtWall, 7},   // on the far edge of every room over it
        {5, 2, kTileDirtWall, 4},   // on the end edges of two rooms, inside three
        {10, 2, kTileDirtWall, 7},  // on the last room's end edge
        {1, 1, kTileDirtWall, 6},   // inside the first room only
        {-1, 2, kTileFloor, 7},     // before the run: only under the room without a door
    };
    for (const bool down : {false, true}) {
        PortalSeg seg;
        seg.New(0, 0, down ? 1 : 0, down ? 2 : 3);
        seg.length = 9;
        for (const Case& c : cases) {
            DeletePreviousMap();
            if (c.type >= 0) Level::SetTileAt(down ? -c.out : c.along, down ? c.along : -c.out, c.type, -1);
            DrawRecorder draws;
            const Ref<RoomWithDoor> room = FindRoomAtPortal(seg, down ? 3 : 4, down ? 4 : 3, 0);
            EXPECT_EQ(room != nullptr, c.rooms > 0);
            const Ranges expected = c.rooms > 0 ? Ranges{{0, c.rooms - 1}} : Ranges{};
            EXPECT_EQ(draws.ranges(), expected) << down << " " << c.along << "," << c.out << " " << c.type;
        }
    }
}

TEST_F(RoomPlacementTest, ZoneFiveShuffleThenFirstFittingRun) {
    StackEx3 segs;
    for (int32_t length : {9, 2}) {
        Ref<PortalSeg> seg = New<PortalSeg>();
        seg->New(0, 10 * length, 0, 3);
        seg->length = length;
        segs.Push(seg);
    }
    DrawRecorder draws;
    const Ref<RoomWithDoor> room = PlaceRoomZone5(segs, 4, 3, 0, 3);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(draws.ranges()[0], std::make_pair(0, 1));  // the shuffle
    EXPECT_EQ(room->rect->y, 87);
    ASSERT_EQ(shopCalls.size(), 1u);
    EXPECT_TRUE(shopCalls[0].door);
}

TEST_F(RoomPlacementTest, MetalDoorsOnlyOnSingleDoorsInAllZonesMode) {
    runState().allZonesMode = true;
    SetFloor(1, 1);  // never wide on floor 1
    int32_t metal = 0;
    for (int32_t i = 0; i < 40 && metal == 0; ++i) {
        const auto place = [] { return PlaceRoomZone1(0, nullptr); };
        ASSERT_NE(placeWithSomeSeed([] { DrawFloor({".#"}); }, place, 1000 * i + 1), nullptr);
        metal += countType(111);
    }
    EXPECT_GT(metal, 0);
    SetFloor(2, 1);  // PlaceRoomZone2 allows metal, but its ordinary rooms have wide doors
    for (int32_t i = 0; i < 20; ++i) {
        const auto place = [] { return PlaceRoomZone2(0, nullptr); };
        ASSERT_NE(placeWithSomeSeed([] { DrawFloor({".#"}); }, place, 1000 * i + 1), nullptr);
        EXPECT_EQ(countType(111), 0);
    }
}

// What a run of attempts leaves: the random state, the pending tiles, the tile changes counted,
// the map and the rooms placed.
struct AttemptsTrace {
    RandomState random;
    std::vector<TileData> pending;
    int32_t pendingCount;
    int32_t tileChanges;
    std::vector<std::string> picture;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> rooms;
    bool operator==(const AttemptsTrace& o) const {
        return random.randomSeed == o.random.randomSeed &&
               random.savedRandomSeed == o.random.savedRandomSeed && pending == o.pending &&
               pendingCount == o.pendingCount && tileChanges == o.tileChanges && picture == o.picture &&
               rooms == o.rooms;
    }
};

// Attempts made watched by a draw observer take the step-by-step paths (every draw formed and
// told, pending tiles made one by one); unwatched ones the fast paths. Both must leave the same.
TEST_F(RoomPlacementTest, AttemptsLeaveTheSameStateWatchedOrNot) {
    // A parent room with obstacles right of and below it, where corridors run into them; drawn
    // away from the origin, which a parent touches to take no draw.
    const std::vector<std::string> fixture = {
        "#######    ",  //
        "#.....#    ",  //
        "#.....#  # ",  //
        "#.....#    ",  //
        "#.....#  . ",  //
        "#.....#    ",  //
        "#######    ",  //
        "           ",  //
        "  #   .    ",
    };
    const RoomData parent(2, 2, 6, 6, 0, false);
    struct Case {
        int32_t zone, floor;
        Ref<RoomData> (*place)(const RoomData*);
    };
    const Case cases[] = {
        {1, 3, PlaceRoomDataZone1},
        {2, 1, PlaceRoomDataZone2},
        {3, 1, PlaceRoomDataZone3},
        {1, 4, [](const RoomData* p) { return PlaceRoomZone1(0, p); }},
        {1, 2, [](const RoomData* p) { return PlaceRoomZone1(5, p); }},
        {3, 2, [](const RoomData* p) { return PlaceRoomZone3(7, p); }},
    };
    for (const Case& c : cases)
        for (int32_t seed = 1; seed <= 40; ++seed) {
            const auto attempts = [&](bool watched) {
                SetFloor(c.zone, c.floor);
                DeletePreviousMap();
                levelState().pendingTiles.Clear();
                levelState().rooms.clear();
                DrawFloor(fixture, 2, 2);
                const int32_t changesBefore = levelState().tileChangeCount;
                RandomStateGuard guard(seed, -1);
                std::optional<DrawRecorder> recorder;
                if (watched) recorder.emplace();
                for (int32_t i = 0; i < 6; ++i) c.place(&parent);
                AttemptsTrace trace{randomState(),
                                    {},
                                    levelState().pendingTiles.Count(),
                                    levelState().tileChangeCount - changesBefore,
                                    test::PictureOf(-10, -10, 40, 40),
                                    {}};
                levelState().pendingTiles.ForEachCell([&](const TileData& t) { trace.pending.push_back(t); });
                for (const Ref<RoomData>& room : levelState().rooms)
                    trace.rooms.emplace_back(room->x, room->y, room->w, room->h);
                return trace;
            };
            const AttemptsTrace watched = attempts(true);
            EXPECT_TRUE(watched == attempts(false)) << "zone " << c.zone << " seed " << seed;
        }
}

TEST_F(RoomPlacementTest, ShrineSpotNeedsFloorBelowAndNoToughSarcophagus) {
    placementHooks().getFreePointInRect = [](int32_t x, int32_t y, int32_t, int32_t, bool, bool, bool) {
        return NewPoint(x + 1, y + 1);
    };
    DrawFloor({"#######", "#.....#", "#.....#", "#.....#", "#######"});
    levelState().rooms = {New<RoomData>(0, 0, 6, 4, 0, false), New<RoomData>(0, 0, 6, 4, 3, false)};
    const Ref<Point> p = GetShrinePlacementPoint();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::make_pair(p->x, p->y), std::make_pair(2, 2));

    Ref<ToughSarcophagus> sarcophagus = New<ToughSarcophagus>();
    sarcophagus->x = 3;
    sarcophagus->y = 3;
    sarcophagus->Enemy::New();
    DrawRecorder draws;
    EXPECT_EQ(GetShrinePlacementPoint(), nullptr);
    EXPECT_EQ(draws.draws().size(), 50u);
}

}  // namespace
}  // namespace ossar
