#pragma once

#include <cstdint>

#include "scripting/data/VisionMap.h"

// The per-tile work of the vision functions, on views that are valid and of one size. Radii are
// in 1/256 of a tile; circle and light arithmetic is in 64 bits.
namespace qorc::vision {

void fovClear(const VisMap& fov, std::uint32_t mask);
void fovAddCircle(const VisMap& fov, std::uint32_t mask, std::int32_t x, std::int32_t y, std::int32_t radius);
void setFlagInClip(const VisMap& vis, std::uint32_t flag, bool value);
void setFlagInCircle(const VisMap& vis, std::uint32_t flag, std::int32_t x, std::int32_t y,
                     std::int32_t radius);

// Rays from the origin to every ray target whose offset has no shorter multiple.
void fovAddRaycastLegacy(const VisMap& vis, const VisMap& fov, std::uint32_t mask, std::int32_t originX,
                         std::int32_t originY);
void fovCastRayLegacy(const VisMap& vis, const VisMap& fov, std::uint32_t mask, std::int32_t originX,
                      std::int32_t originY, std::int64_t dx, std::int64_t dy);

void fovReveal(const VisMap& vis, const VisMap& fov, const VisMap& reveal);
void fovUpdateVisMapFlags(const VisMap& vis, const VisMap& fov, const VisMap& reveal, std::uint32_t mask);
void lightApplyRadial(const VisMap& vis, std::int32_t x, std::int32_t y, std::int32_t innerRadius,
                      std::int32_t outerRadius, std::int32_t intensity);
void updateLightMap(const VisMap& vis, const LightMap& light, float factor);

// The brightness 0..255 a VisMap cell asks for, and the blend toward it (NaN gives 0).
std::int32_t lightTarget(std::uint32_t cell);
std::uint8_t blendLight(std::int32_t target, std::uint8_t old, double factor);

// Shadowcasting over eight octants from the origin: an engine-side alternative to the rays.
void fovAddRaycast(const VisMap& vis, const VisMap& fov, std::uint32_t mask, std::int32_t originX,
                   std::int32_t originY);
void fovAddOctant(const VisMap& vis, const VisMap& fov, std::uint32_t mask, std::int32_t originX,
                  std::int32_t originY, std::int32_t rowX, std::int32_t rowY, std::int32_t columnX,
                  std::int32_t columnY);

}  // namespace qorc::vision
