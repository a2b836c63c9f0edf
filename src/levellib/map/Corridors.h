// Carving corridors from the level's corridor cursor: floor with dirt side walls, or a single
// dirt wall for the sealed room kinds.
#pragma once

#include <cstdint>

namespace ossar {

// One cross-section at (x, y); the cursor does not move.
void CarveCorridorCell(int32_t x, int32_t y, bool alongX, bool pending, bool noSideWalls, int32_t kind,
                       bool wide);
// Two cross-sections (one for kinds 5 and 7) from the cursor, which moves by (dx, dy) after each.
// False when the next cell holds a tile; the carved tiles and the moved cursor stay.
bool CarveCorridorSegment(int32_t dx, int32_t dy, bool alongX, bool pending, bool first, int32_t kind,
                          bool wide);
// The same with pending tiles and corridor floor.
bool CarvePendingCorridorSegment(int32_t dx, int32_t dy, bool alongX, bool first, bool wide);

}  // namespace ossar
