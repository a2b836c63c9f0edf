#pragma once

#include <cstdint>
#include <string>

namespace sf {
class InputStream;
}

namespace hash {

// The system's own non-cryptographic hashes of byte strings. dataHash32 decides the
// name hash and bucket of package entries, so its arithmetic must never change.
uint32_t dataHash32(const void* data, uint32_t size);
uint64_t dataHash64(const void* data, uint32_t size);

// The 32-byte BLAKE2s digest of the stream's whole content as raw bytes. A stream that
// cannot be rewound or ends before its stated size gives an empty string.
std::string computeBlake256(sf::InputStream& stream);

}  // namespace hash
