// The camera of the front end: its position is reset with every map and moved to the player,
// and the on-screen tests read it.
#pragma once

#include <cstdint>

#include "levellib/runtime/Object.h"

namespace ossar {

class RenderableObject;

class Camera {
public:
    static int32_t GetViewWidth();
    static int32_t GetViewHeight();
    // Pixel position plus the fractional offset.
    static float GetX();
    static float GetY();
    static bool IsTileInStandardView(int32_t tileX, int32_t tileY, int32_t pixelX, int32_t pixelY);
    static void SetTarget(int32_t value, const Ref<RenderableObject>& object);
    static void Update() {}
    static void CaptureFreezeFrame() {}
};

struct CameraTarget {
    Ref<RenderableObject> object;
    int32_t valueA = 0;
    int32_t valueB = 0;
};

CameraTarget& cameraTarget();

// Whether tile (x, y) lies within the view around the camera, by its pixel position.
bool IsTileOnScreen(int32_t x, int32_t y);

}  // namespace ossar
