/*
 * Measures writing and reading of ints and strings through DataStream against the same work done
 * with memcpy on a plain byte vector. The write cases start each iteration with an empty
 * container, so its growth is part of the time. The read cases encode their input once through a
 * DataStream before timing; the raw readers walk those exported bytes directly, and so depend on
 * the stream's layout. Each pair reports the same byte count, which makes the throughput figures
 * comparable.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/DataStream.h"

namespace {

constexpr int valueCount = 4096;

// Baseline: the same bytes appended with memcpy into a growing vector.
void rawWriteScalars(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<char> out;
        for (int i = 0; i < valueCount; ++i) {
            // Nothing is reserved, so the vector reallocates as it grows, and each resize also
            // zeroes the new bytes before memcpy fills them.
            const std::size_t at = out.size();
            out.resize(at + sizeof(int));
            std::memcpy(out.data() + at, &i, sizeof(int));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * valueCount * sizeof(int));
}
BENCHMARK(rawWriteScalars);

void streamWriteScalars(benchmark::State& state) {
    for (auto _ : state) {
        DataStream stream;
        for (int i = 0; i < valueCount; ++i) stream << i;
        benchmark::DoNotOptimize(stream.getData());
    }
    state.SetBytesProcessed(state.iterations() * valueCount * sizeof(int));
}
BENCHMARK(streamWriteScalars);

// rawReadScalars takes these bytes as bare ints in native byte order, with nothing before or
// between them. A change to how the stream writes an int would break that baseline.
std::vector<char> encodedInts() {
    DataStream stream;
    for (int i = 0; i < valueCount; ++i) stream << i;
    std::vector<char> bytes;
    stream.exportToVector(bytes);
    return bytes;
}

void rawReadScalars(benchmark::State& state) {
    const std::vector<char> bytes = encodedInts();
    for (auto _ : state) {
        long long sum = 0;
        // The bound stops before a partial int at the end. With 4096 values of 4 bytes it reads
        // 16,384 bytes and sums 0 to 4095, which is 8,386,560.
        for (std::size_t at = 0; at + sizeof(int) <= bytes.size(); at += sizeof(int)) {
            int value;
            std::memcpy(&value, bytes.data() + at, sizeof(int));
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * valueCount * sizeof(int));
}
BENCHMARK(rawReadScalars);

void streamReadScalars(benchmark::State& state) {
    DataStream stream;
    stream.openMemory(encodedInts());
    for (auto _ : state) {
        // The previous iteration read to the end, so the position has to go back to the start. The
        // data itself is loaded only once.
        stream.seek(0);
        long long sum = 0;
        for (int i = 0; i < valueCount; ++i) {
            int value = 0;
            stream >> value;
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * valueCount * sizeof(int));
}
BENCHMARK(streamReadScalars);

// At 35 characters it exceeds the inline buffer of the common standard libraries' strings, so a
// string built from it allocates.
const std::string sampleText = "textures/ground/meadow_grass_01.png";
constexpr int stringCount = 1024;

// Each record is a 4-byte length followed by the characters without a terminator, 39 bytes for the
// sample. An iteration writes 1024 of them, 39,936 bytes.
void rawWriteStrings(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<char> out;
        for (int i = 0; i < stringCount; ++i) {
            const auto length = static_cast<uint32_t>(sampleText.size());
            const std::size_t at = out.size();
            out.resize(at + 4 + length);
            std::memcpy(out.data() + at, &length, 4);
            std::memcpy(out.data() + at + 4, sampleText.data(), length);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * stringCount * (4 + sampleText.size()));
}
BENCHMARK(rawWriteStrings);

void streamWriteStrings(benchmark::State& state) {
    for (auto _ : state) {
        DataStream stream;
        for (int i = 0; i < stringCount; ++i) stream << sampleText;
        benchmark::DoNotOptimize(stream.getData());
    }
    state.SetBytesProcessed(state.iterations() * stringCount * (4 + sampleText.size()));
}
BENCHMARK(streamWriteStrings);

std::vector<char> encodedStrings() {
    DataStream stream;
    for (int i = 0; i < stringCount; ++i) stream << sampleText;
    std::vector<char> bytes;
    stream.exportToVector(bytes);
    return bytes;
}

// Expects the stream's strings in that same layout, a native 4-byte length and then the
// characters. The lengths are used unchecked, as the input comes from encodedStrings.
void rawReadStrings(benchmark::State& state) {
    const std::vector<char> bytes = encodedStrings();
    for (auto _ : state) {
        std::size_t total = 0;
        std::size_t at = 0;
        for (int i = 0; i < stringCount; ++i) {
            uint32_t length;
            std::memcpy(&length, bytes.data() + at, 4);
            std::string text(bytes.data() + at + 4, length);
            at += 4 + length;
            total += text.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * stringCount * (4 + sampleText.size()));
}
BENCHMARK(rawReadStrings);

void streamReadStrings(benchmark::State& state) {
    DataStream stream;
    stream.openMemory(encodedStrings());
    for (auto _ : state) {
        stream.seek(0);
        std::size_t total = 0;
        for (int i = 0; i < stringCount; ++i) {
            // A new string per read, as in the raw case, so both pay for its allocation instead of
            // reusing earlier capacity.
            std::string text;
            stream >> text;
            total += text.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * stringCount * (4 + sampleText.size()));
}
BENCHMARK(streamReadStrings);

}  // namespace
