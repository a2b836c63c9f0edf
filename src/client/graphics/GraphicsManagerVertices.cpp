/*
 * Implements the vertex buffer operations that scripts call by ID. Each edit looks its buffer up,
 * checks the index or range against the current size, and logs a warning and leaves the buffer
 * unchanged when that fails. Range sums are computed in 64 bits, so large 32-bit arguments cannot
 * wrap past a check. Buffers grow only through insertVertices and writeVertices, which both ask
 * fitsMaximum first. drawVertexBuffer does not draw; it only records the ID in drawQueue.
 */
#include <algorithm>
#include <cstring>

#include "client/graphics/GraphicsManager.h"
#include "client/graphics/PackedColor.h"

namespace qor {

namespace {

// Converts field by field, while writeVertices and readVertices copy raw bytes; a change to either
// vertex type has to keep both ways in agreement.
sf::Vertex toVertex(const qorC_gfx_vertex_t& vertex) {
    return sf::Vertex({vertex.x, vertex.y}, sf::Color(vertex.r, vertex.g, vertex.b, vertex.a),
                      {vertex.u, vertex.v});
}

qorC_gfx_vertex_t fromVertex(const sf::Vertex& vertex) {
    return {vertex.position.x, vertex.position.y, vertex.color.r,     vertex.color.g,
            vertex.color.b,    vertex.color.a,    vertex.texCoords.x, vertex.texCoords.y};
}

// Signed, so that comparing it with a negative index or offset does not turn that value into a
// huge unsigned one.
std::int64_t sizeOf(const GraphicsManager::VertexBuffer& buffer) {
    return static_cast<std::int64_t>(buffer.vertices.size());
}

// Only for values already checked to be non-negative, since -1 would become the largest size_t.
std::size_t at(std::int64_t index) { return static_cast<std::size_t>(index); }

}  // namespace

GraphicsManager::VertexBuffer* GraphicsManager::findBuffer(std::int32_t buffer) {
    return buffers.find(buffer);
}

// The ID is the index into the slots. An index in range is not enough: a slot whose valid flag is
// false also gives null.
const GraphicsManager::VertexBuffer* GraphicsManager::findBuffer(std::int32_t buffer) const {
    const auto& slots = buffers.getSlots();
    if (buffer < 0 || static_cast<std::size_t>(buffer) >= slots.size()) return nullptr;
    const VertexBuffer& found = slots[static_cast<std::size_t>(buffer)];
    return found.valid ? &found : nullptr;
}

// Takes the total size after growth, not the number of added vertices. Exactly maxVertexCount
// still fits, and callers must ask before they touch the vector.
bool GraphicsManager::fitsMaximum(std::int32_t buffer, std::int64_t newSize) const {
    if (newSize <= maxVertexCount) return true;
    logger.warn("Vertex buffer with ID '{}' would hold {} vertices, more than the maximum of {}", buffer,
                newSize, maxVertexCount);
    return false;
}

// The flag is set before the buffer enters the registry, because the const findBuffer treats a
// slot without it as absent.
std::int32_t GraphicsManager::newVertexBuffer() {
    VertexBuffer buffer;
    buffer.valid = true;
    return buffers.add(std::move(buffer));
}

// Only the slot range is checked here; the registry handles the removal itself.
void GraphicsManager::deleteVertexBuffer(std::int32_t buffer) {
    if (buffer < 0 || static_cast<std::size_t>(buffer) >= buffers.getSlots().size()) {
        logger.warn("Attempt to delete invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    buffers.remove(buffer);
}

bool GraphicsManager::isVertexBufferIDValid(std::int32_t buffer) const {
    return findBuffer(buffer) != nullptr;
}

std::int32_t GraphicsManager::getVertexBufferSize(std::int32_t buffer) {
    const VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to get size of invalid vertex buffer with ID '{}'", buffer);
        return 0;
    }
    // The narrowing loses nothing, because fitsMaximum holds growth to 16777216 vertices, far
    // below the int32 limit.
    return static_cast<std::int32_t>(found->vertices.size());
}

// Empties the contents but keeps the buffer itself: its ID, texture, transform and place in
// drawQueue stay as they were.
void GraphicsManager::clearVertexBuffer(std::int32_t buffer) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to clear invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    found->vertices.clear();
    found->customDraws.clear();
}

void GraphicsManager::setVertexBufferTexture(std::int32_t buffer, std::int32_t page) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to set texture of invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    // The page number is stored as given, without a check that such a page exists. A new buffer
    // starts with -1.
    found->texture = page;
}

std::int32_t GraphicsManager::getVertexBufferTexture(std::int32_t buffer) const {
    const VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to get texture of invalid vertex buffer with ID '{}'", buffer);
        return -1;
    }
    return found->texture;
}

