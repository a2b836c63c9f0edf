/*
 * Reports the camera position and decides whether tiles, 24 pixels to a side, are in view.
 * IsTileOnScreen combines the position from levelState() with the view size from gameDataStatics()
 * and needs both axes to pass, while IsTileInStandardView takes its own pixel position and uses
 * fixed bounds.
 */
#include "levellib/game/Camera.h"

#include "levellib/enemies/RenderableObject.h"
#include "levellib/game/GameData.h"
#include "levellib/map/Level.h"

namespace ossar {

namespace {
// -(view/2) < centre - 24 * tile < view/2 + 12, the half truncated toward zero.
bool withinView(float centre, int32_t tile, int32_t view) {
    // Multiplies in 64 bits so large tile numbers cannot overflow. A view of 480 accepts offsets
    // strictly between -240 and 252.
    const float offset = centre - static_cast<float>(24 * static_cast<int64_t>(tile));
    const int32_t half = view / 2;
    return static_cast<float>(-half) < offset && offset < static_cast<float>(half + 12);
}
}  // namespace

int32_t Camera::GetViewWidth() { return gameDataStatics().viewWidth; }
int32_t Camera::GetViewHeight() { return gameDataStatics().viewHeight; }

float Camera::GetX() {
    const LevelState& state = levelState();
    return static_cast<float>(state.cameraX) + state.viewOffsetX;
}

float Camera::GetY() {
    const LevelState& state = levelState();
    return static_cast<float>(state.cameraY) + state.viewOffsetY;
}

bool Camera::IsTileInStandardView(int32_t tileX, int32_t tileY, int32_t pixelX, int32_t pixelY) {
    // For whole pixels these bounds match withinView at a view of 480 by 270: -239 to 251 across
    // and -134 to 146 down.
    const int64_t dx = static_cast<int64_t>(pixelX) - 24 * static_cast<int64_t>(tileX);
    const int64_t dy = static_cast<int64_t>(pixelY) - 24 * static_cast<int64_t>(tileY);
    return dx >= -239 && dx <= 251 && dy >= -134 && dy <= 146;
}

void Camera::SetTarget(int32_t value, const Ref<RenderableObject>& object) {
    CameraTarget& target = cameraTarget();
    target.object = object;
    target.valueA = value;
    target.valueB = value;
}

CameraTarget& cameraTarget() {
    static CameraTarget target;
    return target;
}

bool IsTileOnScreen(int32_t x, int32_t y) {
    return withinView(Camera::GetX(), x, Camera::GetViewWidth()) &&
           withinView(Camera::GetY(), y, Camera::GetViewHeight());
}

}  // namespace ossar
