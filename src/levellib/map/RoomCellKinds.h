// A room's answers to IsWall, IsOutside and IsInterior over a box of cells, each asked of the
// room at most once: a walk that looks at every cell of the box from each of four sides asks a
// free-form room (a set look-up per neighbour) once per cell instead of once per look. Cells
// outside the box are asked of the room each time. The room must not change while it is used.
#pragma once

#include <cstdint>
#include <vector>

#include "levellib/map/CellBox.h"
#include "levellib/map/RoomBase.h"

namespace ossar {

class RoomCellKinds {
public:
    // The box from (left, top) to (right, bottom), both included.
    RoomCellKinds(const RoomBase& room, int32_t left, int32_t top, int32_t right, int32_t bottom);

    // Inline: the walk asks tens of thousands of times, nearly always of a known cell.
    bool IsWall(int32_t x, int32_t y) { return IsWallAt(IndexOf(x, y), x, y); }
    bool IsOutside(int32_t x, int32_t y) { return IsOutsideAt(IndexOf(x, y), x, y); }
    bool IsInterior(int32_t x, int32_t y) { return IsInteriorAt(IndexOf(x, y), x, y); }

    // The same answers for a walk that steps through the box by index: the cell's index in the
    // box (IndexOf, with Width cells a row), or -1 for a cell outside it.
    int64_t IndexOf(int32_t x, int32_t y) const { return box_.IndexOf(x, y); }
    int64_t Width() const { return box_.Width(); }
    bool IsWallAt(int64_t index, int32_t x, int32_t y) {
        return answer<&RoomBase::IsWall>(index, x, y, kWallKnown, kWall);
    }
    bool IsOutsideAt(int64_t index, int32_t x, int32_t y) {
        return answer<&RoomBase::IsOutside>(index, x, y, kOutsideKnown, kOutside);
    }
    bool IsInteriorAt(int64_t index, int32_t x, int32_t y) {
        return answer<&RoomBase::IsInterior>(index, x, y, kInteriorKnown, kInterior);
    }

private:
    enum AnswerFlag : uint8_t {
        kWallKnown = 1,
        kWall = 2,
        kOutsideKnown = 4,
        kOutside = 8,
        kInteriorKnown = 16,
        kInterior = 32,
    };

    // The answer kept in the cell's flags under (known, yes), asked of the room the first time.
    template <bool (RoomBase::*Question)(int32_t, int32_t) const>
    bool answer(int64_t index, int32_t x, int32_t y, uint8_t known, uint8_t yes) {
        if (index < 0) return (room_.*Question)(x, y);
        uint8_t& flags = flags_[static_cast<size_t>(index)];
        if ((flags & known) == 0) flags |= static_cast<uint8_t>(known | ((room_.*Question)(x, y) ? yes : 0));
        return (flags & yes) != 0;
    }

    const RoomBase& room_;
    CellBox box_;
    std::vector<uint8_t> flags_;
};

}  // namespace ossar
