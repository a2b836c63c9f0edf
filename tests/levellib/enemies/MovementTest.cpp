/*
 * Checks how enemies choose and carry out a step, from single calls such as TryMove, BasicSeek and
 * BasicFlee up to Enemy::MoveEnemies, which runs one beat for all of them. Each test draws a small
 * map, adds players and probes at given cells, and then reads positions, delays and flags. A probe
 * with a fixed step isolates the moving from the choosing; without one the real direction code
 * runs. Players, counters and the random state are shared globals, so a test that needs a second
 * scene calls GameInitGlobals first.
 */
#include <gtest/gtest.h>

#include "levellib/enemies/Enemy.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/MovementStatics.h"
#include "levellib/game/Audio.h"
#include "levellib/game/GameData.h"
#include "levellib/game/GameStatics.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/player/PlayerStatics.h"
#include "levellib/support/DrawRecorder.h"
#include "levellib/support/FloorPicture.h"
#include "levellib/tiles/SpikeTrap.h"
#include "levellib/xml/XMLParser.h"

namespace ossar {
namespace {

using test::DrawFloor;
using test::DrawRecorder;

// An enemy whose step the test chooses, and which records what happens to it.
class Probe : public Enemy {
public:
    // Without a fixed step the base class decides, so the same probe serves for tests of the
    // movement types.
    Point GetMovementDirection() override { return fixedStep ? *fixedStep : Enemy::GetMovementDirection(); }
    bool ImmuneToFear() override { return immune; }
    // Keeps source and damage as one string, such as "LAVA 999", and does not pass the hit on to
    // Enemy, so the probe takes no harm from it.
    bool Hit(const String& source, int32_t damage, int32_t, Entity*, bool, int32_t) override {
        hits.push_back(source + u" " + fromInt(damage));
        return false;
    }
    void AfterHitPlayer(Player* player) override { hitPlayers.push_back(player); }

    std::optional<Point> fixedStep;
    bool immune = false;
    std::vector<String> hits;
    std::vector<Player*> hitPlayers;
};

class MovementTest : public test::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ResetPlayerCaches();
        XMLError error;
        // Supplies the two items, with their slots, that later tests put on a player through
        // slotMap. The caches are reset around it so that no answer from another test's items
        // lingers.
        gameDataDocument() =
            ParseXML(u"<game><items><ring_luck slot=\"ring\"/><head_monocle slot=\"head\"/></items></game>",
                     &error, kXMLTidyText);
        ASSERT_TRUE(gameDataDocument());
    }
    void TearDown() override {
        gameDataDocument().reset();
        ResetPlayerCaches();
        LevelTest::TearDown();
    }

    static Ref<Player> addPlayer(int32_t slot, int32_t x, int32_t y) {
        Ref<Player> player = New<Player>();
        player->number = slot;
        // The last position equals the current one, so the player does not appear to have just
        // moved. The seek test changes lastX on purpose to get that effect.
        player->x = player->lastX = x;
        player->y = player->lastY = y;
        gameStatics().players[static_cast<size_t>(slot)] = player;
        gameStatics().numPlayers = std::max(gameStatics().numPlayers, slot + 1);
        return player;
    }
    static Ref<Probe> addEnemy(int32_t x, int32_t y, std::optional<Point> step = std::nullopt,
                               int32_t beatsPerMove = 1) {
        Ref<Probe> enemy = New<Probe>();
        enemy->x = enemy->lastX = x;
        enemy->y = enemy->lastY = y;
        enemy->New();
        // These fields are set after New(), so they override whatever it gave them.
        enemy->awake = true;
        enemy->fixedStep = step;
        enemy->beatsPerMove = beatsPerMove;
        return enemy;
    }
    static Point at(const Entity& e) { return Point(e.x, e.y); }
    static void expectAt(const Entity& e, int32_t x, int32_t y, const char* why = "") {
        EXPECT_TRUE(at(e).Equals(Point(x, y))) << why << " at (" << e.x << ", " << e.y << ")";
    }
};

