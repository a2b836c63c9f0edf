#include "levellib/population/BossEntryRoom.h"

#include <array>

#include "levellib/enemies/Dragon.h"
#include "levellib/enemies/EnemyFactories.h"
#include "levellib/enemies/Sarcophagus.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/population/BossFloorTiles.h"
#include "levellib/population/MinibossPlacement.h"
#include "levellib/runtime/GameAssert.h"
#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int32_t kCorridorFloor = 14;
constexpr int32_t kBossWall = 109;
constexpr int32_t kStairs = 2;

// The default ids d0..d3 of the four start slots.
std::array<int32_t, 4> defaultStartIds(int32_t zone, int32_t floor, int32_t runFlags) {
    const auto third = [&](int32_t two, int32_t three, int32_t later) {
        return floor == 2 ? two : floor == 3 ? three : later;
    };
    switch (zone) {
        case 1:
            return {0, floor == 2 ? 6 : 7, third(3, 4, 5), 11};
        case 2:
            return {0, floor == 2 ? 6 : 7, third(100, 4, 5), 112};
        case 3:
            return {0, floor <= 3 ? 206 : 205, third(202, 203, 204), floor <= 3 ? 205 : 206};
        case 4: {
            const int32_t last = (runFlags & 0x8) != 0 ? 308 : floor > 3 ? 305 : 304;
            return {0, floor == 2 ? 319 : 320, third(309, 310, 311), last};
        }
        default:
            return {0, 710, third(704, 705, 706), floor > 3 ? 724 : 723};
    }
}

void prepareStartEnemy(Enemy& enemy) {
    enemy.sealedStartEnemy = true;
    enemy.awake = true;
    enemy.actsDuringHold = true;
    if (auto* dragon = dynamic_cast<Dragon*>(&enemy)) {
        dragon->wakeDistance = dragon->level == 2 ? 10 : 0;
        dragon->dormant = true;
    }
}
}  // namespace

void CreateBossEntryRoom(const String& bossName, int32_t mouthTileset) {
    CreateRoomPlain(-3, -3, 6, 6, 6);
    if (!bossName.empty()) Level::EnsureBossTraining(bossName);
    const RunState& run = runState();
    if (run.bossPracticeMode) {
        Level::AddExit(2, 0, -2, 1);
        Level::SetTileAt(2, 0, kStairs, -1);
    }
    if ((run.runFlags & 0x2000) != 0 && !Level::WantsStartEnemies()) {
        Ref<Sarcophagus> sarcophagus = ossar::New<Sarcophagus>()->New(-2, 2, 1);
        sarcophagus->coinsToDrop = 0;
        sarcophagus->awake = true;
        sarcophagus->actsDuringHold = true;
    }
    const Point pillars[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const Point& cell : pillars) Level::SetTileAt(cell.x, cell.y, kBossWall, -1);
    AddTorches(pillars);
    for (int32_t x = -1; x <= 1; ++x) Level::SetTileAt(x, -3, kCorridorFloor, mouthTileset);
    for (int32_t y : {-4, -5})
        for (int32_t x = -1; x <= 1; ++x) Level::SetTileAt(x, y, kCorridorFloor, -1);
    for (const Point& cell : {Point{-2, -4}, Point{2, -4}, Point{-2, -5}, Point{2, -5}})
        Level::SetTileAt(cell.x, cell.y, kBossWall, -1);
}

void CreateBossEntryRoomDefault(const String& bossName) { CreateBossEntryRoom(bossName, -1); }

void PlaceStartEnemies() {
    static const std::array<Point, 4> kCorners{Point{-2, -2}, Point{2, -2}, Point{2, 2}, Point{-2, 2}};
    static constexpr std::array<int32_t, 4> kPresetIndex{0, 2, 1, 3};
    const int32_t a = RandomIntInRange(0, 3);
    const RunState& run = runState();
    const std::array<int32_t, 4> defaults = defaultStartIds(run.currentZone, run.currentLevel, run.runFlags);
    const StackEx<int32_t>& preset = run.presetStartEnemies;
    GameAssert(preset.Length() > 0);
    for (size_t i = 0; i < kCorners.size(); ++i) {
        const Point& cell = kCorners[(static_cast<size_t>(a) + i) % kCorners.size()];
        const int32_t k = kPresetIndex[i];
        const int32_t id = k < preset.Length() ? preset.Get(k) : defaults[i];
        prepareStartEnemy(*MakeEnemyByType(cell.x, cell.y, id));
    }
}

void PlaceBossFloorMinibosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const bool p = runState().minibossVariantA;
    int32_t first = 0;
    int32_t second = 0;
    switch (runState().currentZone) {
        case 1:
            first = p ? 407 : 408;
            second = p ? 402 : 403;
            break;
        case 2:
            first = p ? 409 : 410;
            second = p ? 405 : 406;
            break;
        case 3:
            first = p ? 407 : 408;
            second = p ? 409 : 410;
            break;
        case 4:
            first = 411;
            second = 412;
            break;
        default:
            first = p ? 413 : 414;
            second = p ? 402 : 415;
            break;
    }
    SpawnMinibossNear(x1, y1, first);
    SpawnMinibossNear(x2, y2, second);
}

}  // namespace ossar
