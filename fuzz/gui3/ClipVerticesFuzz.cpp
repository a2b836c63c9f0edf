// Arbitrary float triangles (NaN and infinities included) clipped to an arbitrary
// rectangle, whole vector and sub-range.
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gui3/core/VertexClipping.h"

namespace {

// The next functions do not check bounds; callers must ask has() first for all the bytes they are
// about to take. That keeps offset at or below size, so the subtraction in has() cannot wrap.
struct Reader {
    const uint8_t* data;
    std::size_t size;
    std::size_t offset = 0;

    bool has(std::size_t bytes) const { return size - offset >= bytes; }
    float nextFloat() {
        float value = 0.f;
        // Copies the bits unchanged from a possibly unaligned position, so any float pattern can
        // come out, NaN included.
        std::memcpy(&value, data + offset, sizeof value);
        offset += sizeof value;
        return value;
    }
    std::uint8_t nextByte() { return data[offset++]; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    if (!in.has(4 * sizeof(float) + 2)) {
        return 0;
    }
    const sf::FloatRect rect(in.nextFloat(), in.nextFloat(), in.nextFloat(), in.nextFloat());
    const unsigned first = in.nextByte() % 8;
    const unsigned skipAtEnd = in.nextByte() % 8;
    std::vector<sf::Vertex> vertices;
    // Each vertex takes 17 bytes; a shorter tail is ignored.
    while (in.has(4 * sizeof(float) + 1)) {
        sf::Vertex vertex;
        vertex.position = {in.nextFloat(), in.nextFloat()};
        vertex.texCoords = {in.nextFloat(), in.nextFloat()};
        const std::uint8_t shade = in.nextByte();
        vertex.color = sf::Color(shade, static_cast<std::uint8_t>(shade * 7),
                                 static_cast<std::uint8_t>(~shade), shade | 1);
        vertices.push_back(vertex);
    }
    // Clips a copy, so the sub-range call below still starts from the original vertices.
    std::vector<sf::Vertex> whole = vertices;
    clipVertices(whole, rect);
    // Becomes 0 when the skip covers all vertices, and first may lie beyond end, so empty and
    // reversed ranges are tried too.
    const unsigned end = vertices.size() > skipAtEnd ? static_cast<unsigned>(vertices.size() - skipAtEnd) : 0;
    const std::size_t before = vertices.size();
    clipVertices(vertices, first, end, rect);
    // With 10 vertices and a skip of 3, end is 7, and at least 3 vertices must remain.
    if (before - end > vertices.size()) {
        std::abort();  // the vertices after the range must survive
    }
    return 0;
}
