/*
 * Measures the throughput of the 32-bit and 64-bit data hashes over 32-byte and 4096-byte inputs.
 * Each benchmark builds its input before the timed loop, so only hashing is timed.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/Hash.h"

namespace {

std::string sampleBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // The alphabet repeats every 26 bytes, so a 32-byte input ends in "abcdef".
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

void hash32(benchmark::State& state) {
    const std::string bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hash::dataHash32(bytes.data(), static_cast<uint32_t>(bytes.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(hash32)->Arg(32)->Arg(4096);

void hash64(benchmark::State& state) {
    const std::string bytes = sampleBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(hash::dataHash64(bytes.data(), static_cast<uint32_t>(bytes.size())));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(hash64)->Arg(32)->Arg(4096);

}  // namespace
