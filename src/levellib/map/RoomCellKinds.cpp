/*
 * Starts the answer store with all flags clear, meaning nothing has been asked yet.
 */
#include "levellib/map/RoomCellKinds.h"

namespace ossar {

namespace {
// A box above 4194304 cells stores nothing, and the room answers each time.
constexpr int64_t kLargestAnswerBox = int64_t{1} << 22;
}  // namespace

RoomCellKinds::RoomCellKinds(const RoomBase& room, int32_t left, int32_t top, int32_t right, int32_t bottom)
    : room_(room), box_(left, top, right, bottom, kLargestAnswerBox) {
    flags_.assign(static_cast<size_t>(box_.CellCount()), 0);
}

}  // namespace ossar
