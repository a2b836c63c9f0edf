// Floor-wide state of the tile and trap simulation: the hit chain, the run modes that tile hits
// and updates read, the line-of-sight memo and the light grids.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "levellib/map/Level.h"
#include "levellib/runtime/Point.h"

namespace ossar {

struct TileStatics {
    // Cleared while a zone 4 chain of hits runs; while clear, indestructible walls may be dug.
    bool hitChainFlag = false;
    // The gold run mode: diamond walls drop coins instead.
    bool goldRunMode = false;
    // Dug walls leave hot coals (10) instead of floor (0).
    bool hotCoalRunMode = false;
    // Tiles remember the beat on which a player stood on them.
    bool stoodOnRunMode = false;
    // Locked miniboss stairs open while minibosses live.
    bool minibossOverride = false;
    // The two full-view modes: every tile is shown at full brightness.
    bool fullView = false;
    // The cell of the special rooms' cracked wall (or a loaded travel rune).
    std::optional<Point> returnPoint;

    // Line of sight: the tile change count of the last refresh and the walls of the last test.
    int32_t lineOfSightMemo = 0;
    std::vector<Point> wallCells;

    // The light grids and the bounds they were sized for.
    std::vector<float> lightGrid;
    std::vector<float> lightGridSecond;
    MapBounds lightBounds{0, 0, -1, -1, 0, 0, -1, -1};
    int32_t lightGridFrame = -1;
};

TileStatics& tileStatics();
void ResetTileStatics();

}  // namespace ossar
