#pragma once

#include <cstdint>

#include "scriptdata/VisionMap.h"

// The per-tile work of the vision functions, on views (taken by value) that are valid and of one
// size. Radii are in 1/256 of a tile; circle and light arithmetic is in 64 bits.
namespace qorc::vision {

void fovClear(VisMap fov, std::uint32_t mask);
void fovAddCircle(VisMap fov, std::uint32_t mask, std::int32_t x, std::int32_t y, std::int32_t radius);
void setFlagInClip(VisMap vis, std::uint32_t flag, bool value);
void setFlagInCircle(VisMap vis, std::uint32_t flag, std::int32_t x, std::int32_t y, std::int32_t radius);

// Rays from the origin to every ray target whose offset has no shorter multiple.
void fovAddRaycastLegacy(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX,
                         std::int32_t originY);
void fovCastRayLegacy(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX, std::int32_t originY,
                      std::int64_t dx, std::int64_t dy);

void fovReveal(VisMap vis, VisMap fov, VisMap reveal);
void fovUpdateVisMapFlags(VisMap vis, VisMap fov, VisMap reveal, std::uint32_t mask);
void lightApplyRadial(VisMap vis, std::int32_t x, std::int32_t y, std::int32_t innerRadius,
                      std::int32_t outerRadius, std::int32_t intensity);
void updateLightMap(VisMap vis, LightMap light, float factor);

// Shadowcasting over eight octants from the origin: an engine-side alternative to the rays.
void fovAddRaycast(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX, std::int32_t originY);
void fovAddOctant(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX, std::int32_t originY,
                  std::int32_t rowX, std::int32_t rowY, std::int32_t columnX, std::int32_t columnY);

}  // namespace qorc::vision