TEST_F(MovementTest, BeatsPerMoveAndFailedAttempts) {
    DrawFloor({"##########", "#........#", "##########"});
    addPlayer(0, 1, 1);
    Ref<Probe> every = addEnemy(2, 1, Point(1, 0), 1);
    Ref<Probe> third = addEnemy(2, 1, Point(1, 0), 3);
    third->y = 1;
    third->x = 4;
    std::vector<int32_t> everyX;
    std::vector<int32_t> thirdX;
    for (int32_t beat = 1; beat <= 7; ++beat) {
        Enemy::MoveEnemies();
        everyX.push_back(every->x);
        thirdX.push_back(third->x);
    }
    // The slower probe moves on beats 1, 4 and 7. The faster one catches up on beat 2, stands
    // blocked at 4 on beat 3, and on beat 4 enters cell 5 in the same beat in which the other
    // leaves it.
    EXPECT_EQ(thirdX, (std::vector<int32_t>{5, 5, 5, 6, 6, 6, 7}));
    EXPECT_EQ(everyX, (std::vector<int32_t>{3, 4, 4, 5, 5, 5, 6}))
        << "blocked by the slower one, tried again";

    GameInitGlobals();
    DrawFloor({"####", "#..#", "####"});
    addPlayer(0, 1, 1);
    Ref<Probe> stuck = addEnemy(2, 1, Point(1, 0), 3);
    // A delay of 1 means the move is due. The wall at x = 3 stops it each time, so the delay stays
    // at 1 and the probe tries again on the next beat.
    stuck->moveDelay = 1;
    for (int32_t beat = 0; beat < 3; ++beat) {
        Enemy::MoveEnemies();
        EXPECT_EQ(stuck->moveDelay, 1) << "a failed attempt does not count down";
        EXPECT_TRUE(stuck->triedThisBeat);
        EXPECT_FALSE(stuck->succeededThisBeat);
    }
}

TEST_F(MovementTest, FearMakesEnemiesFleeWhateverTheirDelay) {
    DrawFloor({"#########", "#.......#", "#########"});
    addPlayer(0, 1, 1);
    Ref<Probe> plain = addEnemy(3, 1, Point(-1, 0), 3);
    Ref<Probe> immune = addEnemy(6, 1, Point(-1, 0), 3);
    immune->immune = true;
    Ref<Probe> crate = addEnemy(7, 1, Point(-1, 0), 3);
    crate->crateLike = true;
    for (Probe* enemy : {plain.get(), immune.get(), crate.get()}) enemy->moveDelay = 2;
    // A counter of 2 gives one beat of fear: the first call leaves 1 and plain flees, the second
    // leaves 0 and it takes its own step. All three delays are 2, so a move in the first call
    // shows that the delay was passed over.
    gameStatics().fearCounter = 2;
    Enemy::MoveEnemies();
    EXPECT_EQ(gameStatics().fearCounter, 1);
    expectAt(*plain, 4, 1, "flees");
    expectAt(*immune, 5, 1, "takes its own step");
    expectAt(*crate, 7, 1, "a crate-like enemy waits");
    EXPECT_EQ(crate->moveDelay, 1);

    Enemy::MoveEnemies();
    EXPECT_EQ(gameStatics().fearCounter, 0);
    expectAt(*plain, 3, 1, "fear is over: its own step again");
}

// The returned codes matter here: 1 for a step taken, 2 when a player is in the way, 4 when
// another enemy is, and 0 when the attempt is blocked.
TEST_F(MovementTest, PlayersNeverBlockButGetAttacked) {
    DrawFloor({"######", "#....#", "######"});
    Ref<Player> player = addPlayer(0, 3, 1);
    Ref<Probe> enemy = addEnemy(2, 1, Point(1, 0));
    EXPECT_EQ(enemy->Move(), 2);
    expectAt(*enemy, 2, 1);
    EXPECT_EQ(enemy->hitPlayers, (std::vector<Player*>{player.get()}));

    Ref<Probe> blocker = addEnemy(4, 1);
    enemy->x = 3;
    player->x = 1;
    EXPECT_EQ(enemy->TryMove(1, 0), 4) << "an enemy in the way";
    player->x = 4;
    EXPECT_EQ(enemy->TryMove(1, 0), 0) << "with a player there too the attempt goes on and is blocked";
    EXPECT_TRUE(enemy->lastTryDirection.Equals(Point(1, 0)));

    enemy->confusedUntilBeat = 100;
    player->x = 1;
    // With the blocker gone cell 4 is free, so an unreversed step would return 1 as well; the
    // position checked below tells the two apart.
    blocker->Die();
    EXPECT_EQ(enemy->TryMove(1, 0), 1) << "confused: the step is reversed";
    expectAt(*enemy, 2, 1);
}

