// The vision functions on a 1024 x 1024 map, per tile, against plain C++ loops doing the same
// work on std::vector grids (no descriptors, no checks, direct indexing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

#include "scriptdata/ArrayContext.h"
#include "scriptdata/VisionBinding.h"

namespace {

constexpr int side = 1024;
constexpr int tiles = side * side;
constexpr int radiusTiles = 32;
// The ray clip covers tiles 448 to 575 on both axes. The origin lies inside it but off centre, 64
// tiles from the low border and 63 from the high one.
constexpr int clipOrigin = 448, clipSide = 128, origin = 512;

// The low 24 bits carry a light value below 30000 and the high byte carries flags chosen by
// divisibility, so neighbouring tiles take different branches. Cell 30 gets light 1110 with bits
// 24, 25 and 30; cell 210 adds bit 28. The product i * 37 stays below 39 million for this map,
// well inside an int.
std::uint32_t patternCell(int i) {
    const auto light = static_cast<std::uint32_t>((i * 37) % 30000);
    return light | (i % 3 == 0 ? 1u << 24 : 0) | (i % 5 == 0 ? 1u << 25 : 0) | (i % 7 == 0 ? 1u << 28 : 0) |
           (i % 2 == 0 ? 1u << 30 : 0);
}

// Walls scattered through the ray clip and ray targets along its border.
std::uint32_t rayCell(int x, int y) {
    const bool inClip =
        x >= clipOrigin && x < clipOrigin + clipSide && y >= clipOrigin && y < clipOrigin + clipSide;
    if (!inClip) return 0;
    const bool border = x == clipOrigin || y == clipOrigin || x == clipOrigin + clipSide - 1 ||
                        y == clipOrigin + clipSide - 1;
    // Tiles within three steps of the origin (dx plus dy) never become walls, so no ray is stopped
    // right at its start. A border tile can be both target and wall.
    const bool wall = (x * 31 + y * 17) % 23 == 0 && std::abs(x - origin) + std::abs(y - origin) > 3;
    return (border ? 1u << 27 : 0) | (wall ? 1u << 26 : 0);
}

// Owns the arrays that the C functions reach by ID: four bytes per tile for vis and fov, one for
// light. The descriptors from map() carry only IDs, so the object has to stay alive while they are
// in use.
struct EngineMaps {
    EngineMaps() {
        visID = context.newArray(tiles * 4);
        fovID = context.newArray(tiles * 4);
        lightID = context.newArray(tiles);
    }
    std::uint8_t* bytes(int id) { return static_cast<std::uint8_t*>(context.getArrayInfo(id).data); }
    // Writes the vis array only, row by row. The callback is a plain function pointer, so a lambda
    // passed here cannot capture anything.
    void fill(std::uint32_t (*cell)(int x, int y)) {
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const std::uint32_t value = cell(x, y);
                // The array is raw bytes, so the cell is copied in rather than stored through a
                // cast pointer.
                std::memcpy(bytes(visID) + (y * side + x) * 4, &value, 4);
            }
    }
    // The last four values are the clip's corner and size; here the clip is the whole map.
    qorC_accel_vision_map_t map(int id) const { return {context.getID(), id, side, side, 0, 0, side, side}; }

    qorc::ArrayContext context;
    int visID, fovID, lightID;
};

void BM_UpdateLightMap(benchmark::State& state) {
    EngineMaps maps;
    // Flattens x and y to the same index the plain loop passes to patternCell, so both benchmarks
    // work on identical cells.
    maps.fill([](int x, int y) { return patternCell(y * side + x); });
    const auto vis = maps.map(maps.visID), light = maps.map(maps.lightID);
    for (auto _ : state) qorC_accel_vision_updateLightMap(&vis, &light, 0.5f);
    state.SetItemsProcessed(state.iterations() * tiles);
}
BENCHMARK(BM_UpdateLightMap);

