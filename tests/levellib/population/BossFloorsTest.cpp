/*
 * Builds boss arenas, start rooms and the final floor from fixed seeds, then checks which enemies,
 * tiles and links result. Creation order matters throughout: Enemies() is read by index, with the
 * boss and its retinue ahead of the followers and hard mode's extra minibosses last. Several tests
 * also pin the random draws, since one more or one fewer would shift whatever is drawn afterwards.
 * The map, enemy lists and run state are shared, so tests that build several arenas run TearDown
 * and SetUp between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

#include "levellib/enemies/Armadillo.h"
#include "levellib/enemies/Bat.h"
#include "levellib/enemies/BatMiniboss.h"
#include "levellib/enemies/Beetle.h"
#include "levellib/enemies/Bell.h"
#include "levellib/enemies/Blademaster.h"
#include "levellib/enemies/Clone.h"
#include "levellib/enemies/DeadRinger.h"
#include "levellib/enemies/DeathMetal.h"
#include "levellib/enemies/Devil.h"
#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/ElectricMage.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/EvilEye.h"
#include "levellib/enemies/FireElemental.h"
#include "levellib/enemies/Ghost.h"
#include "levellib/enemies/Goblin.h"
#include "levellib/enemies/GoblinBomber.h"
#include "levellib/enemies/Harpy.h"
#include "levellib/enemies/Hellhound.h"
#include "levellib/enemies/IceElemental.h"
#include "levellib/enemies/KingConga.h"
#include "levellib/enemies/LevelLists.h"
#include "levellib/enemies/Minotaur.h"
#include "levellib/enemies/Mummy.h"
#include "levellib/enemies/Octoboss.h"
#include "levellib/enemies/Pawn.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/enemies/SkeletonMage.h"
#include "levellib/enemies/Warlock.h"
#include "levellib/enemies/Yeti.h"
#include "levellib/enemies/ZombieSnake.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/player/Player.h"
#include "levellib/population/BossArenas.h"
#include "levellib/population/BossBattle.h"
#include "levellib/population/BossEntryRoom.h"
#include "levellib/population/EnemyPlacementFixture.h"
#include "levellib/population/FinalBossFloor.h"
#include "levellib/support/SeedSearch.h"
#include "levellib/tiles/Switch.h"

namespace ossar {
namespace {

using test::DrawRecorder;
using test::RandomStateGuard;
using test::Ranges;

class BossFloorsTest : public test::EnemyPlacementTest {
protected:
    // Filters by dynamic cast, so subclasses of Kind are included, and keeps the order of
    // Enemies(), which the index checks below rely on.
    template <class Kind>
    static std::vector<Ref<Kind>> All() {
        std::vector<Ref<Kind>> out;
        for (const Ref<Enemy>& enemy : Enemies())
            if (auto kind = std::dynamic_pointer_cast<Kind>(enemy)) out.push_back(kind);
        return out;
    }
    static void FightAll(std::initializer_list<int32_t> bosses) { runState().bossesFought.insert(bosses); }
    // Order matters: the first id pushed goes to start slot 0, the second to slot 2.
    static void Preset(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) runState().presetStartEnemies.Push(id);
    }
    static int32_t TileType(int32_t x, int32_t y) { return Level::GetTileTypeAt(x, y); }
};

// With bosses 1 to 4 all fought, the choice falls back to 1 and the random sequence stays where it
// was.
TEST_F(BossFloorsTest, AllFourFoughtOutsideTheAllZonesRunGivesBossOneWithoutADraw) {
    runState().currentZone = 2;
    FightAll({1, 2, 3, 4});
    DrawRecorder draws;
    EXPECT_EQ(ChooseBoss(), 1);
    EXPECT_TRUE(draws.draws().empty());
}

// Boss 9 is the only candidate, yet a draw over {0, 0} is still made. Skipping it as pointless
// would change the sequence of draws.
TEST_F(BossFloorsTest, ZoneFiveStillDrawsOverItsOnlyCandidate) {
    runState().currentZone = 5;
    FightAll({1, 2, 3, 4});
    DrawRecorder draws;
    EXPECT_EQ(ChooseBoss(), 9);
    EXPECT_EQ(draws.ranges(), (Ranges{{0, 0}}));
}

// The flags would fix boss 5, but the forced 2 wins. It is then reset to -1, so it applies to one
// battle only.
TEST_F(BossFloorsTest, ForcedBossOverridesTheFixedOneAndIsUsedUp) {
    runState().currentZone = 4;  // the last zone without run flags 0x4 and 0x400
    runState().runFlags = 0x1;   // fixes boss 5
    runState().forcedBoss = 2;
    RandomStateGuard seed(3, -1);
    CreateBossBattle();
    EXPECT_EQ(gameStatics().bossNumber, 2);
    EXPECT_EQ(runState().bossesFought.count(2), 1u);
    EXPECT_EQ(runState().forcedBoss, -1);
    EXPECT_EQ(All<DeathMetal>().size(), 1u);
}

// No boss is created, but the number is still recorded as fought. The four enemies present are the
// sealed start enemies: the preset one and three more that fill the room.
TEST_F(BossFloorsTest, BossTenBuildsNothingButIsRecordedAndSealed) {
    runState().currentZone = 5;
    runState().runFlags = 0x400;
    Preset({401});
    RandomStateGuard seed(4, -1);
    CreateBossBattle();
    EXPECT_EQ(gameStatics().bossNumber, 10);
    EXPECT_EQ(runState().bossesFought.count(10), 1u);
    const std::vector<Ref<Enemy>> sealed = Enemies();
    ASSERT_EQ(sealed.size(), 4u);
    for (const Ref<Enemy>& enemy : sealed)
        EXPECT_TRUE(enemy->sealedStartEnemy && enemy->awake && enemy->actsDuringHold);
    for (int32_t x = -1; x <= 1; ++x) EXPECT_EQ(TileType(x, -3), 109);
    EXPECT_EQ(levelState().minibossTiles.size(), 0u);  // no tiles stood there to remember
}

// The sixteen snakes form two lines of eight, the left one at indices 0 to 7 and the right one at
// 8 to 15, so i % 8 is the place within a line.
TEST_F(BossFloorsTest, CongaLinesFollowTheKingWithFallingPriorities) {
    RandomStateGuard seed(12, -1);
    CreateBossBattle1();
    const std::vector<Ref<KingConga>> kings = All<KingConga>();
    ASSERT_EQ(kings.size(), 1u);
    const KingConga& king = *kings[0];
    EXPECT_EQ(std::make_pair(king.x, king.y), std::make_pair(0, -17));
    EXPECT_EQ(king.lightOuter, 0.02f);
    EXPECT_EQ(enemyReferences().kingConga.get().get(), &king);
    EXPECT_EQ(Level::GetTileAt(0, -17)->destroyTrigger, 24);
    const std::vector<Ref<ZombieSnake>> snakes = All<ZombieSnake>();
    ASSERT_EQ(snakes.size(), 16u);
    ASSERT_EQ(king.followers.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(king.followers[i].get(), snakes[i]);
        // Priorities fall by one along each line, from 99200000 at the head to 99199993 at the
        // tail, and start again for the second line.
        EXPECT_EQ(snakes[i]->priority, 99200000 - static_cast<int32_t>(i % 8));
        // The links stop at the ends of a line: snake 7 has no next segment and snake 8 no
        // previous one, even though they are neighbours in the list.
        EXPECT_EQ(snakes[i]->previousSegment.get(), i % 8 == 0 ? nullptr : snakes[i - 1]);
        EXPECT_EQ(snakes[i]->nextSegment.get(), i % 8 == 7 ? nullptr : snakes[i + 1]);
        // The right line mirrors the left one.
        if (i < 8) {
            EXPECT_EQ(std::make_pair(snakes[i]->x, snakes[i]->y),
                      std::make_pair(-snakes[i + 8]->x, snakes[i + 8]->y));
        }
    }
    EXPECT_TRUE(snakes[0]->x == -3 || snakes[0]->x == -2);    // s.x clamped to 0 or 1
    EXPECT_TRUE(snakes[0]->y == -16 || snakes[0]->y == -15);  // s.y clamped to -1 or 0
    // Zone 1's followers: two dim ghosts in the top corners, three bats.
    const std::vector<Ref<Ghost>> ghosts = All<Ghost>();
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_EQ(ghosts[0]->x, -7);
    EXPECT_EQ(ghosts[1]->x, 7);
    for (const Ref<Ghost>& ghost : ghosts) EXPECT_TRUE(ghost->y == -17 || ghost->y == -16);  // d.y 0 or 1
    std::vector<std::tuple<int32_t, int32_t, int32_t>> bats;
    // Position and level are compared in creation order. The third bat, at level 2, starts on the
    // king's own cell.
    for (const Ref<Bat>& bat : All<Bat>()) bats.emplace_back(bat->x, bat->y, bat->level);
    EXPECT_EQ(bats,
              (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{-5, -11, 1}, {5, -11, 1}, {0, -17, 2}}));
    EXPECT_TRUE(levelState().bossFightHold);
}

// One expected arena: the exact type and level of each follower, in creation order, for a zone and
// a set of run flags.
struct FollowerRow {
    int32_t zone;
    int32_t runFlags;
    std::vector<std::pair<std::type_index, int32_t>> followers;
};

// type_index makes the type comparable and storable in a pair. It names the exact class, so unlike
// All it does not accept a subclass.
template <class Kind>
std::pair<std::type_index, int32_t> kindAt(int32_t level) {
    return {std::type_index(typeid(Kind)), level};
}

// Flag 0x8 swaps zone 4's two blademasters for level 1 harpies, and flag 0x4 cuts zone 5 from
// eight followers to five.
TEST_F(BossFloorsTest, CongaFollowersByZone) {
    const std::vector<FollowerRow> rows = {
        {2,
         0,
         {kindAt<SkeletonMage>(1), kindAt<SkeletonMage>(3), kindAt<Armadillo>(1), kindAt<Armadillo>(1),
          kindAt<Armadillo>(2), kindAt<Bat>(1), kindAt<Bat>(2)}},
        {3,
         0,
         {kindAt<Hellhound>(1), kindAt<Yeti>(1), kindAt<Goblin>(2), kindAt<Goblin>(1),
          kindAt<IceElemental>(1), kindAt<FireElemental>(1), kindAt<Bat>(1), kindAt<Bat>(2)}},
        {4,
         0,
         {kindAt<Blademaster>(2), kindAt<Warlock>(2), kindAt<GoblinBomber>(1), kindAt<GoblinBomber>(1),
          kindAt<Blademaster>(1), kindAt<Warlock>(1), kindAt<Bat>(1), kindAt<Bat>(4)}},
        {4,
         0x8,
         {kindAt<Harpy>(1), kindAt<Warlock>(2), kindAt<GoblinBomber>(1), kindAt<GoblinBomber>(1),
          kindAt<Harpy>(1), kindAt<Warlock>(1), kindAt<Bat>(1), kindAt<Bat>(4)}},
        {5,
         0,
         {kindAt<ElectricMage>(1), kindAt<ElectricMage>(3), kindAt<Devil>(2), kindAt<Devil>(1),
          kindAt<EvilEye>(1), kindAt<EvilEye>(2), kindAt<Bat>(1), kindAt<Bat>(2)}},
        {5,
         0x4,
         {kindAt<ElectricMage>(1), kindAt<Devil>(1), kindAt<EvilEye>(1), kindAt<Bat>(1),
          kindAt<Bat>(1)}},  // its New makes a level-2 bat level 1 under 0x4
    };
    for (const FollowerRow& row : rows) {
        // Zone and flags in one number: zone 4 with 0x8 shows as 408.
        SCOPED_TRACE(row.zone * 100 + row.runFlags);
        // Each row needs an empty level and fresh run state. The zone and flags are set after
        // SetUp so that it can't overwrite them.
        TearDown();
        SetUp();
        runState().currentZone = row.zone;
        runState().runFlags = row.runFlags;
        RandomStateGuard seed(12, -1);
        CreateBossBattle1();
        const std::vector<Ref<Enemy>> enemies = Enemies();
        ASSERT_EQ(enemies.size(), 17 + row.followers.size());  // the king and 16 snakes first
        std::vector<std::pair<std::type_index, int32_t>> followers;
        // Followers start at 17, after the king and sixteen snakes. Index 22 is therefore the
        // sixth follower, the level 1 warlock of zone 4 that is left unlit.
        for (size_t i = 17; i < enemies.size(); ++i)
            followers.emplace_back(std::type_index(typeid(*enemies[i])), enemies[i]->level);
        EXPECT_EQ(followers, row.followers);
        // Every follower is lit, except zone 4's last warlock.
        for (size_t i = 17; i < enemies.size(); ++i)
            EXPECT_EQ(enemies[i]->isLightSource, !(row.zone == 4 && i == 22)) << i;
    }
}

// Index 0 is the boss, 1 and 2 are the top pair, 3 and 4 the bottom pair. In zones 4 and 5 the two
// middle entries are the stronger ones, in zone 3 the two outer ones.
TEST_F(BossFloorsTest, DeathMetalFollowersByZone) {
    const std::vector<FollowerRow> rows = {
        {1, 0, {kindAt<Ghost>(1), kindAt<Ghost>(1), kindAt<Ghost>(1), kindAt<Ghost>(1)}},
        {2, 0, {kindAt<Clone>(1), kindAt<Clone>(1), kindAt<Clone>(1), kindAt<Clone>(1)}},
        {3, 0, {kindAt<Beetle>(2), kindAt<Beetle>(1), kindAt<Beetle>(1), kindAt<Beetle>(2)}},
        {4, 0, {kindAt<Warlock>(1), kindAt<Warlock>(2), kindAt<Warlock>(2), kindAt<Warlock>(1)}},
        {5, 0, {kindAt<EvilEye>(1), kindAt<EvilEye>(2), kindAt<EvilEye>(2), kindAt<EvilEye>(1)}},
    };
    for (const FollowerRow& row : rows) {
        SCOPED_TRACE(row.zone);
        TearDown();
        SetUp();
        runState().currentZone = row.zone;
        RandomStateGuard seed(13, -1);
        CreateBossBattle2();
        const std::vector<Ref<Enemy>> enemies = Enemies();
        ASSERT_EQ(enemies.size(), 5u);
        EXPECT_TRUE(dynamic_cast<DeathMetal*>(enemies[0].get()));
        EXPECT_EQ(enemies[0]->y, -11);
        std::vector<std::pair<std::type_index, int32_t>> followers;
        for (size_t i = 1; i < enemies.size(); ++i)
            followers.emplace_back(std::type_index(typeid(*enemies[i])), enemies[i]->level);
        EXPECT_EQ(followers, row.followers);
        // The top pair stands at |d.y| - 15, the bottom pair at d.y - 9.
        EXPECT_TRUE(enemies[1]->y == -15 || enemies[1]->y == -14);
        EXPECT_TRUE(enemies[3]->y >= -10 && enemies[3]->y <= -8);
        EXPECT_EQ(levelLists().traps.Count(), 7);
    }
}

// With this seed the delay is x + 4: the pawn at x = -3 waits 1 beat and the one at x = 4 waits 8.
TEST_F(BossFloorsTest, ChessPawnsWaitOneToEightBeats) {
    RandomStateGuard seed(6, -1);  // u != 0 (e = 1), v = 0, D = 0
    CreateBossBattle3();
    std::vector<std::tuple<int32_t, int32_t, int32_t>> pawns;
    for (const Ref<Pawn>& pawn : All<Pawn>()) pawns.emplace_back(pawn->x, pawn->level, pawn->moveDelay);
    EXPECT_EQ(
        pawns,
        (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
            {-3, 1, 1}, {-2, 1, 2}, {-1, 1, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}, {3, 1, 7}, {4, 1, 8}}));
}

TEST_F(BossFloorsTest, OctobossFloodsTheUpperArena) {
    RandomStateGuard seed(7, -1);
    CreateBossBattle4();
    // Eleven columns by four rows, 44 cells in all, become type 4. The row at y = -10 is the first
    // one left alone, and the boss itself stands inside the flooded block.
    for (int32_t x = -5; x <= 5; ++x)
        for (int32_t y = -14; y <= -11; ++y) EXPECT_EQ(TileType(x, y), 4) << x << "," << y;
    EXPECT_NE(TileType(0, -10), 4);
    ASSERT_EQ(All<Octoboss>().size(), 1u);
    EXPECT_EQ(std::make_pair(All<Octoboss>()[0]->x, All<Octoboss>()[0]->y), std::make_pair(0, -14));
}

TEST_F(BossFloorsTest, DeadRingerGetsItsLitBellsInOrderAndNoHold) {
    RandomStateGuard seed(8, -1);
    CreateBossBattle5();
    const std::vector<Ref<Bell>> bells = All<Bell>();
    ASSERT_EQ(bells.size(), 4u);
    // The order runs around the arena from the top left corner: top right, bottom right, bottom
    // left. Bell numbers count from 1, and the ringer's own bell list must follow the same order.
    const std::pair<int32_t, int32_t> cells[] = {{-3, -13}, {3, -13}, {3, -8}, {-3, -8}};
    const std::vector<Ref<DeadRinger>> ringers = All<DeadRinger>();
    ASSERT_EQ(ringers.size(), 1u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(bells[i]->bellNumber, static_cast<int32_t>(i) + 1);
        EXPECT_EQ(std::make_pair(bells[i]->x, bells[i]->y), cells[i]);
        EXPECT_TRUE(bells[i]->isLightSource);
        EXPECT_EQ(bells[i]->lightOuter, 1.5f);
        EXPECT_EQ(ringers[0]->bells[i].get(), bells[i]);
    }
    EXPECT_EQ(All<Sarcophagus>().size(), 2u);
    // Unlike the conga and final arenas, this one starts without the fight hold.
    EXPECT_FALSE(levelState().bossFightHold);
}

TEST_F(BossFloorsTest, FortissimoleStandsOnItsStageRowBehindSkeletons) {
    RandomStateGuard seed(9, -1);
    CreateBossBattle9();
    // Tile types for x = -5 to 5, the same from either side: 115 at the ends, 112 for the middle
    // three, 113 between. The skeletons stand in the two rows just below.
    const int32_t stage[] = {115, 113, 113, 113, 112, 112, 112, 113, 113, 113, 115};
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(TileType(i - 5, -15), stage[i]);
    EXPECT_EQ(Level::GetTileAt(0, -6)->tileset, 5);
    EXPECT_GT(All<Skeleton>().size(), 0u);
    for (const Ref<Skeleton>& skeleton : All<Skeleton>())
        EXPECT_TRUE(skeleton->y == -14 || skeleton->y == -13);
}

TEST_F(BossFloorsTest, PresetIdsFillSlotsZeroAndTwo) {
    Preset({401, 402});
    // Searches for a seed whose first plain draw over 0 to 3 gives 1, which fixes the corner where
    // placement starts.
    RandomStateGuard seed(test::SeedGiving({{test::WantedDraw::kPlain, 0, 3, 1}}), -1);
    PlaceStartEnemies();
    const std::vector<Ref<Enemy>> placed = Enemies();
    ASSERT_EQ(placed.size(), 4u);
    // Zone 1, floor 1: d1 = 7 (bat level 2), d3 = 11 (ghost); a = 1 starts at (2, -2).
    EXPECT_EQ(std::type_index(typeid(*placed[0])), std::type_index(typeid(BatMiniboss)));
    EXPECT_EQ(placed[0]->level, 2);
    EXPECT_EQ(std::type_index(typeid(*placed[1])), std::type_index(typeid(Bat)));
    EXPECT_EQ(std::type_index(typeid(*placed[2])), std::type_index(typeid(Dragon)));
    EXPECT_EQ(std::type_index(typeid(*placed[3])), std::type_index(typeid(Ghost)));
    // Slots go around the room from the drawn corner: (2, -2), (2, 2), (-2, 2), (-2, -2). Slots 1
    // and 3 hold the ordinary drawn enemies between the two presets.
    const std::pair<int32_t, int32_t> cells[] = {{2, -2}, {2, 2}, {-2, 2}, {-2, -2}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(std::make_pair(placed[i]->x, placed[i]->y), cells[i]);
    auto* dragon = dynamic_cast<Dragon*>(placed[2].get());
    // The dragon from id 402 sleeps with a wake distance of 0, whereas id 403 in the next test
    // gives a level 2 dragon with a distance of 10.
    EXPECT_EQ(dragon->wakeDistance, 0);
    EXPECT_TRUE(dragon->dormant);
}

TEST_F(BossFloorsTest, LevelTwoStartDragonWakesAtTen) {
    Preset({403});
    PlaceStartEnemies();
    auto* dragon = dynamic_cast<Dragon*>(Enemies().at(0).get());
    ASSERT_TRUE(dragon);
    EXPECT_EQ(dragon->level, 2);
    EXPECT_EQ(dragon->wakeDistance, 10);
}

TEST_F(BossFloorsTest, UnsealedStartRoomGetsTheSarcophagusOfRunFlag2000) {
    runState().runFlags = 0x2000;
    CreateBossEntryRoomDefault(u"conga");
    ASSERT_EQ(All<Sarcophagus>().size(), 1u);
    const Sarcophagus& sarcophagus = *All<Sarcophagus>()[0];
    EXPECT_EQ(std::make_pair(sarcophagus.x, sarcophagus.y), std::make_pair(-2, 2));
    EXPECT_EQ(sarcophagus.coinsToDrop, 0);
    EXPECT_TRUE(sarcophagus.awake && sarcophagus.actsDuringHold);

    // The second half needs a room without the first sarcophagus. With a preset start enemy the
    // same flag adds none.
    TearDown();
    SetUp();
    runState().runFlags = 0x2000;
    Preset({401});
    CreateBossEntryRoomDefault(u"conga");
    EXPECT_TRUE(All<Sarcophagus>().empty());
}

// Hard mode adds two minibosses to every arena, after everything else: on a free floor cell of
// the block at their point, drawn, or else on the nearest free floor cell around it.
TEST_F(BossFloorsTest, HardModeMinibossesStandOnTheNearestFreeFloorCell) {
    // An arena's builder with the cells where its two minibosses must end up for the seed used in
    // build.
    struct Arena {
        const char* name;
        void (*create)();
        std::pair<int32_t, int32_t> first, second;  // where the minibosses stand
    };
    const Arena arenas[] = {
        {"conga", CreateBossBattle1, {-2, 0}, {2, 0}},
        {"death metal", CreateBossBattle2, {-2, 0}, {2, 0}},
        {"chess", CreateBossBattle3, {-2, 1}, {2, 0}},  // its block holds two floor cells: drawn
        {"octoboss", CreateBossBattle4, {-2, 0}, {2, 0}},
        {"fortissimole", CreateBossBattle9, {-2, 0}, {2, 0}},
    };
    // Builds the arena from nothing with the same seed each time, so the plain and hard versions
    // differ only through hardMode.
    const auto build = [&](const Arena& arena, bool hard) {
        TearDown();
        SetUp();
        UseGameData(u"<modes><hard harderBosses=\"true\"/></modes>");
        runState().hardMode = hard;
        RandomStateGuard seed(6, -1);
        arena.create();
        return Enemies();
    };
    for (const Arena& arena : arenas) {
        SCOPED_TRACE(arena.name);
        const size_t plain = build(arena, false).size();
        const std::vector<Ref<Enemy>> enemies = build(arena, true);
        // The extra two come last, so they sit at index plain and plain + 1 whatever else the
        // arena holds.
        ASSERT_EQ(enemies.size(), plain + 2);
        const std::pair<int32_t, int32_t> expected[] = {arena.first, arena.second};
        for (size_t i = 0; i < 2; ++i) {
            const Enemy& miniboss = *enemies[plain + i];
            EXPECT_EQ(std::make_pair(miniboss.x, miniboss.y), expected[i]);
            EXPECT_TRUE(Level::IsFloorAt(miniboss.x, miniboss.y));
            EXPECT_EQ(Enemy::GetEnemyAt(miniboss.x, miniboss.y).get(), &miniboss) << "alone on its cell";
        }
    }
}

TEST_F(BossFloorsTest, FinalFloorLayout) {
    RandomStateGuard seed(10, -1);
    DrawRecorder draws;
    CreateFinalBossBattle();
    // Its own draws: after the arena's carving (a fraction and three draws) only the side of the
    // second switch pair and the weapon consume numbers; torches, tiles and items replay.
    Ranges own;
    bool afterArena = false;
    // Each fraction draw empties the list, so what remains are the consuming draws after the last
    // one; draws of other kinds are left out.
    for (const test::Draw& draw : draws.draws()) {
        if (draw.kind == DrawObserver::Kind::Fraction) {
            own.clear();
            afterArena = true;
        } else if (afterArena && draw.kind == DrawObserver::Kind::Consuming) {
            own.emplace_back(draw.lo, draw.hi);
        }
    }
    // The first three ranges belong to the carving. {0, 1} picks the side of the second switch
    // pair and {0, 2} the weapon.
    EXPECT_EQ(own, (Ranges{{0, 100}, {2, 7}, {0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(Level::GetTileAt(-5, -6)->torchOuterRadius, 4);
    const std::vector<Ref<Switch>> switches = levelLists().switches.ToArray();
    ASSERT_EQ(switches.size(), 4u);
    // Switches are created in pairs, 0 with 1 and 2 with 3, and each points back at its partner.
    for (size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(switches[i]->partner.get(), switches[i + 1]);
        EXPECT_EQ(switches[i + 1]->partner.get(), switches[i]);
    }
    // Counts only the mummies and skeletons that come out of the wall; others of those kinds may
    // be present without being counted.
    int32_t raised = 0;
    for (const Ref<Enemy>& enemy : Enemies())
        if (dynamic_cast<Mummy*>(enemy.get()) || dynamic_cast<Skeleton*>(enemy.get()))
            raised += enemy->emergingFromWall ? 1 : 0;
    EXPECT_EQ(raised, 7);
    EXPECT_TRUE(levelState().bossFightHold);
}

// One case for IsRunFinalFloor. The companion field matters only in rows with two players.
struct FinalRow {
    int32_t floor;
    int32_t flags;
    int32_t players;
    bool companion;
    bool final;
};

TEST_F(BossFloorsTest, RunFinalFloorTable) {
    // Floor 5 is final without flags, floor 4 needs 0x1, 0x2, 0x4 or 0x400, and floor 3 needs
    // 0x40. With two players, floor 3 counts only if the second is a companion.
    const std::vector<FinalRow> rows = {
        {5, 0, 1, false, true},    {4, 0, 1, false, false},    {4, 0x1, 1, false, true},
        {4, 0x2, 1, false, true},  {4, 0x4, 1, false, true},   {4, 0x400, 1, false, true},
        {3, 0x40, 1, false, true}, {3, 0x40, 2, true, true},   {3, 0x40, 2, false, false},
        {3, 0, 1, false, false},   {2, 0x40, 1, false, false},
    };
    for (const FinalRow& row : rows) {
        // Floor and flags in one number: floor 4 with 0x400 shows as 40000 + 1024 = 41024.
        SCOPED_TRACE(row.floor * 10000 + row.flags);
        runState().currentLevel = row.floor;
        runState().runFlags = row.flags;
        gameStatics().numPlayers = row.players;
        // Clears the second player of an earlier row, so a one-player row can't see it.
        gameStatics().players[1] = nullptr;
        if (row.players == 2) {
            Ref<Player> second = New<Player>();
            second->companion = row.companion;
            gameStatics().players[1] = second;
        }
        EXPECT_EQ(IsRunFinalFloor(), row.final);
    }
    gameStatics().players[1] = nullptr;
}

// Weak references show whether teardown really frees the enemies. The conga floor is a demanding
// case because king and snakes refer to one another: a cycle of owning references would keep them
// alive.
TEST_F(BossFloorsTest, TornDownBossFloorLeavesNoLiveObject) {
    std::vector<WeakRef<Enemy>> watched;
    {
        RandomStateGuard seed(12, -1);
        CreateBossBattle1();
        for (const Ref<Enemy>& enemy : Enemies()) watched.push_back(enemy);
    }
    TearDown();
    for (const auto& enemy : watched) EXPECT_TRUE(enemy.expired());
    // The framework calls TearDown once more after the test body, so the fixture is set up again
    // for it.
    SetUp();
}

}  // namespace
}  // namespace ossar