TEST_F(MovementTest, NoAttackOnAnExitCell) {
    DrawFloor({"#####", "#...#", "#####"});
    Ref<Player> player = addPlayer(0, 3, 1);
    Level::AddExit(3, 1, 1, 2);
    Ref<Probe> enemy = addEnemy(2, 1, Point(1, 0));
    // The code is still 2, as for an attack, but no hit is recorded and the enemy stays where it
    // is.
    EXPECT_EQ(enemy->Move(), 2);
    EXPECT_TRUE(enemy->hitPlayers.empty());
    expectAt(*enemy, 2, 1);
}

TEST_F(MovementTest, LuckKeepsRandomMoversOffPlayers) {
    DrawFloor({"#####", "#...#", "#...#", "#...#", "#####"});
    Ref<Player> player = addPlayer(0, 3, 2);
    player->slotMap[u"ring"] = u"ring_luck";
    for (int32_t seed = 1; seed <= 20; ++seed) {
        test::RandomStateGuard guard(seed, -1);
        Ref<Probe> enemy = addEnemy(2, 2);
        enemy->movementType = kMoveRandom;
        DrawRecorder draws;
        const Point step = enemy->BasicRandom(false, false);
        EXPECT_FALSE(step.Equals(Point(1, 0))) << seed;
        // The probe has four free neighbours and luck strikes out the player's cell, so one draw
        // over 0..2 picks among three. Rejecting a bad pick and drawing again would show here as
        // extra draws.
        ASSERT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 2}}));
        // Takes the probe off the cell before the next seed places its own there.
        enemy->Die();
    }
}

TEST_F(MovementTest, RandomMoverWalledInDrawsAmongAllFour) {
    DrawFloor({"###", "#.#", "###"});
    addPlayer(0, 5, 5);
    Ref<Probe> enemy = addEnemy(1, 1);
    enemy->movementType = kMoveRandom;
    DrawRecorder draws;
    Enemy::MoveEnemies();
    // With no free neighbour the draw falls back to all four directions, 0..3, and the chosen step
    // then fails against a wall. The draw must still happen, because it advances the random state.
    ASSERT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
    EXPECT_EQ(draws.draws()[0].kind, DrawObserver::Kind::Saving);
    expectAt(*enemy, 1, 1);
    EXPECT_TRUE(enemy->triedThisBeat);
    EXPECT_FALSE(enemy->succeededThisBeat);
}

TEST_F(MovementTest, RandomMoverWithLuckAndOnlyThePlayersCellFree) {
    DrawFloor({"###", "#..", "###"});
    Ref<Player> player = addPlayer(0, 2, 1);
    player->slotMap[u"ring"] = u"ring_luck";
    Ref<Probe> enemy = addEnemy(1, 1);
    DrawRecorder draws;
    // Luck does not exclude the player's cell when it is the only free one. The range 0..0 shows a
    // draw among that single cell, not the fallback to all four directions.
    EXPECT_TRUE(enemy->BasicRandom(false, false).Equals(Point(1, 0)));
    EXPECT_EQ(draws.ranges(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}})) << "one draw, innermost";
}

TEST_F(MovementTest, StepTowardsATarget) {
    DrawFloor({"#####", "#...#", "#...#", "#...#", "#####"});
    Ref<Probe> enemy = addEnemy(1, 1);
    EXPECT_TRUE(enemy->GetStepTowards(1, 1).Equals(Point(0, 0)));
    EXPECT_TRUE(enemy->GetStepTowards(3, 3).Equals(Point(1, 1)));
    Ref<Probe> blocker = addEnemy(2, 2);
    // With the diagonal taken, (1, 0) and (0, 1) would be equally good by distance; the vertical
    // step wins.
    EXPECT_TRUE(enemy->GetStepTowards(3, 3).Equals(Point(0, 1)));
    EXPECT_TRUE(enemy->GetAdjacentTileThatIsClosestToTarget(3, 3, 0).Equals(Point(0, 1)));
    enemy->x = 3;
    enemy->y = 1;
    EXPECT_TRUE(enemy->GetStepTowards(3, 3).Equals(Point(0, 1)));

    addPlayer(0, 1, 1);
    enemy->x = 1;
    enemy->y = 1;
    enemy->movementType = kMoveSeekWithDiagonals;
    EXPECT_EQ(enemy->Move(), 3) << "the target stands on the enemy's own cell";
    EXPECT_NE(enemy->target.get(), nullptr);
}

