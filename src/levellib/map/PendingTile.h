// A pending tile of the default tileset, the kind room attempts dig by the thousand: made inline
// once its type's draw plan is known for the attempt, else through Tile::NewPending.
#pragma once

#include <cstdint>

#include "levellib/map/Level.h"

namespace ossar {

// The count steps of a new tile: `changes` tile changes, and tar marks the level.
inline void CountNewTile(LevelState& state, int32_t type, uint32_t changes) {
    state.tileChangeCount = static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) + changes);
    if (type == kTileTar) state.levelHasTar = true;
}

// Tile::NewPending(x, y, type, -1) when the type's plan is known and no observer watches the
// draws; otherwise false, with nothing done.
inline bool NewPendingByKnownPlan(int32_t x, int32_t y, int32_t type) {
    if (randomState().observer) return false;
    LevelState& state = levelState();
    const ImageDrawPlan* plan = state.pendingTiles.KnownPlan(type);
    if (!plan) return false;
    CountNewTile(state, type, 1);
    StepByImageDrawPlan(*plan);
    state.pendingTiles.Add(x, y, type);
    return true;
}

// The level's tile change count less the changes counted for pending tiles: it moves only when
// the tile map does.
inline int32_t MapChangeCount(const LevelState& state) {
    return static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) - state.pendingTiles.Changes());
}

// Tile::NewPending(x, y, type, -1).
inline void NewPendingTile(int32_t x, int32_t y, int32_t type) {
    if (!NewPendingByKnownPlan(x, y, type)) Tile::NewPending(x, y, type, -1);
}

}  // namespace ossar
