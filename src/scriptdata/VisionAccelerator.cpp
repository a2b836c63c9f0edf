/*
 * Does the per-tile arithmetic on map views, with shared helpers that visit a clipped square or
 * circle and apply a change to its tiles. Viewer bits gather in the FovMap through circles or
 * rays, and fovReveal adds those on bright tiles to the RevealMap. fovUpdateVisMapFlags then turns
 * both maps into VisMap flags for the chosen viewers, and updateLightMap blends light bytes toward
 * a brightness derived from those flags. The flags must therefore be updated before the light map
 * for a change in view to show in it.
 */
#include "scriptdata/VisionAccelerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

namespace qorc::vision {

namespace {

// The bounds of the square of tiles around a centre, within the clipping rectangle.
struct Square {
    // Both ends are inclusive. A square that misses the clipping rectangle ends up with a minimum
    // above its maximum.
    std::int64_t minX, minY, maxX, maxY;
    bool empty() const { return minX > maxX || minY > maxY; }
};

Square squareAround(VisMap map, std::int32_t x, std::int32_t y, std::int32_t radius) {
    // Whole tiles only: radius 700 reaches 2 tiles, since a tile 3 away lies at 768. The sums are
    // in 64 bits, so a centre near the 32-bit limits does not overflow.
    const std::int64_t tiles = radius / 256;
    return Square{std::max<std::int64_t>(std::int64_t{x} - tiles, map.clipMinX),
                  std::max<std::int64_t>(std::int64_t{y} - tiles, map.clipMinY),
                  std::min<std::int64_t>(std::int64_t{x} + tiles, map.clipMaxX),
                  std::min<std::int64_t>(std::int64_t{y} + tiles, map.clipMaxY)};
}

// (dx^2 + dy^2) x 65536: the squared distance in 1/256 tile. Within a square of a 32-bit radius
// it stays below 2^63, so unsigned 64 bits hold it.
std::uint64_t scaledDistanceSquared(std::int64_t dx, std::int64_t dy) {
    return static_cast<std::uint64_t>(dx * dx + dy * dy) * 65536u;
}

std::uint64_t integerSquareRoot(std::uint64_t n) {
    // A double holds 53 significant bits, so for large n the estimate can be slightly off. The two
    // loops settle on the largest root whose square does not exceed n; a diagonal neighbour, n =
    // 131072, gives 362.
    auto root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(n)));
    while (root > 0 && root * root > n) --root;
    while ((root + 1) * (root + 1) <= n) ++root;
    return root;
}

template <typename Change>
void forEachInSquare(const Square& square, Change change) {
    if (square.empty()) return;
    for (std::int64_t y = square.minY; y <= square.maxY; ++y)
        for (std::int64_t x = square.minX; x <= square.maxX; ++x) change(x, y);
}

// Tiles of the circle around (x, y) within the view's clipping rectangle.
template <typename Change>
void forEachInCircle(VisMap map, std::int32_t x, std::int32_t y, std::int32_t radius, Change change) {
    // Comparing squares avoids a root per tile, and the edge is included. With radius 512, offset
    // (2, 0) gives 262144 = 512 * 512 and is in, while (2, 1) gives 327680 and is out.
    const auto radiusSquared = static_cast<std::uint64_t>(std::int64_t{radius} * radius);
    forEachInSquare(squareAround(map, x, y, radius), [&](std::int64_t tx, std::int64_t ty) {
        if (scaledDistanceSquared(tx - x, ty - y) <= radiusSquared) change(tx, ty);
    });
}

}  // namespace

void fovClear(VisMap fov, std::uint32_t mask) {
    // Only the bits in mask are removed, so other viewers recorded in the same cell keep theirs.
    fov.forEachInClip([&](std::int32_t x, std::int32_t y) { fov.set(x, y, fov.get(x, y) & ~mask); });
}

void fovAddCircle(VisMap fov, std::uint32_t mask, std::int32_t x, std::int32_t y, std::int32_t radius) {
    forEachInCircle(fov, x, y, radius,
                    [&](std::int64_t tx, std::int64_t ty) { fov.set(tx, ty, fov.get(tx, ty) | mask); });
}

void setFlagInClip(VisMap vis, std::uint32_t flag, bool value) {
    vis.forEachInClip([&](std::int32_t x, std::int32_t y) {
        const std::uint32_t cell = vis.get(x, y);
        vis.set(x, y, value ? cell | flag : cell & ~flag);
    });
}