void BM_UpdateLightMapPlain(benchmark::State& state) {
    std::vector<std::uint32_t> vis(tiles);
    std::vector<std::uint8_t> light(tiles);
    for (int i = 0; i < tiles; ++i) vis[static_cast<std::size_t>(i)] = patternCell(i);
    float factor = 0.5f;
    benchmark::DoNotOptimize(factor);  // a run-time value, as the engine gets it
    const double f = factor;
    for (auto _ : state) {
        for (std::size_t i = 0; i < vis.size(); ++i) {
            const std::uint32_t c = vis[i];
            // Sign-extends the low 24 bits: the left shift drops the flag byte and the right shift
            // copies bit 23 down, so 0xFFFFFF becomes -1.
            const std::int32_t l = static_cast<std::int32_t>(c << 8) >> 8;
            const bool shadow = (c & (1u << 28)) != 0;
            // Bit 28 suppresses the lit value even when bit 24 is set. The division drops the
            // fraction, so 1110 gives 11.
            const std::int32_t lit = ((c & (1u << 24)) != 0 && !shadow) ? l / 100 : 0;
            // The mask covers bits 25 and 29; either one gives a minimum brightness, which is
            // lower under bit 28. Cell 30 therefore ends with max(11, 91) = 91, and cell 210 with
            // 25.
            const std::int32_t floor = (c & (0x11u << 25)) != 0 ? (shadow ? 25 : 91) : 0;
            const std::int32_t target = (c & (1u << 30)) != 0 ? std::max(lit, floor) : 0;
            // Blends towards the target from the previous pass's result. With target 91 and factor
            // 0.5, a tile starting at 0 goes 45, 68, 79, 85 and settles at 90, because the cast
            // below drops the fraction. The clamp keeps that cast within a byte.
            const double value = std::clamp(target * f + light[i] * (1 - f), 0.0, 255.0);
            light[i] = static_cast<std::uint8_t>(value);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * tiles);
}
BENCHMARK(BM_UpdateLightMapPlain);

// The full 65 x 65 square, 4225 tiles, including corners that lie beyond the radius.
constexpr int radialSquare = (2 * radiusTiles + 1) * (2 * radiusTiles + 1);

void BM_LightApplyRadial(benchmark::State& state) {
    EngineMaps maps;
    const auto vis = maps.map(maps.visID);
    for (auto _ : state) qorC_accel_vision_lightApplyRadial(&vis, origin, origin, 0, radiusTiles * 256, 1);
    state.SetItemsProcessed(state.iterations() * radialSquare);
}
BENCHMARK(BM_LightApplyRadial);

void BM_LightApplyRadialPlain(benchmark::State& state) {
    std::vector<std::uint32_t> vis(tiles);
    // Radii are in 1/256 of a tile, so r1 is 8192. They must differ, since their difference is the
    // divisor below.
    const std::int64_t r0 = 0, r1 = radiusTiles * 256, v = 1;
    for (auto _ : state) {
        for (int y = origin - radiusTiles; y <= origin + radiusTiles; ++y)
            for (int x = origin - radiusTiles; x <= origin + radiusTiles; ++x) {
                const std::int64_t dx = x - origin, dy = y - origin;
                // The factor 65536 is 256 squared and brings the root into the radii's unit: an
                // offset of (3, 4) gives 1280.
                const auto d =
                    static_cast<std::int64_t>(std::sqrt(static_cast<double>((dx * dx + dy * dy) * 65536)));
                // Falls linearly from v at r0 to 0 at r1, and the clamp makes it 0 beyond. In
                // whole numbers with v = 1, the centre adds 8192 / 8192 = 1 and offset (3, 4) adds
                // 6912 / 8192 = 0; the tile is still read and written.
                const std::int64_t amount = (r1 - std::clamp(d, r0, r1)) * v / (r1 - r0);
                std::uint32_t& c = vis[static_cast<std::size_t>(y * side + x)];
                // The sum wraps within the low 24 bits, so a carry cannot reach the flag byte.
                c = (c & 0xFF000000u) | ((c + static_cast<std::uint32_t>(amount)) & 0xFFFFFFu);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * radialSquare);
}
BENCHMARK(BM_LightApplyRadialPlain);

constexpr int rayClipTiles = clipSide * clipSide;

void BM_FovAddRaycast(benchmark::State& state) {
    EngineMaps maps;
    maps.fill(rayCell);
    const qorC_accel_vision_map_t vis{maps.context.getID(), maps.visID, side,     side,
                                      clipOrigin,           clipOrigin, clipSide, clipSide};
    // Copying the descriptor gives both maps the same clip; only the array differs.
    qorC_accel_vision_map_t fov = vis;
    fov.array = maps.fovID;
    for (auto _ : state) qorC_accel_vision_fovAddRaycast(&vis, &fov, 1, origin, origin);
    state.SetItemsProcessed(state.iterations() * rayClipTiles);
}
BENCHMARK(BM_FovAddRaycast);

// Follows one ray from the origin in direction (dx, dy) and sets bit 0 of the fov tiles it enters,
// until it leaves the clip or meets a wall. It does not stop at the target. At least one of dx and
// dy must be nonzero, or the position would never change.
void castPlain(const std::vector<std::uint32_t>& vis, std::vector<std::uint32_t>& fov, int dx, int dy) {
    const int lo = clipOrigin, hi = clipOrigin + clipSide - 1;
    auto inClip = [&](int x, int y) { return x >= lo && x <= hi && y >= lo && y <= hi; };
    auto at = [](int x, int y) { return static_cast<std::size_t>(y * side + x); };
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0), ax = std::abs(dx), ay = std::abs(dy);
    // u and t are the scaled distances to the next tile edge in x and y, and the smaller one
    // decides the step. Direction (2, 1) starts with u = 1 and t = 2 and steps x, y, x to reach
    // (2, 1). An axis without movement gets a huge value, so it is never picked.
    std::int64_t u = dx == 0 ? 2147483647 : ay, t = dy == 0 ? 2147483647 : ax;
    int x = origin, y = origin;
    while (true) {
        const bool xStep = u < t;
        if (xStep) {
            x += sx;
            if (dx != 0) u += 2 * ay;
        } else {
            y += sy;
            if (dy != 0) t += 2 * ax;
        }
        if (!inClip(x, y)) return;
        // Marked before the wall test, so the wall itself becomes visible. The bit is only ever
        // set, so repeated passes need no reset.
        fov[at(x, y)] |= 1;
        if ((vis[at(x, y)] & (1u << 26)) == 0) continue;
        // At a wall, a slanted ray also marks the next tile along the axis it did not just step
        // on. A ray parallel to an axis marks both tiles beside the wall.
        const int nx = dx == 0 ? 1 : (dy == 0 ? 0 : (xStep ? 0 : sx));
        const int ny = dy == 0 ? 1 : (dx == 0 ? 0 : (xStep ? sy : 0));
        if (inClip(x + nx, y + ny)) fov[at(x + nx, y + ny)] |= 1;
        if ((dx == 0 || dy == 0) && inClip(x - nx, y - ny)) fov[at(x - nx, y - ny)] |= 1;
        return;
    }
}

void BM_FovAddRaycastPlain(benchmark::State& state) {
    std::vector<std::uint32_t> vis(tiles), fov(tiles);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) vis[static_cast<std::size_t>(y * side + x)] = rayCell(x, y);
    for (auto _ : state) {
        for (int y = clipOrigin; y < clipOrigin + clipSide; ++y)
            for (int x = clipOrigin; x < clipOrigin + clipSide; ++x) {
                if ((vis[static_cast<std::size_t>(y * side + x)] & (1u << 27)) == 0) continue;
                // Casts only when the offset has no common divisor above 1: (-64, -63) gets a ray,
                // (-64, -62) does not.
                if (std::gcd(x - origin, y - origin) <= 1) castPlain(vis, fov, x - origin, y - origin);
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * rayClipTiles);
}
BENCHMARK(BM_FovAddRaycastPlain);

}  // namespace
