#include "levellib/map/RoomCellKinds.h"

#include "levellib/map/RoomBase.h"

namespace ossar {

namespace {
enum AnswerFlag : uint8_t {
    kWallKnown = 1,
    kWall = 2,
    kOutsideKnown = 4,
    kOutside = 8,
    kInteriorKnown = 16,
    kInterior = 32,
};
constexpr int64_t kLargestAnswerBox = int64_t{1} << 22;
}  // namespace

RoomCellKinds::RoomCellKinds(const RoomBase& room, int32_t left, int32_t top, int32_t right, int32_t bottom)
    : room_(room), box_(left, top, right, bottom, kLargestAnswerBox) {
    flags_.assign(static_cast<size_t>(box_.CellCount()), 0);
}

bool RoomCellKinds::IsWall(int32_t x, int32_t y) {
    return answer(x, y, kWallKnown, kWall, &RoomBase::IsWall);
}

bool RoomCellKinds::IsOutside(int32_t x, int32_t y) {
    return answer(x, y, kOutsideKnown, kOutside, &RoomBase::IsOutside);
}

bool RoomCellKinds::IsInterior(int32_t x, int32_t y) {
    return answer(x, y, kInteriorKnown, kInterior, &RoomBase::IsInterior);
}

bool RoomCellKinds::answer(int32_t x, int32_t y, uint8_t known, uint8_t yes, Question question) {
    const int64_t index = box_.IndexOf(x, y);
    if (index < 0) return (room_.*question)(x, y);
    uint8_t& flags = flags_[static_cast<size_t>(index)];
    if ((flags & known) == 0) flags |= static_cast<uint8_t>(known | ((room_.*question)(x, y) ? yes : 0));
    return (flags & yes) != 0;
}

}  // namespace ossar
