/*
 * Writes runs of vertices one after another into a buffer, growing it only when the rest of it is
 * too short.
 */
#include "gui3/core/Canvas.h"

#include "foundation/Error.h"

namespace gui3 {

Canvas::Canvas(VertexBuffer& vertexBuffer, const Renderer* renderer)
    : vertexBuffer(&vertexBuffer), renderer(renderer) {
    if (renderer == nullptr) {
        throw Error("Failed to create canvas: renderer is null");
    }
}

void Canvas::addVertices(std::span<const sf::Vertex> run) {
    const auto count = static_cast<std::uint32_t>(run.size());
    if (count == 0) {
        return;
    }
    const std::uint32_t length = vertexBuffer->getVertexCount();
    // With 10 vertices present and 6 written, a run of 3 overwrites in place, while a run of 5
    // first turns the remaining 4 into 5.
    if (length - vertexCount < count) {
        vertexBuffer->resizeSection(vertexCount, length - vertexCount, count);
    }
    vertexBuffer->writeSection(vertexCount, run);
    vertexCount += count;
}

void Canvas::skip(std::uint32_t count) {
    vertexCount += count;
    // Growing here keeps vertexCount within the buffer, which the subtraction in addVertices
    // relies on.
    const std::uint32_t length = vertexBuffer->getVertexCount();
    if (length < vertexCount) {
        vertexBuffer->resizeSection(0, length, vertexCount);
    }
}

}  // namespace gui3
