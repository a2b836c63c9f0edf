/*
 * Checks grid operations for field of view, shadow, perspective and light, mostly as scripts call
 * them. A script allocates a flat array in an ArrayContext and passes a descriptor with context,
 * array ID, size and clipping rectangle; the tests then read and write the same cells from C++.
 * VisMap cells are 32 bits wide, with flags beside a signed light value, and light map cells are
 * one byte. Descriptors are checked before any cell changes, and a refusal shows up as log lines.
 * The last tests leave Lua out and run shadowcasting on vectors.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "scriptdata/ArrayContext.h"
#include "scriptdata/VisionAccelerator.h"

namespace {

using namespace qorc::vision;
using Lines = std::vector<std::string>;

// Masks without shifting, so a light value can be combined with flag bits by OR. A negative value
// keeps its two's complement form within the light bits and leaves the flags clear.
constexpr std::uint32_t light(std::int32_t value) { return static_cast<std::uint32_t>(value) & lightBits; }

// Scripts make the grids with qorC_array_new and describe them with ffi.new; the tests read
// and write the cells from C++.
class VisionFFITest : public datatest::FFITest {
protected:
    // Sets ctx, C and map as Lua globals so that later chunks can use them. map defaults the
    // clipping rectangle to the whole grid; since 0 is true in Lua, an explicit clipping width of
    // 0 is kept and can be tested.
    VisionFFITest() : FFITest({"ArrayBinding.h", "VisionBinding.h"}) {
        luatest::run(L, R"(
            ctx = ...
            C = ffi.C
            function map(array, w, h, cx, cy, cw, ch)
                return ffi.new('qorC_accel_vision_map_t', ctx, array, w, h, cx or 0, cy or 0, cw or w, ch or h)
            end
        )",
                     context.getID());
    }

    // A handle only: the cells live in the context's array, and copying a Grid does not copy them.
    struct Grid {
        int id;
        int width;
        int cellSize;
    };

    // The length is in bytes, for example 3 * 2 * 4 = 24, and must equal what a descriptor of the
    // same size expects. Tests rely on new cells being zero.
    Grid grid(int width, int height, int cellSize = 4) {
        return Grid{luatest::eval<int>(L, "return C.qorC_array_new(ctx, ...)", width * height * cellSize),
                    width, cellSize};
    }
    // Cells are stored row by row. A one-byte cell lands in the lowest byte of the zeroed result
    // on a little-endian host. The coordinates are not checked, and clipping plays no part here.
    std::uint32_t get(const Grid& g, int x, int y) {
        std::uint32_t cell = 0;
        std::memcpy(&cell, bytes(g) + (y * g.width + x) * g.cellSize, static_cast<std::size_t>(g.cellSize));
        return cell;
    }
    // For a one-byte grid only the lowest byte of the value is stored.
    void set(const Grid& g, int x, int y, std::uint32_t cell) {
        std::memcpy(bytes(g) + (y * g.width + x) * g.cellSize, &cell, static_cast<std::size_t>(g.cellSize));
    }
    std::vector<std::uint8_t> snapshot(const Grid& g) {
        const auto info = context.getArrayInfo(g.id);
        return {bytes(g), bytes(g) + info.size};
    }
    // Runs a script line with the grids' IDs as the globals a, b, c.
    void call(const std::string& code, const Grid& a, const Grid& b = {}, const Grid& c = {}) {
        // A grid left out arrives as ID 0, so the code should name only the grids that were
        // passed. Each call overwrites all three globals.
        luatest::run(L, "a, b, c = ...; " + code, a.id, b.id, c.id);
    }

    // Owns the arrays behind every Grid of a test; its ID is what scripts receive as ctx.
    qorc::ArrayContext context;
    datatest::LogCapture log{{"VisionAccelerator"}};

private:
    // Looks the array up again on every access instead of keeping a pointer.
    std::uint8_t* bytes(const Grid& g) { return static_cast<std::uint8_t*>(context.getArrayInfo(g.id).data); }
};

TEST_F(VisionFFITest, DescriptorChecksAndTheirLogTexts) {
    const Grid vis = grid(3, 2);
    // With one byte per cell this array has 6 bytes, too short for a 3x2 VisMap but right for a
    // 3x2 light map.
    const Grid small = grid(3, 2, 1);
    const Grid empty = grid(0, 0);
    const struct {
        std::string descriptor;
        // Empty means the descriptor is accepted. A refusal ends with the operation's own line,
        // preceded by a more exact reason except for nil and for zero sizes.
        Lines log;
    } cases[] = {
        {"map(a, 3, 2)", {}},
        {"map(b, 3, 2)",
         {"VisMap size mismatch (size: 3x2; expected array length: 24, actual array length: 6)",
          "Invalid VisMap passed to perspectiveFill"}},
        {"map(a, 3, 2, 1, 1, 3, 2)",
         {"Invalid VisMap clipping rectangle (1, 1; 3x2) for VisMap size (3x2)",
          "Invalid VisMap passed to perspectiveFill"}},
        {"map(a, 3, 2, 0, 0, 0, 2)",
         {"Invalid VisMap clipping rectangle (0, 0; 0x2) for VisMap size (3x2)",
          "Invalid VisMap passed to perspectiveFill"}},
        {"map(a, 0, 2)", {"Invalid VisMap passed to perspectiveFill"}},
        {"map(a, -3, 2)", {"Invalid VisMap size (-3x2)", "Invalid VisMap passed to perspectiveFill"}},
        {"map(a + 100, 3, 2)",
         {"VisMap size mismatch (size: 3x2; expected array length: 24, actual array length: 0)",
          "Invalid VisMap passed to perspectiveFill"}},
        {"ffi.new('qorC_accel_vision_map_t', ctx + 1, a, 3, 2, 0, 0, 3, 2)",
         {"Error retrieving VisMap data: Attempt to access invalid array context " +
              std::to_string(context.getID() + 1),
          "Invalid VisMap passed to perspectiveFill"}},
        {"nil", {"Invalid VisMap passed to perspectiveFill"}},
        // Computed in 32 bits, 32768 x 32768 x 4 would wrap to 0 and match the empty array,
        // and 2147483647 + 1 would pass as a clipping edge.
        {"map(c, 32768, 32768)",
         {"VisMap size mismatch (size: 32768x32768; expected array length: 4294967296, actual array length: "
          "0)",
          "Invalid VisMap passed to perspectiveFill"}},
        // In signed 64 bits the largest grid's length would overflow.
        {"map(c, 2147483647, 2147483647, 0, 0, 1, 1)",
         {"VisMap size mismatch (size: 2147483647x2147483647; expected array length: 18446744056529682436, "
          "actual array length: 0)",
          "Invalid VisMap passed to perspectiveFill"}},
        {"map(a, 3, 2, 2147483647, 0, 1, 2)",
         {"Invalid VisMap clipping rectangle (2147483647, 0; 1x2) for VisMap size (3x2)",
          "Invalid VisMap passed to perspectiveFill"}},
    };
    for (const auto& c : cases) {
        // A new capture per case, so lines from earlier cases do not count.
        datatest::LogCapture capture{{"VisionAccelerator"}};
        call("C.qorC_accel_vision_perspectiveFill(" + c.descriptor + ")", vis, small, empty);
        EXPECT_EQ(capture.texts(), c.log) << c.descriptor;
        // The last cell shows whether the fill ran. It is reset afterwards so the next case starts
        // from 0.
        EXPECT_EQ(get(vis, 2, 1), c.log.empty() ? perspectiveBit : 0u) << c.descriptor;
        set(vis, 2, 1, 0);
    }
    datatest::LogCapture lightMapCapture{{"VisionAccelerator"}};
    // The 6-byte array refused above as a VisMap passes here, because a light map is measured at
    // one byte per cell.
    call("C.qorC_accel_vision_updateLightMap(map(a, 3, 2), map(b, 3, 2), 1)", vis, small);
    EXPECT_EQ(lightMapCapture.texts(), Lines{});
}

TEST_F(VisionFFITest, AnInvalidLaterMapLeavesEveryGridUntouched) {
    const Grid vis = grid(3, 2), fov = grid(3, 2), bad = grid(3, 2);
    set(vis, 1, 1, light(8000));
    set(fov, 1, 1, 1);
    // The third map's clipping width of 4 exceeds its 3 columns. The first two maps are valid, and
    // fov cell (1, 1) matches mask 1, so an early start would set visibleBit in vis.
    call("C.qorC_accel_vision_fovUpdateVisMapFlags(map(a, 3, 2), map(b, 3, 2), map(c, 3, 2, 0, 0, 4, 2), 1)",
         vis, fov, bad);
    // Takes the last line only, since the clipping error is logged before it.
    EXPECT_EQ(log.texts().back(), "Invalid RevealMap passed to fovUpdateVisMapFlags");
    EXPECT_EQ(get(vis, 1, 1), light(8000));
}

TEST_F(VisionFFITest, MapsOfDifferentSizesAreRefused) {
    // 3x2 and 2x3 grids have equally long arrays, so the length check passes and only comparing
    // the dimensions can refuse them.
    const Grid vis = grid(3, 2), fov = grid(2, 3), reveal = grid(3, 2), lightMap = grid(2, 3, 1);
    // Every cell gets light and several flags, so that either setting or clearing something would
    // change the snapshot.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) set(vis, x, y, light(9000) | visibleBit | perspectiveBit | rayTargetBit);
    set(fov, 1, 2, 1);
    const auto visBefore = snapshot(vis), fovBefore = snapshot(fov), revealBefore = snapshot(reveal);
    call("C.qorC_accel_vision_fovReveal(map(a, 3, 2), map(b, 2, 3), map(c, 3, 2))", vis, fov, reveal);
    // Swaps the last two maps, so the mismatch is now in the third and has to be found there too.
    call("C.qorC_accel_vision_fovReveal(map(a, 3, 2), map(c, 3, 2), map(b, 2, 3))", vis, fov, reveal);
    call("C.qorC_accel_vision_fovUpdateVisMapFlags(map(a, 3, 2), map(b, 2, 3), map(c, 3, 2), 1)", vis, fov,
         reveal);
    call("C.qorC_accel_vision_fovAddRaycast(map(a, 3, 2), map(b, 2, 3), 1, 0, 0)", vis, fov);
    call("C.qorC_accel_vision_updateLightMap(map(a, 3, 2), map(b, 2, 3), 1)", vis, lightMap);
    EXPECT_EQ(log.texts(), (Lines{"Maps of different sizes passed to fovReveal (3x2 and 2x3)",
                                  "Maps of different sizes passed to fovReveal (3x2 and 2x3)",
                                  "Maps of different sizes passed to fovUpdateVisMapFlags (3x2 and 2x3)",
                                  "Maps of different sizes passed to fovAddRaycast (3x2 and 2x3)",
                                  "Maps of different sizes passed to updateLightmap (3x2 and 2x3)"}));
    EXPECT_EQ(snapshot(vis), visBefore);
    EXPECT_EQ(snapshot(fov), fovBefore);
    EXPECT_EQ(snapshot(reveal), revealBefore);
    EXPECT_EQ(snapshot(lightMap), std::vector<std::uint8_t>(6, 0));
}

TEST_F(VisionFFITest, CirclesCountTilesWithinTheRadius) {
    const Grid fov = grid(11, 11);
    // Writes the value 6 around (5, 5). A radius of 256 is one tile, so the centre and its four
    // direct neighbours are covered, while the diagonals at about 1.41 tiles are not.
    call("C.qorC_accel_vision_fovAddCircle(map(a, 11, 11), 6, 5, 5, 256)", fov);
    int covered = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x) covered += get(fov, x, y) == 6 ? 1 : 0;
    EXPECT_EQ(covered, 5);
    EXPECT_EQ(get(fov, 4, 5), 6u);
    EXPECT_EQ(get(fov, 5, 6), 6u);
    EXPECT_EQ(get(fov, 4, 4), 0u);
    // Clears just the bits of the mask: 6 without 2 leaves 4.
    call("C.qorC_accel_vision_fovClear(map(a, 11, 11), 2)", fov);
    EXPECT_EQ(get(fov, 5, 5), 4u);

    const Grid vis = grid(11, 11);
    // 255 is slightly less than one tile, which leaves the centre alone.
    call("C.qorC_accel_vision_shadowAddCircle(map(a, 11, 11), 5, 5, 255)", vis);
    EXPECT_EQ(get(vis, 5, 5), shadowBit);
    EXPECT_EQ(get(vis, 4, 5), 0u);
    // Radii of 32768 and more stay defined: the whole clipping rectangle lies inside.
    call("C.qorC_accel_vision_perspectiveAddCircle(map(a, 11, 11, 2, 2, 7, 7), 5, 5, 2147483647)", vis);
    // The rectangle starts at (2, 2) and is 7 wide and high, so it covers 2 to 8 inclusive and (1,
    // 1) lies outside.
    EXPECT_EQ(get(vis, 2, 2), perspectiveBit);
    EXPECT_EQ(get(vis, 8, 8), perspectiveBit);
    EXPECT_EQ(get(vis, 1, 1), 0u);
    call("C.qorC_accel_vision_perspectiveClear(map(a, 11, 11, 2, 2, 1, 1))", vis);
    EXPECT_EQ(get(vis, 2, 2), 0u);
    // Removes the shadow but keeps the perspective flag that the large circle added to the same
    // cell.
    call("C.qorC_accel_vision_shadowClear(map(a, 11, 11))", vis);
    EXPECT_EQ(get(vis, 5, 5), perspectiveBit);
}

TEST_F(VisionFFITest, RaysStopAtWallsAndMarkTheirNeighbours) {
    const Grid vis = grid(8, 5), fov = grid(8, 5);
    set(vis, 3, 2, rayTargetBit);
    set(vis, 4, 2, opaqueBit);
    call("C.qorC_accel_vision_fovAddRaycast(map(a, 8, 5), map(b, 8, 5), 1, 2, 2)", vis, fov);
    // The ray goes on past its target (3, 2) until the wall at (4, 2). The wall is marked too,
    // along with (4, 1) and (4, 3) beside it.
    for (auto [x, y] : {std::pair{3, 2}, {4, 2}, {4, 1}, {4, 3}})
        EXPECT_EQ(get(fov, x, y), 1u) << x << "," << y;
    EXPECT_EQ(get(fov, 5, 2), 0u);
    // The origin is not marked merely because a ray starts there; here it has no rayTargetBit of
    // its own.
    EXPECT_EQ(get(fov, 2, 2), 0u);
    // An origin outside the VisMap's clipping rectangle casts nothing.
    const auto before = snapshot(fov);
    call("C.qorC_accel_vision_fovAddRaycast(map(a, 8, 5, 3, 0, 5, 5), map(b, 8, 5), 2, 2, 2)", vis, fov);
    EXPECT_EQ(snapshot(fov), before);
}

TEST_F(VisionFFITest, OnlyRaysOfShortestOffsetAreCast) {
    const Grid vis = grid(8, 5), fov = grid(8, 5);
    set(vis, 4, 2, rayTargetBit);
    // The target's offset (2, 0) is a multiple of (1, 0), so it starts no ray. That direction is
    // covered only when (3, 2) is a target, as set below.
    call("C.qorC_accel_vision_fovAddRaycast(map(a, 8, 5), map(b, 8, 5), 1, 2, 2)", vis, fov);
    EXPECT_EQ(snapshot(fov), std::vector<std::uint8_t>(8 * 5 * 4, 0));
    set(vis, 3, 2, rayTargetBit);
    set(vis, 2, 2, rayTargetBit);
    call("C.qorC_accel_vision_fovAddRaycast(map(a, 8, 5), map(b, 8, 5), 1, 2, 2)", vis, fov);
    // The ray through (3, 2) runs to the edge at x = 7. The origin is marked this time because it
    // now carries rayTargetBit.
    for (int x = 2; x < 8; ++x) EXPECT_EQ(get(fov, x, 2), 1u) << x;
    EXPECT_EQ(get(fov, 1, 2), 0u);
    // A diagonal ray steps y on ties: (2,2) -> (2,3) -> (3,3) -> (3,4).
    set(vis, 3, 3, rayTargetBit);
    // Uses the value 2 so that the diagonal's marks differ from the 1s of the earlier casts.
    call("C.qorC_accel_vision_fovAddRaycast(map(a, 8, 5), map(b, 8, 5), 2, 2, 2)", vis, fov);
    EXPECT_EQ(get(fov, 2, 3), 2u);
    EXPECT_EQ(get(fov, 3, 3), 2u);
    EXPECT_EQ(get(fov, 3, 4), 2u);
}

TEST_F(VisionFFITest, RevealNeedsBrightUnshadowedTiles) {
    const Grid vis = grid(5, 1), fov = grid(5, 1), reveal = grid(5, 1);
    // 7650 is the lowest light that reveals, and 7649 just misses it. The third cell is bright but
    // shadowed, the fourth is negative and the last is the largest positive light.
    const std::uint32_t cells[] = {light(7650), light(7649), light(9000) | shadowBit, light(-7650),
                                   light(0x7FFFFF)};
    for (int x = 0; x < 5; ++x) {
        set(vis, x, 0, cells[x]);
        set(fov, x, 0, 5);
        set(reveal, x, 0, 8);
    }
    call("C.qorC_accel_vision_fovReveal(map(a, 5, 1), map(b, 5, 1), map(c, 5, 1))", vis, fov, reveal);
    // Revealing ORs the fov bits into the reveal map: 8 | 5 = 13. Refused cells keep their 8.
    const std::uint32_t expected[] = {13, 8, 8, 8, 13};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(get(reveal, x, 0), expected[x]) << x;

    // The mask picks bits in both maps: fov 5 has no bit 8, so the cell is not visible, while
    // reveal 13 has it.
    call("C.qorC_accel_vision_fovUpdateVisMapFlags(map(a, 5, 1), map(b, 5, 1), map(c, 5, 1), 8)", vis, fov,
         reveal);
    EXPECT_EQ(get(vis, 0, 0), light(7650) | revealedBit);
    call("C.qorC_accel_vision_fovUpdateVisMapFlags(map(a, 5, 1), map(b, 5, 1), map(c, 5, 1), 4)", vis, fov,
         reveal);
    EXPECT_EQ(get(vis, 0, 0), light(7650) | visibleBit | revealedBit);
    // Cell 1 had reveal value 8 and so matched the previous mask. Under mask 4 it no longer does,
    // and revealedBit is gone: each update replaces both flags instead of adding to them.
    EXPECT_EQ(get(vis, 1, 0), light(7649) | visibleBit);
}

TEST_F(VisionFFITest, RadialLightFallsLinearlyBetweenTheRadii) {
    const Grid vis = grid(9, 9);
    set(vis, 4, 4, visibleBit | light(-5));
    // The full 1000 applies up to 256, one tile, and falls to 0 at 768, three tiles. Light is
    // added to what the cell holds, so the centre becomes -5 + 1000 = 995 and keeps its flag.
    call("C.qorC_accel_vision_lightApplyRadial(map(a, 9, 9), 4, 4, 256, 768, 1000)", vis);
    EXPECT_EQ(get(vis, 4, 4), visibleBit | light(995));
    for (auto [x, y] : {std::pair{3, 4}, {5, 4}, {4, 3}, {4, 5}}) EXPECT_EQ(get(vis, x, y), light(1000));
    // Two tiles are 512, so the light is 1000 * (768 - 512) / (768 - 256) = 500.
    EXPECT_EQ(get(vis, 6, 4), light(500));
    EXPECT_EQ(get(vis, 7, 4), 0u);
    EXPECT_EQ(get(vis, 8, 4), 0u);

    const Grid flat = grid(9, 9);
    // The inner radius exceeds the outer one, so there is no falloff. (3, 3) at about 362 gets the
    // full -3, while (2, 4) at exactly 512 gets nothing.
    call("C.qorC_accel_vision_lightApplyRadial(map(a, 9, 9), 4, 4, 512, 256, -3)", flat);
    EXPECT_EQ(get(flat, 3, 3), light(-3));
    EXPECT_EQ(get(flat, 2, 4), 0u);
    // Extreme radii and intensity: 64-bit arithmetic, the light wraps modulo 2^24.
    const Grid extreme = grid(3, 3);
    call("C.qorC_accel_vision_lightApplyRadial(map(a, 3, 3), 1, 1, -2147483648, 2147483647, 2147483647)",
         extreme);
    // At distance 0 the result is (2^31 - 1)^2 / (2^32 - 1), cut to 1073741823. That is 2^30 - 1,
    // so all the light bits end up set.
    EXPECT_EQ(get(extreme, 1, 1), light(1073741823));
}

TEST_F(VisionFFITest, LightMapBlendsTowardTheTarget) {
    const Grid vis = grid(7, 1), lightMap = grid(7, 1, 1);
    // The target is the light divided by 100 and cut, so 150 gives 1. It needs perspectiveBit, and
    // revealed or lit floor cells have a minimum that shadow lowers.
    const std::uint32_t cells[] = {
        light(9000) | visibleBit,                                  // no perspective: target 0
        light(9000) | visibleBit | perspectiveBit,                 // 90
        light(30000) | visibleBit | perspectiveBit,                // 300, stored as 255
        revealedBit | perspectiveBit,                              // floor 91
        revealedBit | shadowBit | perspectiveBit | light(9000),    // shadowed floor 25
        litFloorBit | perspectiveBit | light(-9000) | visibleBit,  // floor 91 over a negative light
        light(150) | visibleBit | perspectiveBit,                  // 1
    };
    for (int x = 0; x < 7; ++x) {
        set(vis, x, 0, cells[x]);
        set(lightMap, x, 0, 200);
    }
    // A factor of 0.5 goes halfway from the old 200 to the target: 100 for target 0 and 145 for
    // target 90.
    call("C.qorC_accel_vision_updateLightMap(map(a, 7, 1), map(b, 7, 1), 0.5)", vis, lightMap);
    EXPECT_EQ(get(lightMap, 0, 0), 100u);
    EXPECT_EQ(get(lightMap, 1, 0), 145u);
    call("C.qorC_accel_vision_updateLightMap(map(a, 7, 1), map(b, 7, 1), 1)", vis, lightMap);
    const std::uint32_t exact[] = {0, 90, 255, 91, 25, 91, 1};
    for (int x = 0; x < 7; ++x) EXPECT_EQ(get(lightMap, x, 0), exact[x]) << x;
    // Factors that leave 0..255 are clamped before conversion; NaN stores 0.
    for (int x = 0; x < 7; ++x) set(lightMap, x, 0, 200);
    // A factor of 2 overshoots: 200 toward 0 gives -200, toward 90 gives -20 and toward 255 gives
    // 310, so the results clamp to 0, 0 and 255.
    call("C.qorC_accel_vision_updateLightMap(map(a, 7, 1), map(b, 7, 1), 2)", vis, lightMap);
    EXPECT_EQ(get(lightMap, 0, 0), 0u);
    EXPECT_EQ(get(lightMap, 1, 0), 0u);
    EXPECT_EQ(get(lightMap, 2, 0), 255u);
    call("C.qorC_accel_vision_updateLightMap(map(a, 7, 1), map(b, 7, 1), 0/0)", vis, lightMap);
    EXPECT_EQ(snapshot(lightMap), std::vector<std::uint8_t>(7, 0));
}

// Octant shadowcasting is engine-side only.
struct Room {
    // Members are initialised in declaration order, so fovCells can take its size from visCells.
    // Both use 4 bytes per cell and start at zero.
    Room(int w, int h) : width(w), height(h), visCells(std::size_t(w * h) * 4), fovCells(visCells.size()) {}

    // The clipping bounds here are inclusive maxima, unlike the width and height in a script's
    // descriptor. The view points into the vector, which must stay alive and keep its size while
    // the view is used.
    VisMap view(std::vector<std::uint8_t>& cells) const {
        return VisMap{width, height, 0, 0, width - 1, height - 1, cells.data()};
    }
    void wall(int x, int y) { view(visCells).set(x, y, opaqueBit); }
    bool seen(int x, int y) { return view(fovCells).get(x, y) != 0; }
    // Needs no rayTargetBit, unlike the raycast that scripts call: opaque cells alone decide what
    // is seen.
    void cast(int x, int y) { fovAddRaycast(view(visCells), view(fovCells), 1, x, y); }

    int width, height;
    std::vector<std::uint8_t> visCells, fovCells;
};

TEST(ShadowCastingTest, OpenRoomIsAllSeen) {
    Room room(9, 7);
    room.cast(2, 3);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_TRUE(room.seen(x, y)) << x << "," << y;
}

TEST(ShadowCastingTest, PillarHidesTheTileBehindIt) {
    Room room(9, 9);
    room.wall(4, 2);
    room.cast(4, 4);
    // The pillar itself is seen, as is the tile in front of it; the shadow begins at the next tile
    // in the column.
    EXPECT_TRUE(room.seen(4, 2));
    EXPECT_FALSE(room.seen(4, 1));
    EXPECT_FALSE(room.seen(4, 0));
    EXPECT_TRUE(room.seen(4, 3));
    EXPECT_TRUE(room.seen(0, 0));
    EXPECT_TRUE(room.seen(8, 8));
}

TEST(ShadowCastingTest, OriginOutsideTheRectangleSeesNothing) {
    Room room(4, 4);
    VisMap vis = room.view(room.visCells);
    // The rectangle now starts at column 2, which puts the origin (1, 1) outside although it is
    // still within the grid.
    vis.clipMinX = 2;
    fovAddRaycast(vis, room.view(room.fovCells), 1, 1, 1);
    EXPECT_EQ(room.fovCells, std::vector<std::uint8_t>(room.fovCells.size(), 0));
}

}  // namespace
