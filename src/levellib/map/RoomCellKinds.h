// A room's answers to IsWall, IsOutside and IsInterior over a box of cells, each asked of the
// room at most once: a walk that looks at every cell of the box from each of four sides asks a
// free-form room (a set look-up per neighbour) once per cell instead of once per look. Cells
// outside the box are asked of the room each time. The room must not change while it is used.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/map/CellBox.h"

namespace ossar {

class RoomBase;

class RoomCellKinds {
public:
    // The box from (left, top) to (right, bottom), both included.
    RoomCellKinds(const RoomBase& room, int32_t left, int32_t top, int32_t right, int32_t bottom);

    bool IsWall(int32_t x, int32_t y);
    bool IsOutside(int32_t x, int32_t y);
    bool IsInterior(int32_t x, int32_t y);

private:
    using Question = bool (RoomBase::*)(int32_t, int32_t) const;
    // The answer kept in the cell's flags under (known, yes), asked of the room the first time.
    bool answer(int32_t x, int32_t y, uint8_t known, uint8_t yes, Question question);

    const RoomBase& room_;
    CellBox box_;
    std::vector<uint8_t> flags_;
};

}  // namespace ossar