TEST_F(MovementTest, BasicSeekOnlyNearThePlayer) {
    DrawFloor({"#######", "#.....#", "#######"});
    Ref<Player> player = addPlayer(0, 1, 1);
    Ref<Probe> enemy = addEnemy(5, 1);
    // Traces the distances along one row: 4 cells apart there is no target, 3 cells apart the
    // player is targeted but not approached, and 1 cell apart the enemy steps. Having been 1 cell
    // away on the last position is enough for a step too.
    enemy->movementType = kMoveBasicSeek;
    EXPECT_TRUE(enemy->TargetClosestPlayer().Equals(Point(0, 0))) << "beyond the targeting range";
    EXPECT_EQ(enemy->target.get(), nullptr);
    player->x = 2;
    EXPECT_TRUE(enemy->TargetClosestPlayer().Equals(Point(0, 0))) << "within range but two cells away";
    EXPECT_EQ(enemy->target.get(), player);
    player->lastX = 4;
    EXPECT_TRUE(enemy->TargetClosestPlayer().Equals(Point(-1, 0))) << "it just stepped away";
    player->x = 4;
    EXPECT_TRUE(enemy->TargetClosestPlayer().Equals(Point(-1, 0)));
    // lastX is still 4, so the seek would again step left as above; what holds the enemy back is
    // the trap on that cell.
    player->x = 3;
    New<SpikeTrap>()->New(4, 1);
    EXPECT_TRUE(enemy->BasicSeekNoTraps().Equals(Point(0, 0))) << "the step would land on a trap";
}

TEST_F(MovementTest, FleeStepsAway) {
    DrawFloor({"#####", "#...#", "#...#", "#####"});
    addPlayer(0, 1, 1);
    Ref<Probe> enemy = addEnemy(2, 1);
    EXPECT_TRUE(enemy->BasicFlee(false).Equals(Point(1, 0)));
    // To the right is the wall, so stepping down is the way to gain distance. From the corner at
    // (3, 2) both open neighbours are closer to the player, and the enemy stays.
    enemy->x = 3;
    EXPECT_TRUE(enemy->BasicFlee(false).Equals(Point(0, 1)));
    enemy->y = 2;
    EXPECT_TRUE(enemy->BasicFlee(false).Equals(Point(0, 0)));
}

TEST_F(MovementTest, WaterIsSplashedAfterAFailedStep) {
    DrawFloor({"#####", "#.~.#", "#####"});
    addPlayer(0, 1, 1);
    Ref<Probe> enemy = addEnemy(2, 1, Point(1, 0));
    // The first beat is spent on the water: the tile turns to floor, the enemy stays, and
    // liquidExempt is set. The second beat makes the step and clears the flag.
    Enemy::MoveEnemies();
    expectAt(*enemy, 2, 1, "held by the water");
    EXPECT_EQ(Level::GetTileTypeAt(2, 1), kTileFloor);
    EXPECT_TRUE(enemy->liquidExempt);
    EXPECT_EQ(enemy->moveDelay, 1);
    Enemy::MoveEnemies();
    expectAt(*enemy, 3, 1);
    EXPECT_FALSE(enemy->liquidExempt);
    EXPECT_TRUE(enemy->movedThisBeat);
}

TEST_F(MovementTest, LavaHitsWhatWalksOnIt) {
    DrawFloor({"#####", "#...#", "#####"});
    test::PutTile(2, 1, kTileLava);
    test::PutTile(3, 1, kTileLava);
    addPlayer(0, 1, 1);
    Ref<Probe> walker = addEnemy(1, 1, Point(1, 0));
    walker->x = 1;
    // The player shares the walker's starting cell, so it is moved away to keep it out of the
    // test.
    gameStatics().players[0]->x = 9;
    gameStatics().players[0]->y = 9;
    Ref<Probe> flier = addEnemy(2, 1, Point(1, 0));
    flier->x = 2;
    flier->floating = true;
    // The flier has to go first: it stands on the walker's destination and would block it.
    EXPECT_EQ(flier->Move(), 1);
    EXPECT_EQ(walker->Move(), 1);
    EXPECT_EQ(walker->hits, (std::vector<String>{u"LAVA 999"}));
    EXPECT_TRUE(flier->hits.empty());
}

TEST_F(MovementTest, EnemyHoldPinsTheDelay) {
    DrawFloor({"#####", "#...#", "#####"});
    addPlayer(0, 1, 1);
    Ref<Probe> enemy = addEnemy(3, 1, Point(0, 0));
    movementStatics().enemyHold = true;
    Enemy::MoveEnemies();
    // One beat per move would normally bring the delay down to a due move; under the hold it reads
    // 2 after each beat.
    EXPECT_EQ(enemy->moveDelay, 2);
    Enemy::MoveEnemies();
    EXPECT_EQ(enemy->moveDelay, 2);
}

