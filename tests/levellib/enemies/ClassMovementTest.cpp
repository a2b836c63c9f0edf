/*
 * Checks how individual enemy kinds choose and carry out their steps on small drawn floors. Tests
 * either run whole beats through Enemy::MoveEnemies and compare the cells visited, or call one
 * decision method directly and read its direction, return code or fields. The floor picture gives
 * the coordinates, with x counted along a string and y down the rows, both from 0. Directions are
 * numbers: 0 is right, 1 down, 2 left and 3 up, with 4 and 6 the down-right and up-left diagonals.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/BeatFixture.h"
#include "levellib/enemies/Cauldron.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/MovementStatics.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/Slime.h"
#include "levellib/enemies/Wight.h"
#include "levellib/enemies/Zombie.h"
#include "levellib/enemies/ZombieElectric.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/runtime/Util.h"
#include "levellib/support/FloorPicture.h"

namespace ossar {
namespace {

using test::DrawFloor;

class ClassMovementTest : public test::BeatFixture {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        gameDataStatics().viewWidth = 480;
        gameDataStatics().viewHeight = 480;
    }
    // Sets the awake flag by hand, so a test does not depend on the player's position or the
    // lighting to get the enemy going.
    template <class Kind>
    static Ref<Kind> placeAwake(int32_t x, int32_t y, int32_t level = 1) {
        Ref<Kind> enemy = Place<Kind>(x, y, level);
        enemy->awake = true;
        return enemy;
    }
    // Records one enemy, but each beat moves the others on the level as well. Entry i is the cell
    // after beat i + 1; the starting cell is not included.
    static std::vector<Point> walk(const Enemy& enemy, int32_t beats) {
        std::vector<Point> cells;
        for (int32_t beat = 0; beat < beats; ++beat) {
            Enemy::MoveEnemies();
            cells.emplace_back(enemy.x, enemy.y);
        }
        return cells;
    }
    static void expectCells(const std::vector<Point>& cells, const std::vector<Point>& expected) {
        // Guards the indexing below. A fatal assertion returns from this helper only, so the
        // calling test carries on after it.
        ASSERT_EQ(cells.size(), expected.size());
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_TRUE(cells[i].Equals(expected[i]))
                << "beat " << i + 1 << ": " << toUtf8(cells[i].ToString());
    }
};

TEST_F(ClassMovementTest, LevelThreeSlimeWalksItsSquare) {
    DrawFloor({"######", "#....#", "#....#", "#....#", "######"});
    AddPlayer(4, 3);
    Ref<Slime> slime = placeAwake<Slime>(1, 1, 3);
    // The square is right, down, left, up; the fifth beat begins a second lap. The phase counts
    // completed steps and is not wrapped, hence 5.
    expectCells(walk(*slime, 5), {{2, 1}, {2, 2}, {1, 2}, {1, 1}, {2, 1}});
    EXPECT_EQ(slime->phase, 5);

    Ref<Slime> blocked = placeAwake<Slime>(1, 3, 3);
    // A level 1 slime stays where it is, so it blocks the first step to the right for good. The
    // earlier slime circles in rows 1 and 2 and does not interfere in row 3.
    placeAwake<Slime>(2, 3, 1);
    expectCells(walk(*blocked, 3), {{1, 3}, {1, 3}, {1, 3}});
    EXPECT_EQ(blocked->phase, 0) << "it keeps trying the same step";
}

TEST_F(ClassMovementTest, LevelOneSlimeNeverMoves) {
    DrawFloor({"#####", "#...#", "#####"});
    AddPlayer(3, 1);
    Ref<Slime> slime = placeAwake<Slime>(1, 1, 1);
    EXPECT_EQ(slime->Move(), 3);
    expectCells(walk(*slime, 3), {{1, 1}, {1, 1}, {1, 1}});
}

TEST_F(ClassMovementTest, ZombieTurnsAndWaitsTwoBeats) {
    DrawFloor({"#####", "#...#", "#####"});
    AddPlayer(1, 1);
    Ref<Zombie> zombie = placeAwake<Zombie>(3, 1);
    // Direction 0 points at the wall at x 4, so the zombie has to turn to direction 2 first. Its
    // one step comes on the third beat, and on the fourth it waits again.
    zombie->walkDirection = 0;
    expectCells(walk(*zombie, 4), {{3, 1}, {3, 1}, {2, 1}, {2, 1}});
    EXPECT_EQ(zombie->walkDirection, 2);
}

TEST_F(ClassMovementTest, HarpyJumpsNextToThePlayer) {
    DrawFloor({"########", "#......#", "#......#", "#......#", "########"});
    Ref<Player> player = AddPlayer(5, 2);
    Ref<Harpy> harpy = placeAwake<Harpy>(3, 2);
    EXPECT_EQ(harpy->Move(), 1);
    // Several cells next to the player would do, so the test checks the distance and not a fixed
    // landing cell. The return code tells a move (1) from an attack (2).
    EXPECT_EQ(GetManhattanDistance(harpy->x, harpy->y, player->x, player->y), 1);
    EXPECT_EQ(harpy->target.get(), player);
    const Point landed(harpy->x, harpy->y);
    EXPECT_EQ(harpy->Move(), 2) << "next to the player it attacks";
    EXPECT_TRUE(landed.Equals(Point(harpy->x, harpy->y)));
}

TEST_F(ClassMovementTest, MinotaurChargesWithinSix) {
    DrawFloor({"##########", "#........#", "##########"});
    Ref<Minotaur> minotaur = placeAwake<Minotaur>(1, 1);
    // The range is counted from x 1: column 8 is seven cells away and fails, column 7 is six and
    // passes.
    EXPECT_EQ(minotaur->FindChargeDirection(8, 1), -1) << "seven cells";
    EXPECT_EQ(minotaur->FindChargeDirection(7, 1), 0);
    EXPECT_EQ(minotaur->FindChargeDirection(7, 2), -1) << "not in line";
    placeAwake<Slime>(4, 1);
    EXPECT_EQ(minotaur->FindChargeDirection(7, 1), -1) << "something solid between";

    // Starts again with a fresh level, since the slime at (4, 1) would stand in the way of the
    // charge tested next.
    ResetLevelLists();
    GameInitGlobals();
    DrawFloor({"##########", "#........#", "##########"});
    AddPlayer(7, 1);
    Ref<Minotaur> charger = placeAwake<Minotaur>(1, 1);
    // The first beat both picks the direction and takes a step, from x 1 to 2. Four more reach x
    // 6, beside the player at 7, and the next beat is the hit that ends the charge.
    Enemy::MoveEnemies();
    EXPECT_EQ(charger->chargeDirection, 0);
    EXPECT_EQ(charger->x, 2);
    for (int32_t beat = 0; beat < 4; ++beat) Enemy::MoveEnemies();
    EXPECT_EQ(charger->x, 6);
    Enemy::MoveEnemies();
    EXPECT_EQ(charger->x, 6) << "it hits the player";
    EXPECT_EQ(charger->valueA, 2);
    EXPECT_EQ(charger->chargeDirection, -1);
    EXPECT_GE(charger->frameOverride, 5);
    Enemy::MoveEnemies();
    Enemy::MoveEnemies();
    EXPECT_EQ(charger->frameOverride, -1) << "stunned for two attempts";
}

TEST_F(ClassMovementTest, WightKeepsLurking) {
    DrawFloor({"###########", "#.........#", "#.........#", "###########"});
    Ref<Player> player = AddPlayer(4, 1);
    // A last x of 5 makes this a step to the left. The ambush spot lies five cells back against
    // the step and five down: (4 + 5, 1 + 5) = (9, 6), below the drawn floor.
    player->lastX = 5;
    Ref<Wight> wight = placeAwake<Wight>(3, 1);
    wight->hidden = true;
    wight->collides = false;
    Audio::SetFixedBeat(20);
    wight->CheckAmbush();
    EXPECT_TRUE(wight->lurking) << "the spot (9, 6) has no tile";
    player->x = 4;
    player->y = 2;
    player->lastX = 5;
    // Matches the new y, so the step still counts as purely leftward and the spot becomes (9, 7),
    // where a wall is placed.
    player->lastY = 2;
    test::PutTile(9, 7, kTileDirtWall);
    wight->CheckAmbush();
    EXPECT_TRUE(wight->lurking) << "the spot behind is a wall";
    EXPECT_TRUE(wight->hidden);
    EXPECT_TRUE(Point(wight->x, wight->y).Equals(Point(3, 1)));
}

TEST_F(ClassMovementTest, WightRelocatesToAVisibleFreeSpot) {
    DrawFloor({"###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
               "#.........#", "###########"});
    Ref<Player> player = AddPlayer(3, 1);
    player->lastX = 4;  // stepped left: the spot lies five cells right and down
    Ref<Wight> wight = placeAwake<Wight>(2, 2);
    wight->hidden = true;
    wight->collides = false;
    Audio::SetFixedBeat(20);
    wight->CheckAmbush();
    EXPECT_TRUE(wight->lurking) << "the spot (8, 6) is not visible";
    // Light is the only thing changed between the two checks, so visibility alone held the wight
    // back. A successful ambush moves it, shows it and makes it solid again.
    Level::GetTileAt(8, 6)->lightLevel = 1.0f;
    wight->CheckAmbush();
    EXPECT_FALSE(wight->lurking);
    EXPECT_TRUE(Point(wight->x, wight->y).Equals(Point(8, 6)));
    EXPECT_FALSE(wight->hidden);
    EXPECT_TRUE(wight->collides);
}

TEST_F(ClassMovementTest, CauldronNeverLeavesItsCell) {
    DrawFloor({"#####", "#...#", "#...#", "#####"});
    AddPlayer(1, 1);
    Ref<Cauldron> cauldron = placeAwake<Cauldron>(2, 2);
    EXPECT_EQ(cauldron->Move(), 0);
    expectCells(walk(*cauldron, 3), {{2, 2}, {2, 2}, {2, 2}});
}

TEST_F(ClassMovementTest, ElectricZombieFollowsItsWire) {
    DrawFloor({"######", "#....#", "######"});
    // Side flags use one bit per direction number, so right is bit 0 and left is bit 2. The ends
    // of the wire have a single bit, which leaves the zombie nowhere to go on but back.
    const int32_t right = 1 << 0;
    const int32_t left = 1 << 2;
    const int32_t flags[] = {right, right | left, right | left, left};
    for (int32_t i = 0; i < 4; ++i) test::PutTile(1 + i, 1, kTileWireFloor)->sideFlags = flags[i];
    AddPlayer(1, 5);
    Ref<ZombieElectric> zombie = placeAwake<ZombieElectric>(1, 1);
    zombie->walkDirection = 0;
    expectCells(walk(*zombie, 3), {{2, 1}, {3, 1}, {4, 1}});
    // Reaching the end at x 4 only stores the new direction. The next beat is spent standing
    // still, and the one after takes the step back to x 3.
    EXPECT_EQ(zombie->pendingDirection, 2) << "it pauses before turning back";
    expectCells(walk(*zombie, 2), {{4, 1}, {3, 1}});
    EXPECT_EQ(zombie->walkDirection, 2);
    EXPECT_EQ(zombie->pendingDirection, -1);
}

TEST_F(ClassMovementTest, ArmadilloChargeCheck) {
    DrawFloor({"#########", "#.......#", "#.......#", "#.......#", "#########"});
    struct Case {
        const char* name;
        int32_t level;
        Point player;
        bool announce;
        int32_t roll;
        int32_t nextRoll;
    };
    const Case cases[] = {
        {"row, announced", 1, {7, 2}, true, 0, -1},
        {"row, prepared", 1, {1, 2}, false, -1, 2},
        {"column", 1, {4, 1}, true, 3, -1},
        {"not in line", 1, {6, 3}, true, -1, -1},
        {"diagonal on level 3 keeps its direction", 3, {5, 3}, true, 4, -1},
        {"diagonal up-left on level 3", 3, {3, 1}, false, -1, 6},
        {"diagonal elsewhere is not in line", 1, {5, 3}, true, -1, -1},
    };
    for (const Case& c : cases) {
        Ref<Armadillo> armadillo = placeAwake<Armadillo>(4, 2, c.level);
        // The 9 is a marker in both fields: an announced check may write only the roll direction,
        // an unannounced one only the next roll direction, and the other must still hold 9.
        armadillo->rollDirection = 9;
        armadillo->nextRollDirection = 9;
        Ref<Player> player = AddPlayer(c.player.x, c.player.y);
        armadillo->CheckCharge(*player, c.announce);
        EXPECT_EQ(armadillo->rollDirection, c.announce ? c.roll : 9) << c.name;
        EXPECT_EQ(armadillo->nextRollDirection, c.announce ? 9 : c.nextRoll) << c.name;
        // Removes this armadillo before the next case places its own on the same cell.
        armadillo->Die();
    }
    Ref<Armadillo> blocked = placeAwake<Armadillo>(4, 2, 1);
    // The goblin stands in line between the armadillo at x 4 and the player at x 7, so the charge
    // is refused although the row matches.
    placeAwake<Goblin>(6, 2);
    blocked->CheckCharge(*AddPlayer(7, 2), true);
    EXPECT_EQ(blocked->rollDirection, -1) << "left as it was";
}

TEST_F(ClassMovementTest, CloneMirrorsThePlayer) {
    DrawFloor({"#####", "#...#", "#...#", "#####"});
    Ref<Player> player = AddPlayer(1, 1);
    Ref<Clone> clone = placeAwake<Clone>(3, 2);
    EXPECT_TRUE(clone->GetMovementDirection().Equals(Point(0, 0)));
    Audio::SetFixedBeat(5);
    // The clone reacts only once the player's beat matches the current one; before this it stayed
    // put. It then negates both axes: action 0, right, becomes (-1, 0), and the diagonal action 4
    // becomes (-1, -1).
    beatClock().playerBeats[0] = 5;
    player->lastActionValue = 0;
    EXPECT_TRUE(clone->GetMovementDirection().Equals(Point(-1, 0)));
    player->lastActionValue = 4;
    EXPECT_TRUE(clone->GetMovementDirection().Equals(Point(-1, -1)));
}

TEST_F(ClassMovementTest, SkeletonsAndBats) {
    DrawFloor({"#####", "#...#", "#...#", "#####"});
    AddPlayer(3, 1);
    Ref<Skeleton> skeleton = placeAwake<Skeleton>(1, 1);
    skeleton->flagA = false;
    skeleton->headDirection = 1;
    EXPECT_TRUE(skeleton->GetMovementDirection().Equals(Point(0, 1)));
    // Emerging from a wall overrides the head direction, so the same skeleton that would step down
    // now stays in place.
    skeleton->emergingFromWall = true;
    EXPECT_TRUE(skeleton->GetMovementDirection().Equals(Point(0, 0)));

    Ref<Bat> bat = placeAwake<Bat>(3, 2, 4);
    EXPECT_TRUE(bat->GetMovementDirection().Equals(Point(0, -1))) << "a level 4 bat goes for the player";
    // The goblin is placed right beside the player at (3, 1), yet it neither attacks nor picks a
    // direction.
    Ref<Goblin> goblin = placeAwake<Goblin>(2, 1);
    EXPECT_EQ(goblin->Move(), 0);
    EXPECT_TRUE(goblin->GetMovementDirection().Equals(Point(0, 0)));
}

}  // namespace
}  // namespace ossar
