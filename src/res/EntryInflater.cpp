#include "res/EntryInflater.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace res {

namespace {

constexpr std::size_t headerSize = 4;
// Deflate cannot expand data by more than about 1032:1; a stated length beyond this
// bound cannot be genuine.
constexpr std::uint64_t maxExpansion = 1040;
constexpr std::uint64_t expansionSlack = 1024;
// The first buffer holds what most entries inflate to; a larger one is tried only
// after the stream proved to produce more than the buffer before.
constexpr std::uint64_t firstGuessRatio = 8;
constexpr std::uint64_t firstGuessSlack = 64 * 1024;
constexpr std::uint64_t growthFactor = 4;

}  // namespace

void EntryInflater::Release::operator()(libdeflate_decompressor* released) const {
    libdeflate_free_decompressor(released);
}

EntryInflater::EntryInflater() : decompressor(libdeflate_alloc_decompressor()) {
    if (!decompressor) throw std::bad_alloc();
}

EntryInflater::~EntryInflater() = default;

bool EntryInflater::inflate(std::vector<char>& block) { return inflate(block.data(), block.size(), block); }

bool EntryInflater::inflate(const char* block, std::size_t size, std::vector<char>& content) {
    if (size < headerSize) return false;
    std::uint32_t stated = 0;
    std::memcpy(&stated, block, headerSize);
    const std::uint64_t payload = size - headerSize;
    if (stated > payload * maxExpansion + expansionSlack) return false;

    std::uint64_t capacity = std::min<std::uint64_t>(stated, payload * firstGuessRatio + firstGuessSlack);
    std::vector<char> output;
    for (;;) {
        output.resize(capacity);
        // A non-null target even for an empty result.
        char emptyTarget = 0;
        std::size_t produced = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress(decompressor.get(), block + headerSize, payload,
                                       capacity > 0 ? output.data() : &emptyTarget, capacity, &produced);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE && capacity < stated) {
            capacity = std::min<std::uint64_t>(stated, capacity * growthFactor);
            continue;
        }
        if (result != LIBDEFLATE_SUCCESS || produced != stated) return false;
        content = std::move(output);
        return true;
    }
}

}  // namespace res