// Only sets the flag, so circles add up; dropping an earlier circle takes setFlagInClip with false
// first.
void setFlagInCircle(VisMap vis, std::uint32_t flag, std::int32_t x, std::int32_t y, std::int32_t radius) {
    forEachInCircle(vis, x, y, radius,
                    [&](std::int64_t tx, std::int64_t ty) { vis.set(tx, ty, vis.get(tx, ty) | flag); });
}

void fovAddRaycastLegacy(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX,
                         std::int32_t originY) {
    if (!vis.inClip(originX, originY)) return;
    vis.forEachInClip([&](std::int32_t x, std::int32_t y) {
        if ((vis.get(x, y) & rayTargetBit) == 0) return;
        const std::int64_t dx = std::int64_t{x} - originX, dy = std::int64_t{y} - originY;
        // Rays run on past their target, so offset (4, 2) is left to the ray through (2, 1), which
        // is cast only if that tile is a ray target too. The origin's own offset has gcd 0 and
        // passes, which marks the origin alone.
        if (std::gcd(dx, dy) <= 1) fovCastRayLegacy(vis, fov, mask, originX, originY, dx, dy);
    });
}

namespace {

void markIfInClip(VisMap fov, std::uint32_t mask, std::int64_t x, std::int64_t y) {
    if (fov.inClip(x, y)) fov.set(x, y, fov.get(x, y) | mask);
}

}  // namespace

// Walks the grid from the origin's centre in the direction (dx, dy), entering one tile per step
// across a vertical or horizontal edge. The offset gives only the direction: the ray ends at the
// first opaque tile or on leaving the FovMap's clipping rectangle.
void fovCastRayLegacy(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX, std::int32_t originY,
                      std::int64_t dx, std::int64_t dy) {
    // A zero offset has no direction, and the loop below would stay on the origin without end
    // unless that tile were opaque.
    if (dx == 0 && dy == 0) {
        fov.set(originX, originY, fov.get(originX, originY) | mask);
        return;
    }
    constexpr std::int64_t fixed = std::numeric_limits<std::int32_t>::max();
    const std::int64_t sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    const std::int64_t ax = std::abs(dx), ay = std::abs(dy);
    // u and t are the distances along the ray to the next x and y crossing, scaled by 2 * ax * ay
    // to stay whole. For (2, 1) they start at 1 and 2, and the walk enters (1, 0), (1, 1), (2, 1).
    // On a straight ray the moving axis stays at 0, below the fixed value of the other, so it is
    // chosen at each step.
    std::int64_t u = dx == 0 ? fixed : ay, t = dy == 0 ? fixed : ax;
    std::int64_t x = originX, y = originY;
    while (true) {
        // A tie steps in y first, so a ray along (1, 1) passes through (0, 1) before (1, 1).
        const bool xStep = u < t;
        if (xStep) {
            x += sx;
            if (dx != 0) u += 2 * ay;
        } else {
            y += sy;
            if (dy != 0) t += 2 * ax;
        }
        if (!fov.inClip(x, y)) return;
        // Marked before the opacity test, so the wall that stops the ray is itself seen.
        fov.set(x, y, fov.get(x, y) | mask);
        if ((vis.get(x, y) & opaqueBit) == 0) continue;
        // The stopping wall also shows adjoining tiles, whatever they hold: both sides for a
        // straight ray, otherwise the one further along the axis not just stepped.
        if (dx == 0) {
            markIfInClip(fov, mask, x + 1, y);
            markIfInClip(fov, mask, x - 1, y);
        } else if (dy == 0) {
            markIfInClip(fov, mask, x, y + 1);
            markIfInClip(fov, mask, x, y - 1);
        } else if (xStep) {
            markIfInClip(fov, mask, x, y + sy);
        } else {
            markIfInClip(fov, mask, x + sx, y);
        }
        return;
    }
}

void fovReveal(VisMap vis, VisMap fov, VisMap reveal) {
    vis.forEachInClip([&](std::int32_t x, std::int32_t y) {
        const std::uint32_t cell = vis.get(x, y);
        // Needs light of at least 7650 and no shadow. The bits of all viewers are added and
        // earlier ones stay.
        if (lightOf(cell) >= 7650 && (cell & shadowBit) == 0)
            reveal.set(x, y, reveal.get(x, y) | fov.get(x, y));
    });
}

