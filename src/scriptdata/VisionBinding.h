#pragma once

// The vision functions of the C interface. They work in place on tile grids held in script
// arrays, each described by a qorC_accel_vision_map_t, within the grid's clipping rectangle. An
// invalid description is logged and the call returns without touching any grid. The text
// between the outer braces is plain C that scripts hand to LuaJIT's ffi.cdef once QORC_API is
// removed.

#include <stdint.h>

#include "scriptdata/CInterface.h"

extern "C" {

/* A grid of width x height tiles, row-major, in one array of an array context. VisMap, FovMap
   and RevealMap tiles are 32-bit cells, LightMap tiles single bytes. */
typedef struct qorC_accel_vision_map_t {
    int32_t context;
    int32_t array;
    int32_t width;
    int32_t height;
    int32_t clipX;
    int32_t clipY;
    int32_t clipWidth;
    int32_t clipHeight;
} qorC_accel_vision_map_t;

/* Radii are in 1/256 of a tile; masks are sets of viewers, one bit each. */
QORC_API void qorC_accel_vision_fovClear(const qorC_accel_vision_map_t* fovMap, uint32_t mask);
QORC_API void qorC_accel_vision_fovAddCircle(const qorC_accel_vision_map_t* fovMap, uint32_t mask, int32_t x,
                                             int32_t y, int32_t radius);
QORC_API void qorC_accel_vision_fovAddRaycast(const qorC_accel_vision_map_t* visMap,
                                              const qorC_accel_vision_map_t* fovMap, uint32_t mask,
                                              int32_t originX, int32_t originY);
QORC_API void qorC_accel_vision_fovReveal(const qorC_accel_vision_map_t* visMap,
                                          const qorC_accel_vision_map_t* fovMap,
                                          const qorC_accel_vision_map_t* revealMap);
QORC_API void qorC_accel_vision_fovUpdateVisMapFlags(const qorC_accel_vision_map_t* visMap,
                                                     const qorC_accel_vision_map_t* fovMap,
                                                     const qorC_accel_vision_map_t* revealMap, uint32_t mask);
QORC_API void qorC_accel_vision_shadowClear(const qorC_accel_vision_map_t* visMap);
QORC_API void qorC_accel_vision_shadowAddCircle(const qorC_accel_vision_map_t* visMap, int32_t x, int32_t y,
                                                int32_t radius);
QORC_API void qorC_accel_vision_perspectiveClear(const qorC_accel_vision_map_t* visMap);
QORC_API void qorC_accel_vision_perspectiveFill(const qorC_accel_vision_map_t* visMap);
QORC_API void qorC_accel_vision_perspectiveAddCircle(const qorC_accel_vision_map_t* visMap, int32_t x,
                                                     int32_t y, int32_t radius);
QORC_API void qorC_accel_vision_lightApplyRadial(const qorC_accel_vision_map_t* visMap, int32_t x, int32_t y,
                                                 int32_t innerRadius, int32_t outerRadius, int32_t intensity);
QORC_API void qorC_accel_vision_updateLightMap(const qorC_accel_vision_map_t* visMap,
                                               const qorC_accel_vision_map_t* lightMap, float factor);
}
