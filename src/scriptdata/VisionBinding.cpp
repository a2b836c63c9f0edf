/*
 * Turns the map descriptions that scripts pass into typed views, checks them and hands them to the
 * functions that do the per-tile work. Each entry point follows the same path: load its maps,
 * compare sizes when there are several, then make one call. The checks come before any write, so a
 * rejected call leaves the grids as they were. No state is kept here between calls; results live
 * in the grids.
 */
#include "scriptdata/VisionBinding.h"

#include "scriptdata/VisionAccelerator.h"
#include "scriptdata/VisionMap.h"

using namespace qorc::vision;

namespace {

// Builds the view of one map argument; an invalid one is logged with the map's kind and the
// function's name, and the function then returns without touching any grid.
template <typename Cell>
bool load(AbstractVisMapWrapper<Cell>& view, const qorC_accel_vision_map_t* descriptor, const char* kind,
          const char* function) {
    // The view is replaced even when the description is invalid, so a caller may use it only after
    // true is returned.
    view = getWrapperGeneric<Cell>(descriptor);
    if (view.isValid()) return true;
    logger().trace("Invalid {} passed to {}", kind, function);
    return false;
}

// The other maps are addressed at the VisMap's tiles, so they must have its size.
template <typename Cell>
bool sameSize(const VisMap& vis, const AbstractVisMapWrapper<Cell>& other, const char* function) {
    // Only width and height are compared; the clipping rectangles may differ between maps.
    if (other.sameSize(vis.width, vis.height)) return true;
    logger().error("Maps of different sizes passed to {} ({}x{} and {}x{})", function, vis.width, vis.height,
                   other.width, other.height);
    return false;
}

}  // namespace

// Removes the viewers in mask from the tiles inside the FovMap's clipping rectangle; tiles outside
// it keep their bits.
QORC_API void qorC_accel_vision_fovClear(const qorC_accel_vision_map_t* fovMap, uint32_t mask) {
    VisMap fov;
    if (load(fov, fovMap, "FovMap", "fovClear")) fovClear(fov, mask);
}

QORC_API void qorC_accel_vision_fovAddCircle(const qorC_accel_vision_map_t* fovMap, uint32_t mask, int32_t x,
                                             int32_t y, int32_t radius) {
    VisMap fov;
    // Marks by distance alone: no VisMap is involved, so walls do not limit the circle.
    if (load(fov, fovMap, "FovMap", "fovAddCircle")) fovAddCircle(fov, mask, x, y, radius);
}

QORC_API void qorC_accel_vision_fovAddRaycast(const qorC_accel_vision_map_t* visMap,
                                              const qorC_accel_vision_map_t* fovMap, uint32_t mask,
                                              int32_t originX, int32_t originY) {
    constexpr const char* name = "fovAddRaycast";
    VisMap vis, fov;
    // The order matters: short-circuiting means sizes are compared only once both views are known
    // to be valid, and the first failure is the only one logged.
    if (!load(vis, visMap, "VisMap", name) || !load(fov, fovMap, "FovMap", name) || !sameSize(vis, fov, name))
        return;
    // Scripts get the ray version, which depends on ray target flags in the VisMap, and not the
    // shadowcasting of the same name as this function.
    fovAddRaycastLegacy(vis, fov, mask, originX, originY);
}

QORC_API void qorC_accel_vision_fovReveal(const qorC_accel_vision_map_t* visMap,
                                          const qorC_accel_vision_map_t* fovMap,
                                          const qorC_accel_vision_map_t* revealMap) {
    constexpr const char* name = "fovReveal";
    VisMap vis, fov, reveal;
    // Both other maps are compared with the VisMap, which makes all three the same size.
    if (!load(vis, visMap, "VisMap", name) || !load(fov, fovMap, "FovMap", name) ||
        !load(reveal, revealMap, "RevealMap", name) || !sameSize(vis, fov, name) ||
        !sameSize(vis, reveal, name))
        return;
    // Only the RevealMap is written, and bits are only added to it.
    fovReveal(vis, fov, reveal);
}

