/*
 * Marks what an origin sees by walking outward row by row in eight octants, keeping the slopes
 * still unobstructed as a 64-bit set. A tile is seen when its slope range meets an open bin, and
 * opaque tiles close bins for the rows beyond. The FovMap only gains bits, so tiles shared by two
 * octants can be marked twice without harm.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "scriptdata/VisionAccelerator.h"

namespace qorc::vision {

namespace {

// Angular bins of an octant: bin k stands for slopes near k / 63.
using Bins = std::uint64_t;
constexpr Bins allBins = ~Bins{0};

// Bins lo..hi after clamping lo to 0..62 and hi to 0..63; none when the range is empty.
Bins binRange(std::int64_t lo, std::int64_t hi) {
    lo = std::clamp<std::int64_t>(lo, 0, 62);
    hi = std::clamp<std::int64_t>(hi, 0, 63);
    if (lo > hi) return 0;
    // Shifting a 64-bit value by 64 is undefined, so hi 63 takes the full set. For 2..4 the result
    // is 31 & ~3 = 28, which is bins 2, 3 and 4.
    const Bins upTo = hi == 63 ? allBins : (Bins{1} << (hi + 1)) - 1;
    return upTo & ~((Bins{1} << lo) - 1);
}

std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator) {
    // Division truncates toward zero, so a negative inexact quotient needs one less: -63 / 5 gives
    // -12 and becomes -13. The denominator must be positive.
    const std::int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

struct Octant {
    std::int32_t rowX, rowY, columnX, columnY;
};

constexpr std::array<Octant, 8> octants{{{1, 0, 0, 1},
                                         {1, 0, 0, -1},
                                         {-1, 0, 0, 1},
                                         {-1, 0, 0, -1},
                                         {0, 1, 1, 0},
                                         {0, 1, -1, 0},
                                         {0, -1, 1, 0},
                                         {0, -1, -1, 0}}};

}  // namespace

// The origin is marked here because the octants start at distance 1; its own opacity is not
// tested.
void fovAddRaycast(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX, std::int32_t originY) {
    if (!vis.inClip(originX, originY)) return;
    if (fov.inClip(originX, originY)) fov.set(originX, originY, fov.get(originX, originY) | mask);
    for (const Octant& o : octants)
        fovAddOctant(vis, fov, mask, originX, originY, o.rowX, o.rowY, o.columnX, o.columnY);
}

void fovAddOctant(VisMap vis, VisMap fov, std::uint32_t mask, std::int32_t originX, std::int32_t originY,
                  std::int32_t rowX, std::int32_t rowY, std::int32_t columnX, std::int32_t columnY) {
    // Tiles outside the VisMap's clipping rectangle count as opaque.
    auto blocks = [&](std::int64_t x, std::int64_t y) {
        return !vis.inClip(x, y) || (vis.get(x, y) & opaqueBit) != 0;
    };
    Bins open = allBins;
    for (std::int64_t d = 1; open != 0; ++d) {
        const std::int64_t rowStartX = originX + d * rowX, rowStartY = originY + d * rowY;
        const std::int64_t rowEndX = rowStartX + d * columnX, rowEndY = rowStartY + d * columnY;
        // A row is an axis-parallel segment: one missing the rectangle closes every bin.
        if (std::min(rowStartX, rowEndX) > vis.clipMaxX || std::max(rowStartX, rowEndX) < vis.clipMinX ||
            std::min(rowStartY, rowEndY) > vis.clipMaxY || std::max(rowStartY, rowEndY) < vis.clipMinY)
            return;
        // Gathered separately so that a wall does not hide its neighbours in the same row.
        Bins blocked = 0;
        for (std::int64_t i = 0; i <= d; ++i) {
            const std::int64_t x = rowStartX + i * columnX, y = rowStartY + i * columnY;
            // Slopes to the tile's corners, scaled to 63. For d = 3, i = 1 they are 63 / 7 = 9 and
            // 189 / 5 = 37, so bins 8..37 are tested for sight but only 9..36 are blocked.
            const std::int64_t a = floorDivide(63 * (2 * i - 1), 2 * d + 1);
            const std::int64_t b = floorDivide(63 * (2 * i + 1), 2 * d - 1);
            // The tile beside the diagonal one, in the previous row, closes the upper half at
            // once, before the diagonal tile is tested.
            if (i == d && blocks(x - rowX, y - rowY)) open &= ~binRange(32, 63);
            if ((open & binRange(a - 1, b)) != 0 && fov.inClip(x, y)) fov.set(x, y, fov.get(x, y) | mask);
            if (blocks(x, y)) blocked |= binRange(a, b - 1);
        }
        open &= ~blocked;
    }
}

}  // namespace qorc::vision
