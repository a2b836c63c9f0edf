/*
 * Checks the noise functions in gen against fixed values and against their formulas written out,
 * and checks that scripts get the same integer hash through LuaJIT's FFI as the engine computes.
 * The lookup tables behind the integer Perlin noise are ready once IntegerNoise::getInstance() has
 * run, so the test that reads them calls it first. A last test covers the clock offered to
 * scripts.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "DataTestSupport.h"
#include "noise/Noise.h"
#include "scriptdata/NoiseBinding.h"
#include "scriptdata/SystemBinding.h"

namespace {

TEST(NoiseTest, PermutationIsThePublishedTable) {
    // The checksum pins the order of the entries; the sorted copy shows that each value from 0 to
    // 255 occurs exactly once.
    EXPECT_EQ(crc32(0, gen::permutation.data(), static_cast<uInt>(gen::permutation.size())), 0x249D1776u);
    std::array<std::uint8_t, 256> sorted = gen::permutation;
    std::sort(sorted.begin(), sorted.end());
    std::array<std::uint8_t, 256> identity{};
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
}

TEST(NoiseTest, IntegerHashValues) {
    const struct {
        int x, y, z, value;
    } cases[] = {
        {0, 0, 0, 878055299},
        {1, 2, 3, 1350614992},
        {-1, 0, 0, 1952992822},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qorC_noise_gen3(c.x, c.y, c.z), c.value);
        EXPECT_EQ(gen::randomIntNoise3(c.x, c.y, c.z), c.value);
    }
    EXPECT_EQ(gen::randomIntNoise2(0, 0), 878055299);
    EXPECT_EQ(gen::randomIntNoise2(1, 2), 1801891001);
    // Even at the ends of the int range the hash must not turn negative.
    EXPECT_GE(qorC_noise_gen3(2147483647, -2147483647 - 1, 12345), 0);
}

TEST(NoiseTest, ValueNoise) {
    EXPECT_NEAR(gen::noise(0, 0, 0), -0.2817909839, 1e-7);
    EXPECT_NEAR(gen::noise(1, 0, 0), -0.2263730513, 1e-7);
    EXPECT_NEAR(gen::noise(0, 1, 0), 0.2043439848, 1e-7);
    // Wrapping arithmetic at the ends of the range stays defined.
    const float extreme = gen::noise(2147483647, 2147483647, -2147483647 - 1);
    EXPECT_TRUE(extreme > -1 && extreme <= 1);
}

TEST(NoiseTest, TablesFadeGradAndIntegerPerlinNoise) {
    IntegerNoise::getInstance();
    ASSERT_TRUE(gen::tablesGenerated);
    EXPECT_EQ(gen::p[0], 151);
    // p holds the permutation twice in a row, so this is the last entry of the second copy.
    EXPECT_EQ(gen::p[256 + 255], 180);
    // The curve 6t^5 - 15t^4 + 10t^3 scaled to 4096, with t as index / 256: index 128 is t = 0.5
    // and gives 2048.
    const std::array<std::pair<int, int>, 5> fades{
        {{0, 0}, {64, 424}, {128, 2048}, {192, 3672}, {255, 4095}}};
    for (const auto& [index, value] : fades)
        EXPECT_EQ(gen::fadeArray[static_cast<std::size_t>(index)], value);
    EXPECT_EQ(gen::fade(0x8000), 2048);
    EXPECT_EQ(gen::fade(0xFFFF), 4095);
    // Hash 12 picks y and x, both positive, hence 5 + 3. Hash 5 picks x and z and its lowest bit
    // negates x, hence -3 + 7.
    EXPECT_EQ(gen::grad(12, 3, 5, 7), 5 + 3);
    EXPECT_EQ(gen::grad(5, 3, 5, 7), -3 + 7);
    // The gradient choice of improved Perlin noise, written out as its selection rule.
    for (std::uint32_t hash = 0; hash < 32; ++hash) {
        const std::uint32_t h = hash & 15;
        const int x = 3, y = 50, z = 700;
        const int u = h < 8 ? x : y, v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
        EXPECT_EQ(gen::grad(hash, x, y, z), ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -v : v)) << hash;
    }
    // The weight counts in 4096ths, so 2048 is halfway from 100 to 300.
    EXPECT_EQ(gen::lerp(2048, 100, 300), 200);
    // Coordinates are fixed-point with 16 fraction bits. Shifted cell numbers are whole lattice
    // points, where gradient noise is zero; the point after the loop is (1.5, 2.25, 3.75).
    for (int cell : {0, 1, 7, -3, 255})
        EXPECT_EQ(gen::intNoise(cell << 16, (cell + 2) << 16, -cell << 16), 0);
    const int inside = gen::intNoise(0x18000, 0x24000, 0x3C000);
    EXPECT_NE(inside, 0);
    EXPECT_LE(std::abs(inside), 131072);
}

TEST(NoiseTest, RidgedMultifractalAndOctaveSums) {
    EXPECT_EQ(gen::ridgedMF(3, 4, 7, 2.0f, 0.5f, 1.0f, 0, 0.1f, 0.1f), 0.0f);
    const float n = gen::interpolatedNoise(0.3f, 0.4f, 7);
    // With one octave the result is a single term, taken at 3 * 0.1 and 4 * 0.1.
    EXPECT_FLOAT_EQ(gen::ridgedMF(3, 4, 7, 2.0f, 0.5f, 1.0f, 1, 0.1f, 0.1f),
                    (1 - std::fabs(n)) * (1 - std::fabs(n)) * 0.5f);
    EXPECT_EQ(gen::perlinNoise(0.3f, 0.4f, 0.5f, 0, 7), 0.0f);
    // The second octave doubles the coordinates and halves the weight.
    EXPECT_FLOAT_EQ(gen::perlinNoise(0.3f, 0.4f, 0.5f, 2, 7),
                    gen::interpolatedNoise(0.3f, 0.4f, 7) + 0.5f * gen::interpolatedNoise(0.6f, 0.8f, 7));
    // At whole coordinates the interpolation is the smoothed value itself.
    EXPECT_FLOAT_EQ(gen::interpolatedNoise(5, 6, 1), gen::smoothNoise(5, 6, 1));
    EXPECT_FLOAT_EQ(gen::interpolateCos(2, 4, 0.5f), 3);
    EXPECT_EQ(gen::clamp(1.5f), 1.0f);
    EXPECT_EQ(gen::clamp(-2.0f, -1.0f, 1.0f), -1.0f);
}

class NoiseFFITest : public datatest::FFITest {
protected:
    NoiseFFITest() : FFITest({"NoiseBinding.h", "SystemBinding.h"}) {}
};

TEST_F(NoiseFFITest, ScriptHashEqualsTheEngine) {
    const int mismatches = luatest::eval<int>(
        L, R"(
        local gen3 = ffi.C.qorC_noise_gen3
        local expected = ...
        local bad = 0
        for i = 1, #expected do
            local e = expected[i]
            if gen3(e[1], e[2], e[3]) ~= e[4] then bad = bad + 1 end
        end
        return bad
    )",
        [this] {
            // Builds a Lua list of rows {x, y, z, expected hash}. After each push the table being
            // filled is at -2, which is where rawseti stores into.
            lua_newtable(L);
            int index = 1;
            for (int x = -300; x <= 300; x += 7) {
                lua_newtable(L);
                const int values[] = {x, x * 31, -x * 977, gen::randomIntNoise3(x, x * 31, -x * 977)};
                for (int k = 0; k < 4; ++k) {
                    lua_pushinteger(L, values[k]);
                    lua_rawseti(L, -2, k + 1);
                }
                lua_rawseti(L, -2, index++);
            }
            return lua::Ref::pop(L);
        }());
    EXPECT_EQ(mismatches, 0);
}

TEST_F(NoiseFFITest, ClockNeverGoesBack) {
    // Equal readings are allowed, since two calls may fall into the same microsecond, but each
    // must be a whole number.
    EXPECT_TRUE(luatest::eval<bool>(L, R"(
        local clock = ffi.C.qorC_sys_getClockMicroseconds
        local last = clock()
        for i = 1, 10000 do
            local now = clock()
            if now < last or now ~= math.floor(now) then return false end
            last = now
        end
        return true
    )"));
}

}  // namespace
