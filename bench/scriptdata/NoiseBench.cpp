// Noise per sample: the integer hash (direct and from a JIT-compiled script loop) against XXH32
// of the same 12 bytes, fixed-point Perlin noise and the ridged multifractal against the float
// versions of a public single-header library.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <lua.hpp>
#include <stdexcept>
#include <string>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "noise/Noise.h"

namespace {

// One iteration of each benchmark takes 64 * 64 = 4,096 samples, and the item counts rely on that.
constexpr int side = 64;  // samples per run: side x side

void BM_Gen3(benchmark::State& state) {
    // Fetched once before the loop, so the timing covers noise() without the singleton access.
    const IntegerNoise& noise = IntegerNoise::getInstance();
    for (auto _ : state)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) benchmark::DoNotOptimize(noise.noise(x, y, 7));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_Gen3);

void BM_XXH32(benchmark::State& state) {
    for (auto _ : state)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Three 32-bit integers make up the 12 bytes hashed, with the same coordinates and
                // constant 7 as in BM_Gen3. Filling the array is part of the timed work.
                const std::int32_t key[3] = {x, y, 7};
                benchmark::DoNotOptimize(XXH32(key, sizeof(key), 0));
            }
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_XXH32);

// The script runs the whole grid itself, so the step from C++ into Lua is paid once per 4,096
// samples. Summing and returning the results keeps the calls in use.
void BM_Gen3ThroughFFI(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string chunk = R"(
        local ffi = require('ffi')
        ffi.cdef('int qorC_noise_gen3(int x, int y, int z);')
        local gen3 = ffi.C.qorC_noise_gen3
        return function(side)
            local sum = 0
            for y = 0, side - 1 do
                for x = 0, side - 1 do sum = sum + gen3(x, y, 7) end
            end
            return sum
        end
    )";
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        throw std::runtime_error(lua_tostring(L, -1));
    for (auto _ : state) {
        // The call consumes this copy and leaves the original function for the next iteration.
        lua_pushvalue(L, -1);
        lua_pushinteger(L, side);
        lua_call(L, 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        // Removes the returned sum; otherwise the next pushvalue would copy a number instead of
        // the function.
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations() * side * side);
    lua_close(L);
}
BENCHMARK(BM_Gen3ThroughFFI);

void BM_IntNoise(benchmark::State& state) {
    // The result is dropped. Calling it here keeps any first-use setup of the singleton out of the
    // timed loop.
    IntegerNoise::getInstance();
    for (auto _ : state)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                benchmark::DoNotOptimize(gen::intNoise(x * 7919, y * 6007, 0x28000));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_IntNoise);

// Samples the same points as BM_IntNoise when its arguments are read as 16.16 fixed point: 7919 /
// 65536 is about 0.1208, 6007 / 65536 about 0.0917, and 0x28000 / 65536 is 2.5. Change the two
// together. The trailing zeros ask for no wrap period.
void BM_StbPerlinNoise3(benchmark::State& state) {
    for (auto _ : state)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                benchmark::DoNotOptimize(stb_perlin_noise3(x * 0.1208f, y * 0.0917f, 2.5f, 0, 0, 0));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_StbPerlinNoise3);

// The values 2.0, 0.5, 1.0 and 6 also appear in BM_StbPerlinRidge6, so a change here needs the
// same change there to keep the work comparable.
void BM_RidgedMF6(benchmark::State& state) {
    for (auto _ : state)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                benchmark::DoNotOptimize(gen::ridgedMF(x, y, 3, 2.0f, 0.5f, 1.0f, 6, 0.05f, 0.05f));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_RidgedMF6);

// The 0.05 step is multiplied into the coordinates here, whereas BM_RidgedMF6 passes it as its
// last two arguments.
void BM_StbPerlinRidge6(benchmark::State& state) {
    for (auto _ : state)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                benchmark::DoNotOptimize(
                    stb_perlin_ridge_noise3(x * 0.05f, y * 0.05f, 0.5f, 2.0f, 0.5f, 1.0f, 6));
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_StbPerlinRidge6);

}  // namespace
