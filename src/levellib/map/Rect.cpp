#include "levellib/map/Rect.h"

#include "levellib/map/RNG.h"

namespace ossar {

namespace {
int32_t far(int32_t start, int32_t extent) {
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(extent));
}
}  // namespace

Ref<Point> Rect::RandomPoint() const {
    const int32_t px = RandomIntInRangeReplay(x, far(x, w), -1);
    const int32_t py = RandomIntInRangeReplay(y, far(y, h), -1);
    return NewPoint(px, py);
}

}  // namespace ossar
