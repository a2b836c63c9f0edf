/*
 * Holds the stateless helpers for directions, distances, view tests and run flags. Directions are
 * indices 0 to 7 into one step table, and -1 means none. Integer distances are computed in
 * unsigned arithmetic so that they wrap instead of overflowing. The view and segment tests work
 * with tiles of 24 pixels.
 */
#include "levellib/runtime/Util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ossar {

namespace {
struct Step {
    int32_t dx, dy;
    const char16_t* name;
};
// The index is the Direction value, so the row order must follow the enum. DirectionToPoint and
// DirectionToString both read it. Positive dy points down.
constexpr Step kSteps[8] = {{1, 0, u"DIR_RIGHT"},    {0, 1, u"DIR_DOWN"},      {-1, 0, u"DIR_LEFT"},
                            {0, -1, u"DIR_UP"},      {1, 1, u"DIR_DOWNRIGHT"}, {-1, 1, u"DIR_DOWNLEFT"},
                            {-1, -1, u"DIR_UPLEFT"}, {1, -1, u"DIR_UPRIGHT"}};
constexpr float kTile = 24.0f;

bool isDirection(int32_t d) { return d >= 0 && d < 8; }

int32_t sign(int32_t v) { return (v > 0) - (v < 0); }

// Signed overflow would be undefined; the unsigned difference wraps modulo 2^32.
uint32_t wrapSub(int32_t a, int32_t b) { return static_cast<uint32_t>(a) - static_cast<uint32_t>(b); }

bool outsideAxis(float delta, int32_t viewPixels) {
    // Half the view in whole tiles, as 48 is two tiles of 24 pixels. A 480 pixel view gives 10, so
    // a delta of exactly 11 is still inside and 11.5 is outside.
    const float half = static_cast<float>(viewPixels / 48);
    return delta < -half - 1.0f || delta > half + 1.0f;
}
}  // namespace

Ref<Point> DirectionToPoint(int32_t direction) {
    if (!isDirection(direction)) return NewPoint(0, 0);
    return NewPoint(kSteps[direction].dx, kSteps[direction].dy);
}

int32_t OppositeDirection(int32_t direction) {
    constexpr int32_t kOpposite[8] = {2, 3, 0, 1, 6, 7, 4, 5};
    // Straight directions swap 0 with 2 and 1 with 3, diagonals swap 4 with 6 and 5 with 7. A
    // value outside 0 to 7 gives -1.
    return isDirection(direction) ? kOpposite[direction] : -1;
}

int32_t DirectionFromDelta(int32_t dx, int32_t dy) {
    // Rows by sign of dx (+, 0, -), columns by sign of dy (-, 0, +).
    constexpr int32_t kTable[3][3] = {{7, 0, 4}, {3, -1, 1}, {6, 2, 5}};
    // Only the signs count, so any distance works: (-5, 3) picks row 2, column 2, which is 5
    // (DIR_DOWNLEFT). (0, 0) picks the centre, -1.
    return kTable[1 - sign(dx)][sign(dy) + 1];
}

String DirectionToString(int32_t direction) {
    if (direction == -1) return u"DIR_NONE";
    if (isDirection(direction)) return kSteps[direction].name;
    return u"Unrecognized direction " + fromInt(direction);
}

float GetDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The square is taken in 32 bits before the root, so the result is a distance only while dx*dx
    // + dy*dy stays below 2^31.
    return static_cast<float>(std::sqrt(static_cast<double>(GetDistanceSquared(x1, y1, x2, y2))));
}

int32_t GetManhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    auto absDiff = [](int32_t a, int32_t b) {
        uint32_t d = wrapSub(a, b);
        // The wrapped difference is negated as unsigned, which stays defined even for the lowest
        // int32 value. For 3 and 10 it is -7, turned into 7.
        return static_cast<int32_t>(d) < 0 ? 0u - d : d;
    };
    return static_cast<int32_t>(absDiff(x1, x2) + absDiff(y1, y2));
}

int32_t Clamp(int32_t value, int32_t lo, int32_t hi) { return value < lo ? lo : (value > hi ? hi : value); }
float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
float Min(float a, float b) { return a < b ? a : b; }

bool IsTileWithinView(int32_t tileX, int32_t tileY, float cameraX, float cameraY, int32_t viewWidth,
                      int32_t viewHeight) {
    // The camera is in pixels and the tile in cells, so the camera is divided down to tiles before
    // the two are compared.
    const float dy = static_cast<float>(tileY) - cameraY / kTile;
    if (outsideAxis(dy, viewHeight)) return false;
    const float dx = static_cast<float>(tileX) - cameraX / kTile;
    return !outsideAxis(dx, viewWidth);
}

bool SegmentIntersectsTile(float x1, float y1, float x2, float y2, float tileX, float tileY) {
    const float g = x1 * kTile;
    const float h = x2 * kTile;
    // Clips the segment's x range to the tile's column. If nothing is left, the segment passes
    // beside the tile.
    const float left = std::max(std::min(g, h), tileX * kTile);
    const float right = std::min(std::max(g, h), (tileX + 1.0f) * kTile);
    if (left > right) return false;
    const float o = y1 * kTile;
    const float r = y2 * kTile;
    const float dx = h - g;
    float ya = o;
    float yb = r;
    // A vertical segment has no usable slope and keeps its full y range. Otherwise the line's
    // height is taken at both clipped ends. From (0,0) to (2,2) with tile (1,1), left is 24 and
    // right is 48, so ya is 24 and yb is 48.
    if (std::fabs(dx) > 1e-7f) {
        const float k = (r - o) / dx;
        ya = o + (left - g) * k;
        yb = o + (right - g) * k;
    }
    const float ylo = std::min(ya, yb);
    const float yhi = std::max(ya, yb);
    const float top = tileY * kTile;
    const float bottom = (tileY + 1.0f) * kTile;
    // Touching counts as a hit because the comparison includes equality: the same segment also
    // meets tile (1,0) at its corner.
    return std::min(yhi, bottom) >= std::max(ylo, top);
}

bool IsRunFlagSet(int32_t runFlags, int32_t bit) {
    // The mask keeps the shift within 0 to 31, where it is defined, so bit 32 tests bit 0.
    return ((static_cast<uint32_t>(runFlags) >> (static_cast<uint32_t>(bit) & 31u)) & 1u) != 0;
}
bool AnyRunFlag0x84(int32_t runFlags) { return (runFlags & 0x84) != 0; }
// The mask covers bits 1, 2, 4, 6 and 7, and one of them set is enough.
bool AnyRunFlag0xD6(int32_t runFlags) { return (runFlags & 0xD6) != 0; }
bool IsRunFlag0x10Set(int32_t runFlags) { return (runFlags & 0x10) != 0; }

String GetVersionString() { return u"v2.59_DEBUG"; }

}  // namespace ossar
