// The cells of the lit tiles, for the loops that space torches apart: they ask "is a light
// nearer than d?" thousands of times while only their own torches change the lights, so the
// lights list is read once and each question looks only at the lit cells around the tile.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/map/CellBits.h"
#include "levellib/map/CellBox.h"

namespace ossar {

class RenderableObject;
class Tile;

// A light that counts for the spacing: a tile with a light radius, still the map's tile at its cell.
bool IsLitTile(const RenderableObject& object);

// The squared cell distances whose root, rounded to float, lies below distance are exactly those
// below the returned bound; 0 when distance is not in (0, 2896] (or no number), where the root
// must be compared itself.
int64_t NearerSquaredBound(float distance);

class LitCells {
public:
    // The lit tiles of the lights list now.
    LitCells();

    // IsLightSourceNearerThan(tile, distance) for the lights read and added since.
    bool NearerThan(const Tile& tile, float distance) const;
    // Tells that distance is about to be asked many times in a row: its near cells are laid out
    // at its first question rather than after many.
    void AskManyTimes(float distance);
    // Records a tile that has just been given a torch (nothing if it does not count as lit).
    void Add(const Tile& tile);

private:
    struct Cell {
        int32_t x;
        int32_t y;
    };
    static bool inRange(int32_t x, int32_t y);
    // A lit cell within the spacing, from the lit cells around (x, y).
    bool anyWithin(int32_t x, int32_t y) const;
    // The bound and reach of the last spacing asked: the loops ask one or two.
    void takeSpacing(float distance) const;
    // The near cells of the spacing: every cell within its reach of a lit cell, over the box of
    // the map's cells widened by the reach (no cell outside it is near). Laid out once a spacing
    // has been asked many times in a row; false when there is no such box to lay out.
    bool layOutNearCells() const;
    void markNear(int32_t x, int32_t y) const;
    // The largest dx with dx * dx + dy * dy below the bound (-1 when none) for the spacing's reach.
    int32_t halfRunAt(int32_t dy) const;

    // The lit cells, listed and as bits (whose box questions may widen); cells far out (where a
    // square could wrap) are only counted, and send every question to the lights list.
    std::vector<Cell> cells_;
    mutable CellBits bits_;
    int32_t farCells_ = 0;
    mutable float distance_ = 0.0f;
    mutable int64_t bound_ = 0;
    mutable int32_t reach_ = 0;
    mutable std::vector<int32_t> halfRun_;  // halfRunAt(dy) for dy from 0 to the reach
    // For a reach within a span of cells: the run at dy as bits of the span from x - reach, for
    // dy from -reach to reach.
    mutable std::vector<uint64_t> runBits_;

    // The box of the lit cells within range (left > right when none).
    int32_t litLeft_ = INT32_MAX, litTop_ = INT32_MAX, litRight_ = INT32_MIN, litBottom_ = INT32_MIN;
    mutable int32_t sameSpacingAsked_ = 0;
    mutable bool nearLaidOut_ = false;
    mutable CellBox nearBox_;
    mutable std::vector<uint8_t> near_;
};

}  // namespace ossar