void fovUpdateVisMapFlags(VisMap vis, VisMap fov, VisMap reveal, std::uint32_t mask) {
    vis.forEachInClip([&](std::int32_t x, std::int32_t y) {
        // Both flags are dropped first so that a tile no longer seen loses them; the other bits of
        // the cell are kept. One viewer of the mask is enough to set a flag.
        std::uint32_t cell = vis.get(x, y) & ~(visibleBit | revealedBit);
        if ((fov.get(x, y) & mask) != 0) cell |= visibleBit;
        if ((reveal.get(x, y) & mask) != 0) cell |= revealedBit;
        vis.set(x, y, cell);
    });
}

void lightApplyRadial(VisMap vis, std::int32_t x, std::int32_t y, std::int32_t innerRadius,
                      std::int32_t outerRadius, std::int32_t intensity) {
    const Square square = squareAround(vis, x, y, outerRadius);
    // Without a falloff zone the whole square gets the full intensity, corners included; this also
    // keeps span above zero for the division below.
    if (outerRadius <= innerRadius) {
        forEachInSquare(square, [&](std::int64_t tx, std::int64_t ty) {
            vis.set(tx, ty, addLight(vis.get(tx, ty), intensity));
        });
        return;
    }
    const std::int64_t r0 = innerRadius, r1 = outerRadius, span = r1 - r0;
    forEachInSquare(square, [&](std::int64_t tx, std::int64_t ty) {
        const auto distance =
            static_cast<std::int64_t>(integerSquareRoot(scaledDistanceSquared(tx - x, ty - y)));
        // Clamping gives full intensity up to the inner radius and adds 0 from the outer radius
        // on, which rounds off the square's corners. With radii 256 and 1024, a tile at distance
        // 512 gets 512 / 768 of the intensity: 6000 of 9000.
        const std::int64_t c = std::clamp(distance, r0, r1);
        vis.set(tx, ty, addLight(vis.get(tx, ty), (r1 - c) * intensity / span));
    });
}

namespace {

// The brightness 0..255 a VisMap cell asks for. Everything is computed and then selected,
// without branches: the flags vary from tile to tile.
std::int32_t lightTarget(std::uint32_t cell) {
    const bool shadowed = (cell & shadowBit) != 0;
    const bool lit = ((cell & visibleBit) != 0) & !shadowed;
    const bool floored = (cell & (revealedBit | litFloorBit)) != 0;
    const std::int32_t brightness = lit ? lightOf(cell) / 100 : 0;
    const std::int32_t floor = floored ? (shadowed ? 25 : 91) : 0;
    // The floor lifts dim tiles but does not cap bright ones: light 5000 gives 50, raised to 91 on
    // a revealed tile without shadow.
    const std::int32_t target = std::max(brightness, floor);
    // Outside the perspective the target is 0, whatever the other flags say.
    return (cell & perspectiveBit) != 0 ? target : 0;
}

// The blend toward the target, clamped to 0..255 before conversion (NaN gives 0).
std::uint8_t blendLight(std::int32_t target, std::uint8_t old, double factor) {
    // A factor of 1 takes the target at once and 0 keeps the old byte. Target 200, old 99 and
    // factor 0.25 give 124.25, stored as 124.
    const double value = target * factor + old * (1.0 - factor);
    const double atLeastZero = value > 0 ? value : 0.0;  // NaN included
    return static_cast<std::uint8_t>(std::min(atLeastZero, 255.0));
}

}  // namespace

void updateLightMap(VisMap vis, LightMap light, float factor) {
    const double blend = factor;
    // The VisMap's clipping rectangle alone bounds the loop for both maps, which is why they must
    // have the same size.
    for (std::int32_t y = vis.clipMinY; y <= vis.clipMaxY; ++y) {
        const std::uint8_t* cells = vis.rowPointer(y);
        std::uint8_t* bytes = light.rowPointer(y);
        for (std::int32_t x = vis.clipMinX; x <= vis.clipMaxX; ++x) {
            std::uint32_t cell;
            // Copying the four bytes avoids reading the byte array through a pointer of another
            // type.
            std::memcpy(&cell, cells + std::size_t(x) * 4, 4);
            bytes[x] = blendLight(lightTarget(cell), bytes[x], blend);
        }
    }
}

}  // namespace qorc::vision