// Opens a gap of default vertices, which are white at position (0, 0), and shifts the later ones
// up. An offset equal to the size appends, so a buffer of 6 accepts offsets 0 to 6.
void GraphicsManager::insertVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to insert vertices into invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    const std::int64_t size = sizeOf(*found);
    if (offset < 0 || offset > size || count < 0) {
        logger.warn(
            "Out-of-range insertion of {} vertices at offset {} in vertex buffer with ID '{}' and size {}",
            count, offset, buffer, size);
        return;
    }
    // The sum is 64-bit because size is, so a count near the int32 limit is refused rather than
    // wrapped.
    if (!fitsMaximum(buffer, size + count)) return;
    found->vertices.insert(found->vertices.begin() + offset, at(count), sf::Vertex());
}

void GraphicsManager::removeVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr || offset < 0 || count < 0) {
        logger.warn("Attempt to remove vertices from invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    const std::int64_t size = sizeOf(*found);
    // Widening one operand before adding matters: offset 1 with count 2147483647 would overflow in
    // 32 bits. A range that ends exactly at the size is accepted.
    if (std::int64_t{offset} + count > size) {
        logger.warn("Out of range removal of  {} at offset {} in vertex buffer with ID '{}' and size {}",
                    count, offset, buffer, size);
        return;
    }
    // The vertices behind the range move down, so indices that a script holds beyond it now refer
    // to different vertices.
    found->vertices.erase(found->vertices.begin() + offset, found->vertices.begin() + offset + count);
}

// Replaces a whole vertex and does not grow the buffer; index must be below the size.
void GraphicsManager::setVertex(std::int32_t buffer, std::int32_t index, qorC_gfx_vertex_t vertex) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to set vertex in invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    if (index < 0 || index >= sizeOf(*found)) {
        logger.warn("Attempt to set invalid vertex at {} in vertex buffer with ID '{}'", index, buffer);
        return;
    }
    found->vertices[at(index)] = toVertex(vertex);
}

qorC_gfx_vertex_t GraphicsManager::getVertex(std::int32_t buffer, std::int32_t index) const {
    const VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to get vertex from invalid vertex buffer with ID '{}'", buffer);
        // Callers get a zero-filled record for a refused read, which looks the same as a real
        // vertex of zeros.
        return {};
    }
    if (index < 0 || index >= sizeOf(*found)) {
        logger.warn("Attempt to get invalid vertex at {} in vertex buffer with ID '{}'", index, buffer);
        return {};
    }
    return fromVertex(found->vertices[at(index)]);
}

// Copies within one buffer without changing its size, so both ranges must already fit. With size
// 10 and count 4, source and destination can each be at most 6.
void GraphicsManager::copyVertices(std::int32_t buffer, std::int32_t source, std::int32_t destination,
                                   std::int32_t count) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to perform vertex copy within invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    if (source < 0 || destination < 0) {
        logger.warn(
            "Attempt to copy invalid range of vertices (source '{}', dest '{}') in vertex buffer with ID "
            "'{}'",
            source, destination, buffer);
        return;
    }
    // A negative count is dropped without a warning, and this has to happen before the sums below,
    // where it would make a range seem to fit.
    if (count < 0) return;
    const std::int64_t size = sizeOf(*found);
    if (std::int64_t{source} + count > size || std::int64_t{destination} + count > size) {
        logger.warn(
            "Out-of-range copy of {} vertices from {} to {} in vertex buffer with ID '{}' and size {}", count,
            source, destination, buffer, size);
        return;
    }
    // Moving up by less than count has to run from the end. Copying 4 vertices from 0 to 2 writes
    // index 5 first; running forward would overwrite 2 and 3 before they were read.
    auto& vertices = found->vertices;
    // std::copy and std::copy_backward keep overlapping ranges intact.
    if (destination <= source)
        std::copy(vertices.begin() + source, vertices.begin() + source + count,
                  vertices.begin() + destination);
    else
        std::copy_backward(vertices.begin() + source, vertices.begin() + source + count,
                           vertices.begin() + destination + count);
}

// Overwrites from offset and extends the buffer when the range passes its end. The offset may
// equal the size but not exceed it, so no unset gap can arise. The caller must supply at least
// count records.
void GraphicsManager::writeVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                                    const qorC_gfx_vertex_t* vertices) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to write vertices to invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    const std::int64_t size = sizeOf(*found);
    if (offset < 0 || offset > size) {
        logger.warn("Out-of-range write of {} vertices to {} in vertex buffer with ID '{}' and size {}",
                    count, offset, buffer, size);
        return;
    }
    // A count of zero or less, or a null pointer, does nothing and gives no warning.
    if (count <= 0 || vertices == nullptr) return;
    const std::int64_t end = std::int64_t{offset} + count;
    if (!fitsMaximum(buffer, std::max(end, size))) return;
    // With size 4, offset 2 and count 5, end is 7: the buffer grows to 7, two vertices are
    // overwritten and three are new. The resize may move the storage, so the address for the copy
    // is taken afterwards.
    if (end > size) found->vertices.resize(at(end));
    // Valid only while qorC_gfx_vertex_t has the size and field order of sf::Vertex: two position
    // floats, four colour bytes and two texture floats, 20 bytes in all.
    std::memcpy(static_cast<void*>(found->vertices.data() + offset), vertices,
                at(count) * sizeof(sf::Vertex));
}