TEST_F(MovementTest, DriverSkipsWhenPlayersHaveActedOrTooFar) {
    DrawFloor({"##########", "#........#", "##########"});
    Ref<Player> player = addPlayer(0, 1, 1);
    Ref<Probe> near = addEnemy(3, 1, Point(1, 0));
    near->awake = false;
    Ref<Probe> far = addEnemy(6, 1, Point(1, 0));
    far->awake = false;
    Enemy::MoveEnemies();
    expectAt(*near, 4, 1);
    expectAt(*far, 6, 1, "beyond its activation distance");
    // The only player now has a pending action, so the enemies do not move. The fear counter still
    // drops in this call, reaching -2 after two, which shows that it is not stopped at zero.
    player->pendingAction = PlayerAction{true};
    Enemy::MoveEnemies();
    expectAt(*near, 4, 1, "all players have acted");
    EXPECT_EQ(gameStatics().fearCounter, -2);
}

TEST_F(MovementTest, HiddenEnemiesEmergeSpacedOut) {
    DrawFloor({"############", "#..........#", "############"});
    Ref<Player> player = addPlayer(0, 1, 1);
    // Starts with values that a reveal changes, so its effects can be seen: no collision, a delay
    // of 3 and 5 coins.
    auto hidden = [](int32_t x) {
        Ref<Probe> enemy = addEnemy(x, 1);
        enemy->hidden = true;
        enemy->collides = false;
        enemy->coinsToDrop = 5;
        enemy->moveDelay = 3;
        return enemy;
    };
    Ref<Probe> first = hidden(8);
    Ref<Probe> second = hidden(10);
    Audio::SetFixedBeat(10);
    first->CheckHiddenReveal(false);
    EXPECT_TRUE(first->hidden) << "within 14 beats of the last reveal (0)";
    Audio::SetFixedBeat(20);
    first->CheckHiddenReveal(false);
    EXPECT_FALSE(first->hidden);
    EXPECT_TRUE(first->collides);
    EXPECT_EQ(first->moveDelay, 0);
    EXPECT_EQ(movementStatics().lastRevealBeat, 20);
    // The last reveal was on beat 20, so exactly 14 beats have passed and that is still too soon;
    // more than 14 are needed unless the reveal is forced.
    Audio::SetFixedBeat(34);
    second->CheckHiddenReveal(false);
    EXPECT_TRUE(second->hidden);
    second->CheckHiddenReveal(true);
    EXPECT_FALSE(second->hidden) << "forced";

    Ref<Probe> third = hidden(6);
    third->collides = true;
    player->slotMap[u"head"] = u"head_monocle";
    // The player's equipment has just changed, so cached answers about worn items must be dropped
    // before the next check.
    ResetPlayerCaches();
    third->CheckHiddenRevealOnce(false);
    EXPECT_FALSE(third->hidden) << "the monocle lifts the spacing";
    EXPECT_EQ(third->moveDelay, 3) << "it already blocked";

    Ref<Probe> blocked = hidden(7);
    addEnemy(7, 1);
    blocked->CheckHiddenReveal(false);
    EXPECT_TRUE(blocked->deleted) << "another enemy stands on its cell";

    // Two cells from the player, the enemy is removed instead of revealed, and its coins are set
    // to zero.
    Ref<Probe> close = hidden(3);
    close->CheckHiddenReveal(false);
    EXPECT_TRUE(close->deleted);
    EXPECT_EQ(close->coinsToDrop, 0);
}

TEST_F(MovementTest, SameStateSameDraws) {
    auto run = []() {
        GameInitGlobals();
        test::RandomStateGuard guard(4242, -1);
        DrawFloor({"########", "#......#", "#......#", "#......#", "########"});
        addPlayer(0, 1, 1);
        for (int32_t x = 2; x <= 5; ++x) addEnemy(x, 2)->movementType = kMoveRandom;
        // Recording starts after the scene is built, so the comparison covers just the draws made
        // while moving. The first run must have made some, or two empty records would count as
        // equal.
        DrawRecorder draws;
        for (int32_t beat = 0; beat < 6; ++beat) Enemy::MoveEnemies();
        return draws.draws();
    };
    const std::vector<test::Draw> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace ossar
