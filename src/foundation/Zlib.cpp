#include "foundation/Zlib.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace zu {

namespace {

constexpr std::size_t headerSize = 4;
// Deflate cannot expand data by more than about 1032:1; a stated length beyond this
// bound cannot be genuine, so it is refused before anything is allocated.
constexpr uint64_t maxExpansion = 1040;
constexpr uint64_t expansionSlack = 1024;

template <typename Bytes>
bool compressBytes(Bytes& data, int level) {
    const uint64_t length = data.size();
    if (length > std::numeric_limits<uint32_t>::max()) return false;
    Bytes output(length + length / 10 + 16, '\0');
    const auto stated = static_cast<uint32_t>(length);
    std::memcpy(output.data(), &stated, headerSize);
    uLongf room = output.size() - headerSize;
    const int result = compress2(reinterpret_cast<Bytef*>(output.data() + headerSize), &room,
                                 reinterpret_cast<const Bytef*>(data.data()), length, level);
    if (result != Z_OK) return false;
    output.resize(headerSize + room);
    data = std::move(output);
    return true;
}

template <typename Bytes>
bool decompressBytes(Bytes& data) {
    if (data.size() < headerSize) return false;
    uint32_t stated = 0;
    std::memcpy(&stated, data.data(), headerSize);
    const uint64_t payload = data.size() - headerSize;
    if (stated > payload * maxExpansion + expansionSlack) return false;
    Bytes output(stated, '\0');
    uLongf produced = stated;
    // A non-null destination even for an empty result, so zlib can tell "no room" apart.
    Bytef emptyTarget = 0;
    Bytef* target = stated > 0 ? reinterpret_cast<Bytef*>(output.data()) : &emptyTarget;
    const int result = uncompress(target, &produced, reinterpret_cast<const Bytef*>(data.data() + headerSize),
                                  static_cast<uLong>(payload));
    if (result != Z_OK || produced != stated) return false;
    data = std::move(output);
    return true;
}

}  // namespace

bool compress(std::string& data, int level) { return compressBytes(data, level); }
bool compress(std::vector<char>& data, int level) { return compressBytes(data, level); }
bool decompress(std::string& data) { return decompressBytes(data); }
bool decompress(std::vector<char>& data) { return decompressBytes(data); }

}  // namespace zu
