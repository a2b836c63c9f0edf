#include "levellib/population/BossFloorTiles.h"

#include "levellib/map/Level.h"

namespace ossar {

void AddTorches(std::span<const Point> cells) {
    for (const Point& cell : cells)
        if (Tile* tile = Level::GetTileAt(cell.x, cell.y)) tile->AddTorch();
}

void AddLargeTorches(std::span<const Point> cells) {
    for (const Point& cell : cells)
        if (Tile* tile = Level::GetTileAt(cell.x, cell.y)) tile->AddLargeTorch();
}

void SetStepTriggers(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y)
            if (Tile* tile = Level::GetTileAt(x, y)) tile->SetStepTrigger(1);
}

void SetHitTrigger(int32_t x, int32_t y, int32_t value) {
    if (Tile* tile = Level::GetTileAt(x, y)) tile->SetHitTrigger(value);
}

void OpenPlacementBox() {
    LevelState& state = levelState();
    state.roomArea = Rect(-1000, -1000, 2000, 2000);
    state.roomAreaMisses = 0;
}

}  // namespace ossar
