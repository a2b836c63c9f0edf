// A pending tile of the default tileset, the kind room attempts dig by the thousand: made inline
// once its type's draw plan is known, else through Tile::NewPending.
#pragma once

#include <cstdint>

#include "levellib/map/Level.h"

namespace ossar {

// The count steps of a new tile: `changes` tile changes, and tar marks the level.
inline void CountNewTile(LevelState& state, int32_t type, uint32_t changes) {
    state.tileChangeCount = static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) + changes);
    if (type == kTileTar) state.levelHasTar = true;
}

// Tile::NewPending(x, y, type, -1) by the type's plan: the count steps, the draws' steps and the
// record.
inline void NewPendingByPlan(LevelState& state, int32_t x, int32_t y, int32_t type,
                             const ImageDrawPlan& plan) {
    CountNewTile(state, type, 1);
    StepByImageDrawPlan(plan);
    state.pendingTiles.Add(x, y, type);
}

// Tile::NewPending(x, y, type, -1) when the type's plan is known and no observer watches the
// draws; otherwise false, with nothing done.
inline bool NewPendingByKnownPlan(int32_t x, int32_t y, int32_t type) {
    if (randomState().observer) return false;
    LevelState& state = levelState();
    const ImageDrawPlan* plan = state.pendingTiles.KnownPlan(type);
    if (!plan) return false;
    NewPendingByPlan(state, x, y, type, *plan);
    return true;
}

// The level's tile change count less the changes counted for pending tiles: it moves only when
// the tile map does.
inline int32_t MapChangeCount(const LevelState& state) {
    return static_cast<int32_t>(static_cast<uint32_t>(state.tileChangeCount) - state.pendingTiles.Changes());
}

// Tile::NewPending(x, y, type, -1) for many tiles in a row, as corridor digging and room writing
// make them: the observer check and the plans of the last two types are looked up once, not per
// tile. Neither may the pending tiles be cleared nor a draw observer installed while a run is used.
class PendingTileRun {
public:
    PendingTileRun() : state_(levelState()) {}

    void Make(int32_t x, int32_t y, int32_t type) {
        if (const ImageDrawPlan* plan = planOf(type)) {
            NewPendingByPlan(state_, x, y, type, *plan);
        } else {
            Tile::NewPending(x, y, type, -1);
        }
    }

private:
    struct Known {
        int32_t type = kTileNone - 1;  // no type
        const ImageDrawPlan* plan = nullptr;
    };

    const ImageDrawPlan* planOf(int32_t type) {
        if (known_[0].type == type) return known_[0].plan;
        if (known_[1].type == type) return known_[1].plan;
        if (randomState().observer) return nullptr;
        const ImageDrawPlan* plan = state_.pendingTiles.KnownPlan(type);
        // An unknown plan is learnt by the tile made without it: asked again next time.
        if (plan) {
            known_[1] = known_[0];
            known_[0] = {type, plan};
        }
        return plan;
    }

    LevelState& state_;
    Known known_[2];
};

}  // namespace ossar