// Unlike writeVertices, this does not clip or extend: a range past the end is refused as a whole
// and the output array stays untouched. That array must have room for count records.
void GraphicsManager::readVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                                   qorC_gfx_vertex_t* vertices) const {
    const VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to read vertices from invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    const std::int64_t size = sizeOf(*found);
    if (offset < 0 || std::int64_t{offset} + count > size) {
        logger.warn("Out-of-range read of {} vertices from {} in vertex buffer with ID '{}' and size {}",
                    count, offset, buffer, size);
        return;
    }
    if (count <= 0 || vertices == nullptr) return;
    // Relies on the same shared layout as the copy in writeVertices.
    std::memcpy(vertices, found->vertices.data() + offset, at(count) * sizeof(sf::Vertex));
}

void GraphicsManager::setVertexPosition(std::int32_t buffer, std::int32_t index, double x, double y) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to set vertex position in invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    if (index < 0 || index >= sizeOf(*found)) {
        logger.warn("Attempt to set position of invalid vertex at {} in vertex buffer with ID '{}'", index,
                    buffer);
        return;
    }
    // Scripts pass doubles but SFML stores floats, so precision beyond a float is lost here.
    found->vertices[at(index)].position = {static_cast<float>(x), static_cast<float>(y)};
}

void GraphicsManager::setVertexColor(std::int32_t buffer, std::int32_t index, double color) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to set vertex color in invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    if (index < 0 || index >= sizeOf(*found)) {
        logger.warn("Attempt to set color of invalid vertex at {} in vertex buffer with ID '{}'", index,
                    buffer);
        return;
    }
    // The number is read as 0xRRGGBBAA: 4278190335 is 0xFF0000FF, opaque red. -1 wraps to
    // 0xFFFFFFFF, opaque white, and NaN gives transparent black.
    found->vertices[at(index)].color = unpackColor(lowBits(color, false));
}

void GraphicsManager::setVertexTextureCoordinate(std::int32_t buffer, std::int32_t index, double u,
                                                 double v) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to set vertex texture coordinates in invalid vertex buffer with ID '{}'",
                    buffer);
        return;
    }
    if (index < 0 || index >= sizeOf(*found)) {
        logger.warn(
            "Attempt to set texture coordinates of invalid vertex at {} in vertex buffer with ID '{}'", index,
            buffer);
        return;
    }
    // Stored as given, without a check against the size of the texture.
    found->vertices[at(index)].texCoords = {static_cast<float>(u), static_cast<float>(v)};
}

void GraphicsManager::setTransform(std::int32_t buffer, qorC_gfx_transform_t t) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to set transform of invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    // A translation is therefore read from m6 and m7, and the bottom row of the matrix from m2, m5
    // and m8.
    const auto f = [](double value) { return static_cast<float>(value); };
    // The record holds the matrix column by column.
    found->transform =
        sf::Transform(f(t.m0), f(t.m3), f(t.m6), f(t.m1), f(t.m4), f(t.m7), f(t.m2), f(t.m5), f(t.m8));
}

qorC_gfx_transform_t GraphicsManager::getTransform(std::int32_t buffer) const {
    const VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to get transform of invalid vertex buffer with ID '{}'", buffer);
        // An invalid buffer reports the identity, so a caller that applies the result changes
        // nothing.
        return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    }
    // A 4x4 column-major matrix; written back row by row.
    const float* m = found->transform.getMatrix();
    return {m[0], m[4], m[12], m[1], m[5], m[13], m[3], m[7], m[15]};
}

// Queues the buffer, or moves it to the end if it is queued already: with a queue of 3, 5, 7,
// drawing 3 again gives 5, 7, 3. An invalid ID is ignored without a warning.
void GraphicsManager::drawVertexBuffer(std::int32_t buffer) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) return;
    if (found->queued) {
        // The search is linear in the queue length and runs only for buffers already marked as
        // queued.
        auto entry = std::find(drawQueue.begin(), drawQueue.end(), buffer);
        if (entry != drawQueue.end()) drawQueue.erase(entry);
    } else {
        found->queued = true;
    }
    drawQueue.push_back(buffer);
}

}  // namespace qor
