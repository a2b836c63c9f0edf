/*
 * Builds the final boss map and tells whether the current floor is the last of the run.
 * CreateFinalBossBattle carves the start room and its corridor first, then the arena with its
 * stage tiles, then places enemies, and last the switches and items, because later steps put
 * single tiles and objects onto ground laid by earlier ones. The boss is reached again through
 * enemyReferences() to receive its lute, so the enemies have to be made before the items.
 * IsRunFinalFloor stands apart from this and only reads the run state and the player list.
 */
#include "levellib/population/FinalBossFloor.h"

#include <array>

#include "levellib/enemies/Bonewaltzer.h"
#include "levellib/enemies/EnemyReferences.h"
#include "levellib/enemies/Gargoyle.h"
#include "levellib/enemies/KindSetup.h"
#include "levellib/enemies/Mummy.h"
#include "levellib/enemies/Skeleton.h"
#include "levellib/game/GameStatics.h"
#include "levellib/game/RunState.h"
#include "levellib/items/Item.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/player/Player.h"
#include "levellib/population/BossArenas.h"
#include "levellib/population/BossFloorTiles.h"
#include "levellib/tiles/DecorativeFireTrap.h"
#include "levellib/tiles/Switch.h"

namespace ossar {

namespace {
constexpr int32_t kCorridorFloor = 14;
constexpr int32_t kBossWall = 109;
constexpr int32_t kStairs = 2;
constexpr int32_t kStageLeft = -2;

// The stage rows from y = -17 down to -13, columns -2..4.
constexpr std::array<std::array<int32_t, 7>, 5> kStage{{
    {115, 116, 117, 116, 117, 116, 115},
    {114, 114, 114, 114, 114, 114, 114},
    {114, 114, 113, 113, 113, 114, 114},
    {114, 113, 113, 112, 113, 113, 114},
    {114, 113, 112, 112, 112, 113, 114},
}};

void buildStartRoom() {
    CreateRoomPlain(-2, -3, 6, 7, 6);
    if (runState().bossPracticeMode) {
        Level::AddExit(2, 0, -2, 1);
        Level::SetTileAt(2, 0, kStairs, -1);
        if (gameStatics().numPlayers == 1) Player::CreateCompanionPlayer();
    }
    const Point torches[] = {{-2, 0}, {4, 0}, {1, 4}};
    AddTorches(torches);
    // Columns 0 to 2 are opened through row -3, the top edge of the start room, and on through
    // rows -4 and -5 to the arena, whose lowest row is -17 + 11 = -6. This has to follow the
    // carving of the room, whose edge it cuts.
    for (int32_t y : {-3, -4, -5})
        for (int32_t x = 0; x <= 2; ++x) Level::SetTileAt(x, y, kCorridorFloor, -1);
    // Only rows -4 and -5 need side walls, since row -3 lies on the room's own outline.
    for (const Point& wall : {Point{-1, -4}, Point{3, -4}, Point{-1, -5}, Point{3, -5}})
        Level::SetTileAt(wall.x, wall.y, kBossWall, -1);
}

void buildArena() {
    CreateRoomPlain(-7, -17, 16, 11, 6);
    for (int32_t x = 0; x <= 2; ++x) SetHitTrigger(x, -6, 2);
    const Point torches[] = {{-5, -6}, {-1, -6}, {3, -6},   {7, -6},   {-5, -17}, {-1, -17},
                             {3, -17}, {7, -17}, {-7, -14}, {-7, -10}, {9, -14},  {9, -10}};
    AddLargeTorches(torches);
    // Row 0 of the table is y = -17 and column 0 is x = -2, so the 112 at row 3, column 3 lands on
    // (1, -14).
    for (size_t row = 0; row < kStage.size(); ++row)
        for (size_t column = 0; column < kStage[row].size(); ++column)
            Level::SetTileAt(kStageLeft + static_cast<int32_t>(column), -17 + static_cast<int32_t>(row),
                             kStage[row][column], -1);
    for (int32_t x = -3; x <= 5; ++x) Level::SetTileAt(x, -18, kBossWall, -1);
    ossar::New<DecorativeFireTrap>()->New(-1, -16);
    ossar::New<DecorativeFireTrap>()->New(3, -16);
    Level::MarkBossStageTiles();
    // These ranges are the arena's outline moved in by one cell: x -7..9 becomes -6..8 and y
    // -17..-6 becomes -16..-7.
    SetStepTriggers(-6, 8, -16, -7);
}

template <class Kind>
void raised(int32_t x, int32_t y, int32_t level) {
    RaiseOntoStage(*ossar::New<Kind>()->New(x, y, level));
}

void placeStageEnemies() {
    Lit(ossar::New<Bonewaltzer>()->New(0, -15, 1));
    ossar::New<Gargoyle>()->New(-2, -13, 5);
    ossar::New<Gargoyle>()->New(4, -13, 5);
    for (int32_t x = 0; x <= 2; ++x) raised<Mummy>(x, -13, 1);
    raised<Skeleton>(-2, -16, 3);
    raised<Skeleton>(4, -16, 3);
    raised<Skeleton>(-2, -15, 1);
    raised<Skeleton>(4, -15, 1);
}

// A pair of switches that name each other as partners.
void switchPair(int32_t number, const Point& first, const Point& second) {
    // The first switch is made without a partner because the second does not exist yet; the link
    // back is set once both are there.
    Ref<Switch> a = ossar::New<Switch>()->New(first.x, first.y, number, nullptr);
    Ref<Switch> b = ossar::New<Switch>()->New(second.x, second.y, number, a);
    a->partner = b;
}

void placeSwitchesAndPrizes() {
    switchPair(33, {2, -5}, {0, -5});
    // The two layouts of pair 34 mirror each other about x = 1, while pair 33 has fixed cells in
    // the corridor.
    if (RandomIntInRange(0, 1) == 1) {
        switchPair(34, {3, -11}, {-1, -12});
    } else {
        switchPair(34, {-1, -11}, {3, -12});
    }
    Ref<Item> lute = ossar::New<Item>()->New(2, -15, u"weapon_golden_lute", false, -1, false);
    // The lute is placed in either case; the link to it is made only when the registered boss
    // exists and is a Bonewaltzer.
    if (Ref<Enemy> boss = enemyReferences().finalBoss.get())
        if (auto* waltzer = dynamic_cast<Bonewaltzer*>(boss.get())) waltzer->refA = lute;
    static constexpr const char16_t* kWeapons[] = {u"weapon_broadsword", u"weapon_flail",
                                                   u"weapon_longsword"};
    ossar::New<Item>()->New(3, -7, kWeapons[RandomIntInRange(0, 2)], false, -1, false);
}
}  // namespace

void CreateFinalBossBattle() {
    BeginBossMap();
    buildStartRoom();
    buildArena();
    placeStageEnemies();
    Level::SetTileAt(1, -9, kBossWall, -1);
    Level::SetTileAt(1, 2, kBossWall, -1);
    placeSwitchesAndPrizes();
    HoldForBossFight();
}

bool IsRunFinalFloor() {
    const RunState& run = runState();
    switch (run.currentLevel) {
        case 5:
            return true;
        case 4:
            return (run.runFlags & (0x1 | 0x2 | 0x4 | 0x400)) != 0;
        case 3: {
            if ((run.runFlags & 0x40) == 0) return false;
            const GameStatics& statics = gameStatics();
            // Player counts other than 1 and 2 are settled before slot 1 is read, and a slot that
            // holds no Player casts to null and gives false.
            if (statics.numPlayers == 1) return true;
            if (statics.numPlayers != 2) return false;
            const auto* second = dynamic_cast<const Player*>(statics.players[1].get());
            return second && second->companion;
        }
        default:
            return false;
    }
}

}  // namespace ossar
