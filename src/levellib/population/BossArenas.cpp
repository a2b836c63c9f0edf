#include "levellib/population/BossArenas.h"

#include "levellib/enemies/LevelPasses.h"
#include "levellib/game/GameData.h"
#include "levellib/game/RunState.h"
#include "levellib/map/Level.h"
#include "levellib/map/RoomCarving.h"
#include "levellib/population/BossEntryRoom.h"
#include "levellib/population/BossFloorTiles.h"

namespace ossar {

namespace {
constexpr int32_t kDoor = 103;
constexpr int32_t kDoorRow = -6;
}  // namespace

void BeginBossMap() {
    InitNewMap();
    OpenPlacementBox();
}

void CarveArena(const ArenaLayout& layout, int32_t doorTileset) {
    CreateRoomPlain(layout.x, layout.y, layout.w, layout.h, layout.kind);
    for (int32_t x = -1; x <= 1; ++x) Level::SetTileAt(x, kDoorRow, kDoor, doorTileset);
}

void FinishArena(const ArenaLayout& layout, std::span<const Point> torches) {
    AddTorches(torches);
    for (int32_t x = -1; x <= 1; ++x) SetHitTrigger(x, kDoorRow, 2);
    Level::MarkBossStageTiles();
    SetStepTriggers(layout.stepX0, layout.stepX1, layout.stepY0, layout.stepY1);
}

void BuildArena(const ArenaLayout& layout, std::span<const Point> torches) {
    BeginBossMap();
    CreateBossEntryRoomDefault(layout.entryName);
    CarveArena(layout, -1);
    FinishArena(layout, torches);
}

Ref<Enemy> Lit(Ref<Enemy> enemy, float outerAndFalloff) {
    enemy->MakeLightSource(0.01f, outerAndFalloff, outerAndFalloff);
    return enemy;
}

Point RandomSide() {
    const Ref<Point> side = RandomOrthogonalDirection();
    return *side;
}

void PlaceHarderBossMinibosses(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (GetHarderBosses(runState())) PlaceBossFloorMinibosses(x1, y1, x2, y2);
}

void HoldForBossFight() { levelState().bossFightHold = true; }

}  // namespace ossar
