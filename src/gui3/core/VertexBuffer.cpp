/*
 * Keeps one flat vertex list and edits it by index ranges. Range checks go through sectionFits
 * before vertices are touched, except where a method clamps or checks as it goes. Clipping and
 * resizing can change the length of a section, which shifts the vertices behind it. Whoever keeps
 * start indices of later sections has to adjust them by the same difference.
 */
#include "gui3/core/VertexBuffer.h"

#include <algorithm>

#include "foundation/Error.h"
#include "gui3/core/VertexClipping.h"

namespace gui3 {

// Adding in 64 bits keeps a large start plus count from wrapping round and passing as a small end.
bool VertexBuffer::sectionFits(std::uint32_t start, std::uint32_t count) const {
    return std::uint64_t{start} + count <= vertices.size();
}

// Clamps instead of throwing: with 10 vertices, start 8 and count 5 set just 8 and 9, and a start
// past the end sets nothing.
void VertexBuffer::fillSection(std::uint32_t start, std::uint32_t count, const sf::Vertex& vertex) {
    const std::uint64_t end = std::min<std::uint64_t>(std::uint64_t{start} + count, vertices.size());
    for (std::uint64_t i = start; i < end; ++i) {
        vertices[i] = vertex;
    }
}

void VertexBuffer::replace(std::vector<sf::Vertex>&& newVertices) {
    vertices = std::move(newVertices);
    newVertices.clear();
    newVertices.shrink_to_fit();
}

std::vector<sf::Vertex> VertexBuffer::getSection(std::uint32_t start, std::uint32_t count) const {
    if (!sectionFits(start, count)) {
        throw Error("Invalid section request (section end past end of buffer)");
    }
    return {vertices.begin() + start, vertices.begin() + start + count};
}

std::uint32_t VertexBuffer::clipSection(std::uint32_t start, std::uint32_t count, const sf::FloatRect& rect) {
    if (!sectionFits(start, count)) {
        throw Error("Invalid clipping request (section end past end of buffer)");
    }
    const auto before = static_cast<std::int64_t>(vertices.size());
    clipVertices(vertices, start, start + count, rect);
    // Vertices outside the section keep their number, so the change in buffer size is the change
    // in the section. If a section of 6 makes the buffer grow from 30 to 36, the result is 12; the
    // difference is signed because clipping can also shrink it.
    return static_cast<std::uint32_t>(count + (static_cast<std::int64_t>(vertices.size()) - before));
}

void VertexBuffer::transformSection(std::uint32_t start, std::uint32_t count,
                                    const sf::Transform& transform) {
    if (!sectionFits(start, count)) {
        throw Error("Invalid transformation request (section end past end of buffer)");
    }
    for (std::uint32_t i = start; i < start + count; ++i) {
        vertices[i].position = transform.transformPoint(vertices[i].position);
    }
}

// Changes the section at its tail: growth adds default vertices after the old ones, shrinking
// drops the last ones. Equal counts return before the range check.
void VertexBuffer::resizeSection(std::uint32_t start, std::uint32_t oldCount, std::uint32_t newCount) {
    if (oldCount == newCount) {
        return;
    }
    if (!sectionFits(start, oldCount)) {
        throw Error("Invalid section resize (section start past end of buffer)");
    }
    const auto sectionEnd = vertices.begin() + start + oldCount;
    if (newCount > oldCount) {
        vertices.insert(sectionEnd, newCount - oldCount, sf::Vertex());
    } else {
        vertices.erase(vertices.begin() + start + newCount, sectionEnd);
    }
}

// Moves [middle, last) in front of [first, middle), keeping the order within both. With 0, 3 and
// 9, vertices 3 to 8 land at 0 to 5 and the first three at 6 to 8.
void VertexBuffer::rotateSection(std::uint32_t first, std::uint32_t middle, std::uint32_t last) {
    if (!(first <= middle && middle <= last && last <= vertices.size())) {
        throw Error("Invalid section rotation");
    }
    std::rotate(vertices.begin() + first, vertices.begin() + middle, vertices.begin() + last);
}

// The end is checked per vertex, so those written before the throw stay written.
void VertexBuffer::writeSection(std::uint32_t start, std::span<const sf::Vertex> run) {
    std::uint64_t index = start;
    for (const sf::Vertex& vertex : run) {
        if (index >= vertices.size()) {
            throw Error("Invalid vertex section write (end of buffer passed)");
        }
        vertices[index++] = vertex;
    }
}

}  // namespace gui3
