/*
 * Compares the zu compression functions with direct zlib calls on the same generated text at the
 * same level. All four benchmarks share one lazily built input and report throughput in
 * uncompressed bytes, so compression and decompression figures can be set side by side. The zu
 * variants also copy their input string inside the timed loop.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "foundation/Zlib.h"

namespace {

constexpr int level = 8;

// Text-like content of 256 KiB that compresses moderately.
const std::string& sampleContent() {
    static const std::string content = [] {
        std::string text;
        uint32_t state = 7;
        while (text.size() < 256 * 1024) {
            // Unsigned arithmetic wraps modulo 2^32, so every run yields the same text. From 7 the
            // first state is 1025555898, which gives "entity 898 position 978".
            state = state * 1664525u + 1013904223u;
            text +=
                "entity " + std::to_string(state % 1000) + " position " + std::to_string(state >> 20) + "\n";
        }
        return text;
    }();
    return content;
}

void rawCompress(benchmark::State& state) {
    const std::string& input = sampleContent();
    std::string output(compressBound(input.size()), '\0');
    for (auto _ : state) {
        // compress2 reads the capacity from size and overwrites it with the packed length, so it
        // must be reset on each iteration.
        uLongf size = output.size();
        compress2(reinterpret_cast<Bytef*>(output.data()), &size,
                  reinterpret_cast<const Bytef*>(input.data()), input.size(), level);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(rawCompress);

void blockCompress(benchmark::State& state) {
    for (auto _ : state) {
        std::string data = sampleContent();
        benchmark::DoNotOptimize(zu::compress(data, level));
    }
    state.SetBytesProcessed(state.iterations() * sampleContent().size());
}
BENCHMARK(blockCompress);

void rawDecompress(benchmark::State& state) {
    const std::string& input = sampleContent();
    std::string packed(compressBound(input.size()), '\0');
    uLongf packedSize = packed.size();
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(input.data()), input.size(), level);
    // Exactly the uncompressed length, which uncompress needs as room for the whole result.
    std::string output(input.size(), '\0');
    for (auto _ : state) {
        uLongf size = output.size();
        uncompress(reinterpret_cast<Bytef*>(output.data()), &size,
                   reinterpret_cast<const Bytef*>(packed.data()), packedSize);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}
BENCHMARK(rawDecompress);

void blockDecompress(benchmark::State& state) {
    std::string packed = sampleContent();
    zu::compress(packed, level);
    for (auto _ : state) {
        std::string data = packed;
        benchmark::DoNotOptimize(zu::decompress(data));
    }
    state.SetBytesProcessed(state.iterations() * sampleContent().size());
}
BENCHMARK(blockDecompress);

}  // namespace
