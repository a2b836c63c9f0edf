// Directions, distances, view tests and run-flag tests of the game code.
#pragma once

#include <cstdint>

#include "levellib/runtime/Point.h"
#include "levellib/runtime/Text.h"

namespace ossar {

enum Direction : int32_t {
    DIR_NONE = -1,
    DIR_RIGHT = 0,
    DIR_DOWN = 1,
    DIR_LEFT = 2,
    DIR_UP = 3,
    DIR_DOWNRIGHT = 4,
    DIR_DOWNLEFT = 5,
    DIR_UPLEFT = 6,
    DIR_UPRIGHT = 7,
};

Ref<Point> DirectionToPoint(int32_t direction);
int32_t OppositeDirection(int32_t direction);
int32_t DirectionFromDelta(int32_t dx, int32_t dy);
String DirectionToString(int32_t direction);

// Wraps like the 32-bit original: a far pair gives a negative square.
inline int32_t GetDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const uint32_t dx = static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1);
    const uint32_t dy = static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1);
    return static_cast<int32_t>(dx * dx + dy * dy);
}
float GetDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t GetManhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
template <class Positioned>
float GetDistanceSquaredTo(int32_t x, int32_t y, const Positioned& object) {
    return static_cast<float>(GetDistanceSquared(x, y, object.x, object.y));
}

int32_t Clamp(int32_t value, int32_t lo, int32_t hi);
float Clamp(float value, float lo, float hi);
int32_t Min(int32_t a, int32_t b);
float Min(float a, float b);

// A view of viewWidth x viewHeight pixels centred on the camera, widened by one tile.
bool IsTileWithinView(int32_t tileX, int32_t tileY, float cameraX, float cameraY, int32_t viewWidth,
                      int32_t viewHeight);
bool SegmentIntersectsTile(float x1, float y1, float x2, float y2, float tileX, float tileY);

bool IsRunFlagSet(int32_t runFlags, int32_t bit);
bool AnyRunFlag0x84(int32_t runFlags);
bool AnyRunFlag0xD6(int32_t runFlags);
bool IsRunFlag0x10Set(int32_t runFlags);

String GetVersionString();

}  // namespace ossar
