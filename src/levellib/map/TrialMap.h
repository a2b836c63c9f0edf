// The cell types that a run of room carvings would leave, kept without tiles, so that a builder
// can try a layout and make its tiles only when the layout holds.
#pragma once

#include <array>
#include <cstdint>

namespace ossar {

// Each write steps the random source and counts the tile changes as Level::PlaceTileAt would on a
// tile map holding the same cells. No draw observer may watch while it is written: its image
// draws are stepped, not drawn.
class TrialMap {
public:
    // The window of cells it holds: kLow to kLow + kSize - 1 in each axis.
    static constexpr int32_t kLow = -32;
    static constexpr int32_t kSize = 64;

    TrialMap();

    // Level::PlaceTileAt(x, y, type)'s draws and changes. A write it cannot follow (outside the
    // window, or a tile whose images depend on the one it replaces) leaves it unanswered.
    void Place(int32_t x, int32_t y, int32_t type);
    // The cell's type; kTileNone when it has no tile or lies outside the window.
    int32_t TypeAt(int32_t x, int32_t y) const;
    // False once a write could not be followed: the draws and changes made since are not the map's.
    bool Answered() const { return answered_; }
    // The changes of the tiles' ends when the map is torn down: one each.
    void EndTiles() const;

private:
    struct Cell {
        int8_t type;
        int8_t tileset;
    };
    // The tileset a new tile of the type takes on an empty cell; for most types the run's,
    // remembered for the last type asked.
    struct Known {
        int32_t type = kNoKnownType;
        int32_t tileset = 0;
    };
    static constexpr int32_t kNoKnownType = -2;  // below every tile type
    Cell* cellAt(int32_t x, int32_t y);
    int32_t newTileset(int32_t type, int32_t x, int32_t y);

    Known known_;

    std::array<Cell, kSize * kSize> cells_;
    int32_t tiles_ = 0;
    bool answered_ = true;
};

}  // namespace ossar
