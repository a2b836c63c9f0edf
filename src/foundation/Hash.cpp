/*
 * Computes two integer hashes over a byte block and a BLAKE2s digest over a stream. The integer
 * hashes mix each byte with its distance from the end, while the digest reads the stream in
 * bounded chunks.
 */
#include "foundation/Hash.h"

#include <blake2.h>

#include <SFML/System/InputStream.hpp>
#include <algorithm>
#include <vector>

namespace hash {

namespace {

constexpr int64_t maxChunkSize = 65536;

// Sign-extends the byte: 0xFF becomes 0xFFFFFFFF, not 255. Dropping this would change the hash of
// data with bytes from 0x80 up.
uint32_t signedByte(const uint8_t* bytes, uint32_t index) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(bytes[index])));
}

std::string finish(blake2s_state& state) {
    std::string digest(BLAKE2S_OUTBYTES, '\0');
    blake2s_final(&state, reinterpret_cast<uint8_t*>(digest.data()), digest.size());
    return digest;
}

// Feeds exactly `size` bytes; false when the stream delivers fewer.
bool feed(sf::InputStream& stream, blake2s_state& state, std::vector<uint8_t>& chunk, int64_t size) {
    if (stream.read(chunk.data(), size) != size) return false;
    blake2s_update(&state, chunk.data(), static_cast<std::size_t>(size));
    return true;
}

}  // namespace

uint32_t dataHash32(const void* data, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t h = 0x9E3779B9u;
    for (uint32_t i = 0; i < size; ++i) {
        h += (signedByte(bytes, i) * 31u) ^ (size - 1 - i);
        h += (h << 6) ^ (h >> 2);
    }
    return h;
}

uint64_t dataHash64(const void* data, uint32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint64_t h = 0x79B9128C9E3786B3ull;
    for (uint32_t i = 0; i < size; ++i) {
        // Computed in 32 bits, wrapping there before it is widened; a 64-bit product would give
        // other hashes.
        const uint32_t t = (signedByte(bytes, i) * 63u) ^ (size - 1 - i);
        h += t;
        h += (h << 6) ^ (h >> 2);
    }
    return h;
}

std::string computeBlake256(sf::InputStream& stream) {
    if (stream.seek(0) != 0) return {};
    blake2s_state state;
    blake2s_init(&state, BLAKE2S_OUTBYTES);
    const int64_t size = stream.getSize();
    // A size of zero or below yields the digest of no bytes, not an empty string.
    if (size <= 0) return finish(state);
    const int64_t chunkSize = std::min(size, maxChunkSize);
    std::vector<uint8_t> chunk(static_cast<std::size_t>(chunkSize), 0);
    // 150000 bytes are read as 65536, 65536 and 18928.
    for (int64_t done = 0; done < size; done += chunkSize) {
        if (!feed(stream, state, chunk, std::min(chunkSize, size - done))) return {};
    }
    return finish(state);
}

}  // namespace hash
