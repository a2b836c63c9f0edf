/*
 * Places traps in small hand-drawn rooms, records the random draws this takes and checks them,
 * range by range and in order, against recipes written out per zone and floor. checkRecipe
 * rebuilds the fixture, seeds the generator, runs PlaceTraps and gives the recording to a
 * RecipeWalk. The walk keeps one cursor in the draws and one in the level's trap list, so a recipe
 * has to ask in the order the placement draws, and finished() comes last to find anything left
 * over. The remaining tests call the placing functions directly to pin table edges, refused cells,
 * spacing and the fire trap's wall.
 */
#include <gtest/gtest.h>

#include <functional>

#include "levellib/enemies/LevelLists.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/population/PopulationFixture.h"
#include "levellib/population/PopulationHelpers.h"
#include "levellib/population/TrapPlacement.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/tiles/BounceTrap.h"
#include "levellib/tiles/FireTrap.h"
#include "levellib/tiles/Tile.h"

namespace ossar {
namespace {

using test::Draw;
using test::DrawRecorder;
using test::Ranges;

// A 13 x 11 room (rectangle (0, 0, 12, 10)) with the player in it.
const std::vector<std::string> kRoomPicture{
    "#############", "#...........#", "#...........#", "#.....@.....#", "#...........#", "#...........#",
    "#...........#", "#...........#", "#...........#", "#...........#", "#############"};

// Walks the recorded draws along a recipe written from the tables: each roll is one draw of
// (0, hi); each trap is one or more candidate pairs of the free-point search, then the bounce
// trap's own draws; the traps made must match in order.
class RecipeWalk {
public:
    RecipeWalk(const std::vector<Draw>& draws, const RoomData& room) : draws_(draws), room_(room) {}

    // Gives back the recorded result, not a new number, so the recipe branches just as the
    // placement did. A wrong range is a non-fatal failure and the walk goes on.
    int32_t draw(int32_t lo, int32_t hi) {
        if (next_ >= draws_.size()) {
            ADD_FAILURE() << "recipe wants (" << lo << ", " << hi << ") after the last draw";
            // With -1 a recipe runs out by itself: roll() reports no hit, the n > 0 loops end and
            // the direction loop in trap() stops.
            return -1;
        }
        const Draw& d = draws_[next_++];
        EXPECT_EQ(std::make_pair(d.lo, d.hi), std::make_pair(lo, hi)) << "draw " << next_ - 1;
        return d.result;
    }
    bool roll(int32_t hi) { return draw(0, hi) == 0; }

    void trap(int32_t kind, int32_t direction) {
        // Directions 4 to 7 are searched in a rectangle one cell smaller on each side, so both
        // ranges lose 2: the 12 x 10 room gives (0, 8) and (0, 6) instead of (0, 10) and (0, 8).
        const bool diagonal = kind == kTrapBounce && direction >= 4 && direction <= 7;
        const std::pair<int32_t, int32_t> xRange{0, diagonal ? room_.w - 4 : room_.w - 2};
        const std::pair<int32_t, int32_t> yRange{0, diagonal ? room_.h - 4 : room_.h - 2};
        // A refused candidate leaves no trace but its pair, so a next draw with the x range counts
        // as another try. That works because no recipe roll has the range (0, 10) or (0, 8); a
        // room 3 to 6 wide would give (0, 1) to (0, 4) and be confused with the rolls.
        do {
            draw(xRange.first, xRange.second);
            draw(yRange.first, yRange.second);
        } while (next_ < draws_.size() && std::make_pair(draws_[next_].lo, draws_[next_].hi) == xRange);
        const std::vector<Ref<Trap>> traps = levelLists().traps.ToArray();
        ASSERT_LT(made_, traps.size());
        const Trap& made = *traps[made_++];
        EXPECT_EQ(made.kind, kind == kTrapABTeleport ? kTrapTeleport : kind);
        if (kind != kTrapBounce) return;
        const auto& bounce = static_cast<const BounceTrap&>(made);
        if (direction == kBounceSpin) {
            EXPECT_EQ(bounce.direction, draw(0, 3));
            draw(0, 1);
        } else if (direction == kBounceFree) {
            // The direction is redrawn while the neighbour it points at is a wall. For a trap at x
            // 1 with a wall at x 0, result 1 steps by -1 and is drawn again. The d >= 0 test also
            // keeps -1 from indexing kStep.
            int32_t d = 0;
            do {
                d = draw(0, 3);
            } while (d >= 0 && IsWallAt(made.x + kStep[d][0], made.y + kStep[d][1], false));
            EXPECT_EQ(bounce.direction, d);
        } else {
            EXPECT_EQ(bounce.direction, direction);
        }
    }