QORC_API void qorC_accel_vision_fovUpdateVisMapFlags(const qorC_accel_vision_map_t* visMap,
                                                     const qorC_accel_vision_map_t* fovMap,
                                                     const qorC_accel_vision_map_t* revealMap,
                                                     uint32_t mask) {
    constexpr const char* name = "fovUpdateVisMapFlags";
    VisMap vis, fov, reveal;
    if (!load(vis, visMap, "VisMap", name) || !load(fov, fovMap, "FovMap", name) ||
        !load(reveal, revealMap, "RevealMap", name) || !sameSize(vis, fov, name) ||
        !sameSize(vis, reveal, name))
        return;
    // Here the VisMap is the one written; the mask picks the viewers whose sight and reveals
    // become its flags.
    fovUpdateVisMapFlags(vis, fov, reveal, mask);
}

QORC_API void qorC_accel_vision_shadowClear(const qorC_accel_vision_map_t* visMap) {
    VisMap vis;
    // Clears the shadow flag within the clipping rectangle, leaving light and the other flags.
    // Shadow circles add up until this is called.
    if (load(vis, visMap, "VisMap", "shadowClear")) setFlagInClip(vis, shadowBit, false);
}

QORC_API void qorC_accel_vision_shadowAddCircle(const qorC_accel_vision_map_t* visMap, int32_t x, int32_t y,
                                                int32_t radius) {
    VisMap vis;
    // A shadowed tile is skipped by fovReveal and gets at most the lower floor brightness in the
    // light map.
    if (load(vis, visMap, "VisMap", "shadowAddCircle")) setFlagInCircle(vis, shadowBit, x, y, radius);
}

QORC_API void qorC_accel_vision_perspectiveClear(const qorC_accel_vision_map_t* visMap) {
    VisMap vis;
    // Tiles without this flag have a light target of 0, so after this call the clipped area fades
    // to dark unless it is filled or circles are added.
    if (load(vis, visMap, "VisMap", "perspectiveClear")) setFlagInClip(vis, perspectiveBit, false);
}

QORC_API void qorC_accel_vision_perspectiveFill(const qorC_accel_vision_map_t* visMap) {
    VisMap vis;
    // The counterpart of perspectiveClear: no tile in the clipping rectangle is held dark for lack
    // of the flag.
    if (load(vis, visMap, "VisMap", "perspectiveFill")) setFlagInClip(vis, perspectiveBit, true);
}

QORC_API void qorC_accel_vision_perspectiveAddCircle(const qorC_accel_vision_map_t* visMap, int32_t x,
                                                     int32_t y, int32_t radius) {
    VisMap vis;
    // Adds to the tiles already in the perspective; it does not replace them.
    if (load(vis, visMap, "VisMap", "perspectiveAddCircle"))
        setFlagInCircle(vis, perspectiveBit, x, y, radius);
}

QORC_API void qorC_accel_vision_lightApplyRadial(const qorC_accel_vision_map_t* visMap, int32_t x, int32_t y,
                                                 int32_t innerRadius, int32_t outerRadius,
                                                 int32_t intensity) {
    VisMap vis;
    // Adds to the light already in the cells, so several sources sum up on a tile. Walls are not
    // considered.
    if (load(vis, visMap, "VisMap", "lightApplyRadial"))
        lightApplyRadial(vis, x, y, innerRadius, outerRadius, intensity);
}

QORC_API void qorC_accel_vision_updateLightMap(const qorC_accel_vision_map_t* visMap,
                                               const qorC_accel_vision_map_t* lightMap, float factor) {
    // The log texts spell the function "updateLightmap".
    constexpr const char* name = "updateLightmap";
    VisMap vis;
    LightMap light;
    // The view types differ: VisMap cells take four bytes and LightMap cells one, so swapped
    // arguments would be read with the wrong cell size.
    if (!load(vis, visMap, "VisMap", name) || !load(light, lightMap, "LightMap", name) ||
        !sameSize(vis, light, name))
        return;
    // The new bytes depend on the old ones, so repeated calls with a factor between 0 and 1 move
    // the light gradually.
    updateLightMap(vis, light, factor);
}
