/*
 * Answers view questions in tiles from the pixel camera centre in the level state and the view
 * size in the game data. Both are read afresh on each call and nothing is cached.
 */
#include "levellib/tiles/CameraView.h"

#include <cmath>

#include "levellib/game/GameData.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
constexpr float kTilePixels = 24.0f;

}  // namespace

bool IsTileWithinView(int32_t x, int32_t y) {
    const LevelState& state = levelState();
    return IsTileWithinView(x, y, static_cast<float>(state.cameraX), static_cast<float>(state.cameraY));
}

Point CameraCell() {
    const LevelState& state = levelState();
    // Floor keeps cells right left of and above the origin: -1 pixel is cell -1, where a plain
    // cast would give 0.
    return {static_cast<int32_t>(std::floor(static_cast<float>(state.cameraX) / kTilePixels)),
            static_cast<int32_t>(std::floor(static_cast<float>(state.cameraY) / kTilePixels))};
}

Point ViewReach() {
    const GameDataStatics& view = gameDataStatics();
    return {view.viewWidth / 48 + 1, view.viewHeight / 48 + 1};
}

}  // namespace ossar