    // The draws after the recipe (zone 4's fire trap).
    size_t rest() const { return draws_.size() - next_; }
    const Draw* peek() const { return next_ < draws_.size() ? &draws_[next_] : nullptr; }
    void skipRest() { next_ = draws_.size(); }
    // A trap made after the recipe, when there is one.
    void extraTrap(int32_t kind) {
        // Moves past the trap only if it is there and of this kind, so finished() passes whether
        // or not the optional trap was placed.
        const std::vector<Ref<Trap>> traps = levelLists().traps.ToArray();
        if (made_ < traps.size() && traps[made_]->kind == kind) ++made_;
    }

    // Both cursors must be at the end. Without this, draws or traps beyond the recipe would go
    // unnoticed, as the walk compares only what the recipe asks for.
    void finished() {
        EXPECT_EQ(next_, draws_.size()) << "draws left over";
        EXPECT_EQ(made_, static_cast<size_t>(levelLists().traps.Count()));
    }

private:
    static constexpr int32_t kStep[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Held by reference, so the recorded list must outlive the walk; room_ is a copy.
    const std::vector<Draw>& draws_;
    RoomData room_;
    size_t next_ = 0;
    size_t made_ = 0;
};

using Recipe = std::function<void(RecipeWalk&)>;

class TrapPlacementTest : public test::PopulationTest {
protected:
    // Runs the fixture's teardown and setup again, so one test body can go through many cases
    // without the traps of one counting in the next.
    void restart() {
        TearDown();
        SetUp();
    }
    // Runs PlaceTraps on the room for a few seeds and walks each recording along the recipe.
    void checkRecipe(int32_t zone, int32_t floor, const Recipe& recipe) {
        for (int32_t s = 1; s <= 25; ++s) {
            SCOPED_TRACE(testing::Message() << "zone " << zone << " floor " << floor << " seed " << s);
            restart();
            test::DrawFloor(kRoomPicture);
            const RoomData& room = test::AddRoom(0, 0, 12, 10);
            runState().currentZone = zone;
            runState().currentLevel = floor;
            test::UseSeed(s);
            DrawRecorder draws;
            PlaceTraps();
            RecipeWalk walk(draws.draws(), room);
            recipe(walk);
            walk.finished();
        }
    }
};

// A roll hits on 0, so roll(1) is one chance in two. The bomb's roll exists only when the second
// bounce roll misses: results 1, 2, 0 are three draws that lead to a single trap, the bomb.
void zone1Floor1(RecipeWalk& w) {
    if (w.roll(1)) w.trap(kTrapBounce, -1);
    if (w.roll(2))
        w.trap(kTrapBounce, -1);
    else if (w.roll(3))
        w.trap(kTrapBomb, -1);
}

void doorOrBomb(RecipeWalk& w, int32_t hi) {
    if (w.roll(hi))
        w.trap(kTrapDoor, -1);
    else if (w.roll(3))
        w.trap(kTrapBomb, -1);
}

void zone1Floor2(RecipeWalk& w) {
    doorOrBomb(w, 4);
    if (w.roll(3)) w.trap(kTrapSpike, -1);
    if (w.roll(3)) w.trap(kTrapBounce, -1);
    if (w.roll(1)) w.trap(kTrapBounce, -1);
}

// The floor test stands before the roll so that floor 3 skips the (0, 4) draw itself and not just
// the trap.
void lowDeepStart(RecipeWalk& w, bool floor4) {
    doorOrBomb(w, 2);
    if (w.roll(1)) w.trap(kTrapSpike, -1);
    if (floor4 && w.roll(4)) w.trap(kTrapSpike, -1);
}

TEST_F(TrapPlacementTest, Zone1Recipes) {
    checkRecipe(1, 1, zone1Floor1);
    checkRecipe(1, 2, zone1Floor2);
    for (int32_t floor : {3, 4, 5}) {
        checkRecipe(1, floor, [floor](RecipeWalk& w) {
            lowDeepStart(w, floor >= 4);
            for (int32_t n = w.draw(1, 3); n > 0; --n) w.trap(kTrapBounce, -1);
        });
    }
    checkRecipe(1, 0, [](RecipeWalk&) {});
    checkRecipe(7, 1, zone1Floor1);  // an unknown zone takes zone 1's recipe
}

TEST_F(TrapPlacementTest, Zone2VariesTheLastBounceTraps) {
    checkRecipe(2, 1, zone1Floor1);
    checkRecipe(2, 3, [](RecipeWalk& w) {
        lowDeepStart(w, false);
        // The direction roll is an argument, so it is consumed before trap() starts on the
        // position draws; the placement has to draw in that order too.
        for (int32_t n = w.draw(1, 3); n > 0; --n) w.trap(kTrapBounce, w.roll(1) ? -1 : kBounceOmni);
    });
    checkRecipe(2, 4, [](RecipeWalk& w) {
        lowDeepStart(w, true);
        for (int32_t n = w.draw(1, 3); n > 0; --n) {
            if (w.roll(2))
                w.trap(kTrapBounce, -1);
            else
                w.trap(kTrapBounce, w.roll(1) ? kBounceOmni : kBounceSpin);
        }
    });
}

// The upper limits are inclusive and the draw has 101 values: 0 and 1 give spin, 2 to 5 omni, 6 to
// 10 a door, and so on up to 76 to 100 for the last bounce trap.
void zone3Roll(RecipeWalk& w) {
    const int32_t r = w.draw(0, 100);
    if (r <= 1) return w.trap(kTrapBounce, kBounceSpin);
    if (r <= 5) return w.trap(kTrapBounce, kBounceOmni);
    if (r <= 10) return w.trap(kTrapDoor, -1);
    if (r <= 30) return w.trap(kTrapConfuse, -1);
    if (r <= 45) return w.trap(kTrapTeleport, -1);
    if (r <= 60) return w.trap(kTrapSpike, -1);
    if (r <= 75) return w.trap(kTrapBomb, -1);
    w.trap(kTrapBounce, -1);
}

void zone4Roll(RecipeWalk& w) {
    const int32_t r = w.draw(0, 100);
    if (r <= 5) return w.trap(kTrapBounce, kBounceOmni);
    if (r <= 10) return w.trap(kTrapDoor, -1);
    if (r <= 20) return w.trap(kTrapConfuse, -1);
    if (r <= 30) return w.trap(kTrapBomb, -1);
    if (r <= 40) return w.trap(kTrapSpike, -1);
    // The 60 values 41 to 100 fall into four bands of 15: 41 to 55 give 4, 56 to 70 give 5, 71 to
    // 85 give 6 and 86 to 100 give 7.
    w.trap(kTrapBounce, 4 + (r - 41) / 15);
}

// The frame that zones 3 to 5 share. The listed hi values are rolled in order, and p, the zone's
// own kind table, draws only after a hit. Floors other than 1 to 3 take the default branch.
void highRecipe(RecipeWalk& w, int32_t floor, const std::function<void(RecipeWalk&)>& p) {
    switch (floor) {
        case 1:
            for (int32_t hi : {1, 2})
                if (w.roll(hi)) p(w);
            return;
        case 2:
            for (int32_t hi : {4, 3, 3, 1})
                if (w.roll(hi)) p(w);
            return;
        case 3:
            for (int32_t hi : {2, 1})
                if (w.roll(hi)) p(w);
            for (int32_t n = w.draw(1, 3); n > 0; --n) p(w);
            return;
        default:
            for (int32_t hi : {2, 1, 4})
                if (w.roll(hi)) p(w);
            for (int32_t n = w.draw(1, 3); n > 0; --n) p(w);
    }
}

TEST_F(TrapPlacementTest, Zone3RecipesAndKinds) {
    for (int32_t floor : {1, 2, 3, 4, 0})
        checkRecipe(3, floor, [floor](RecipeWalk& w) { highRecipe(w, floor, zone3Roll); });
}

TEST_F(TrapPlacementTest, Zone4RecipesThenTheFireTrap) {
    for (int32_t floor : {1, 2, 3, 4, 0}) {
        checkRecipe(4, floor, [floor](RecipeWalk& w) {
            if (floor >= 1 && floor <= 3) highRecipe(w, floor, zone4Roll);
            // The fire trap's first try draws over the 44 ordinary walls of the room's outline.
            ASSERT_NE(w.peek(), nullptr);
            // A 13 x 11 outline has 2 x 13 + 2 x 9 = 44 cells, hence indices 0 to 43.
            EXPECT_EQ(std::make_pair(w.peek()->lo, w.peek()->hi), std::make_pair(0, 43));
            // The number of further draws depends on the seed, so they are passed over, and the
            // trap is allowed but not required.
            w.skipRest();
            w.extraTrap(kTrapFire);
        });
    }
}

void zone5Roll(RecipeWalk& w, bool floor3) {
    const int32_t door = floor3 ? 0 : (w.roll(1) ? 0 : 5);
    int32_t r = w.draw(0, 89 + door);
    // Subtracts weights until r falls inside one. With door 5, r 32 goes to 22, then 2, and 2 < 5
    // is a door; with door 0 the same r passes the door entry and becomes a bounce trap.
    for (const auto& [weight, kind] :
         {std::pair{10, kTrapBomb}, std::pair{20, kTrapSpike}, std::pair{door, kTrapDoor},
          std::pair{50, kTrapBounce}, std::pair{10, kTrapScatter}}) {
        if (r < weight) return w.trap(kind, -1);
        r -= weight;
    }
    ADD_FAILURE() << "no kind";
}

TEST_F(TrapPlacementTest, Zone5WeightsAndFloors) {
    for (int32_t floor : {1, 2, 3, 4})
        checkRecipe(5, floor, [floor](RecipeWalk& w) {
            if (floor <= 3) highRecipe(w, floor, [floor](RecipeWalk& v) { zone5Roll(v, floor == 3); });
        });
}

TEST_F(TrapPlacementTest, RoomsWithoutTrapsMakeNoDraw) {
    test::DrawFloor(kRoomPicture);
    for (const auto& [kind, exit] :
         {std::pair{3, false}, std::pair{5, false}, std::pair{7, false}, std::pair{0, true}})
        test::AddRoom(0, 0, 12, 10, kind, exit);
    for (int32_t zone = 1; zone <= 5; ++zone) {
        runState().currentZone = zone;
        // On floor 3 the recipe of each of the five zones has an unconditional (1, 3) draw, so a
        // room that was not skipped would show up.
        runState().currentLevel = 3;
        DrawRecorder draws;
        PlaceTraps();
        if (zone == 4)
            EXPECT_EQ(draws.ranges().front(), std::make_pair(0, 43));
        else
            EXPECT_TRUE(draws.draws().empty()) << zone;
    }
}

TEST_F(TrapPlacementTest, ZoneTablesAtTheirEdges) {
    struct Case {
        int32_t zone, r, kind, direction;
    };
    const Case cases[] = {{3, 1, kTrapBounce, kBounceSpin}, {3, 2, kTrapBounce, kBounceOmni},
                          {3, 100, kTrapBounce, -1},        {3, 30, kTrapConfuse, -1},
                          {3, 31, kTrapTeleport, -1},       {4, 40, kTrapSpike, -1},
                          {4, 41, kTrapBounce, 4},          {4, 71, kTrapBounce, 6},
                          {4, 100, kTrapBounce, 7},         {4, 5, kTrapBounce, kBounceOmni}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zone " << c.zone << " r " << c.r);
        restart();
        test::DrawFloor(kRoomPicture);
        const RoomData& room = test::AddRoom(0, 0, 12, 10);
        test::UseSeed(test::SeedFor({{0, 100, c.r}}));
        DrawRecorder draws;
        const Ref<Trap> trap =
            c.zone == 3 ? PlaceRandomTrapZone3(0, 0, 12, 10) : PlaceRandomTrapZone4(0, 0, 12, 10);
        RecipeWalk walk(draws.draws(), room);
        EXPECT_EQ(walk.draw(0, 100), c.r);
        walk.trap(c.kind, c.direction);
        walk.finished();
        ASSERT_NE(trap, nullptr);
        if (c.direction >= 4 && c.direction <= 7) {
            // Searched in the rectangle shrunk by one cell on each side.
            EXPECT_GE(trap->x, 2);
            // x is 0 + 1 + 1 plus a draw of (0, 8), so 2 to 10; y is 2 plus a draw of (0, 6), so 2
            // to 8.
            EXPECT_LE(trap->x, 10);
            EXPECT_GE(trap->y, 2);
            EXPECT_LE(trap->y, 8);
        }
    }
}

// A 2 x 2 rectangle has one candidate cell, (1, 1); each of the 200 tries finds it at once (two
// draws) and refuses it.
TEST_F(TrapPlacementTest, RefusedCellsUseUpAllTwoHundredTries) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        int32_t kind;
    };
    const Case cases[] = {
        {"wall below", {"...", "...", ".#."}, kTrapSpike},
        {"next to a door", {"...", "...", ".+."}, kTrapSpike},
        {"wired floor", {"...", ".w.", "..."}, kTrapSpike},
        {"unknown kind", {"...", "...", "..."}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::vector<std::string> rows = c.picture;
        const bool wired = rows[1][1] == 'w';
        if (wired) rows[1][1] = '.';
        test::DrawFloor(rows);
        if (wired) test::PutTile(1, 1, kTileWireFloor);
        DrawRecorder draws;
        EXPECT_EQ(PlaceTrapInRoom(0, 0, 2, 2, c.kind, -1), nullptr);
        EXPECT_EQ(draws.ranges(), Ranges(400, {0, 0}));
        EXPECT_EQ(levelLists().traps.Count(), 0);
    }
    // The counterpart: the bare floor that refused kind 6 two hundred times accepts a spike trap
    // on the first try.
    restart();
    test::DrawFloor({"...", "...", "..."});
    DrawRecorder draws;
    EXPECT_NE(PlaceTrapInRoom(0, 0, 2, 2, kTrapSpike, -1), nullptr);
    EXPECT_EQ(draws.ranges(), Ranges({{0, 0}, {0, 0}}));
}

// For directions 8 and 9 a cell beside the standing trap is refused and a corner cell is accepted,
// while 4 and 7 are refused at a corner. Two cells away is far enough for direction 0.
TEST_F(TrapPlacementTest, BounceTrapsKeepApart) {
    struct Case {
        int32_t ox, oy, direction;
        bool placed;
    };
    // A bounce trap stands at (2, 2); the candidate is (2 + ox, 2 + oy).
    const Case cases[] = {{1, 0, 8, false}, {0, 1, 9, false},   {1, 1, 8, true}, {1, 1, 9, true},
                          {1, 1, 4, false}, {-1, -1, 7, false}, {2, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ox << "," << c.oy << " direction " << c.direction);
        restart();
        test::DrawFloor({".......", ".......", ".......", ".......", ".......", ".......", "......."});
        New<BounceTrap>()->New(2, 2, 0);
        // For offset (1, 1) the candidate is (3, 3): direction 8 passes the rectangle (2, 2, 2,
        // 2), direction 4 passes (1, 1, 4, 4), which shrinks to the same one.
        const int32_t cx = 2 + c.ox;
        const int32_t cy = 2 + c.oy;
        const bool diagonal = c.direction >= 4 && c.direction <= 7;
        // The one-cell rectangle whose only candidate is the cell (shrunk by one when diagonal).
        const Ref<Trap> trap = diagonal ? PlaceTrapInRoom(cx - 2, cy - 2, 4, 4, kTrapBounce, c.direction)
                                        : PlaceTrapInRoom(cx - 1, cy - 1, 2, 2, kTrapBounce, c.direction);
        EXPECT_EQ(trap != nullptr, c.placed);
    }
}

TEST_F(TrapPlacementTest, FireTrapWallChoice) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;  // origin (0, 0); B borders are no ordinary walls
        bool placed;
    };
    // The wall at (2, 2) is about 2.8 from (0, 0); the one at (3, 4) is sqrt(9 + 16) = 5 away,
    // which is just enough.
    const Case cases[] = {
        {"too near the start", {"BBBBB", "B...B", "B.#.B", "B...B", "BBBBB"}, false},
        {"distance exactly 5", {"BBBBBB", "B....B", "B....B", "B....B", "B..#.B", "B....B", "BBBBBB"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        test::DrawFloor(c.picture);
        DrawRecorder draws;
        const Ref<Trap> trap = PlaceZone4FireTrap();
        EXPECT_EQ(trap != nullptr, c.placed);
        if (!c.placed) {
            // 500 tries, one draw each: a single ordinary wall makes the index range (0, 0), and a
            // wall too near is refused before its side is drawn.
            EXPECT_EQ(draws.ranges(), Ranges(500, {0, 0}));
            continue;
        }
        // The wall index, the side; then the catacomb wall's own image draws.
        const Ranges ranges = draws.ranges();
        ASSERT_GE(ranges.size(), 2u);
        EXPECT_EQ(Ranges(ranges.begin(), ranges.begin() + 2), Ranges({{0, 0}, {0, 1}}));
        const auto& fire = static_cast<const FireTrap&>(*trap);
        EXPECT_EQ(fire.direction, draws.draws()[1].result == 0 ? 0 : 2);
        EXPECT_EQ(Level::GetTileTypeAt(3, 4), kTileCatacombWall);
    }
}

TEST_F(TrapPlacementTest, FireTrapNeverInRowZeroAndNotWithoutWalls) {
    // Origin y -1 puts the middle row at y 0, so the wall is at (6, 0), farther than the distance
    // of 5. Here 1000 draws mean two for each of 500 tries: the refusal comes after the side draw.
    test::DrawFloor({"BBBBBBBB", "B.....#.", "BBBBBBBB"}, 0, -1);
    DrawRecorder draws;
    EXPECT_EQ(PlaceZone4FireTrap(), nullptr);
    EXPECT_EQ(draws.draws().size(), 1000u);
    restart();
    test::DrawFloor({"BBB", "B.B", "BBB"});
    DrawRecorder none;
    EXPECT_EQ(PlaceZone4FireTrap(), nullptr);
    EXPECT_TRUE(none.draws().empty());
}

}  // namespace
}  // namespace ossar
