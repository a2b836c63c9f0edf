#pragma once

#include <SFML/Graphics/Vertex.hpp>
#include <cstdint>
#include <span>

#include "gui3/core/VertexBuffer.h"

namespace gui3 {

class Renderer;

// Appends vertices to a buffer from a write position, overwriting what a previous
// paint left there; the owner cuts the buffer to getVertexCount() afterwards.
class Canvas {
public:
    Canvas(VertexBuffer& vertexBuffer, const Renderer* renderer);

    void addVertices(std::span<const sf::Vertex> run);
    void skip(std::uint32_t count);

    std::uint32_t getVertexCount() const { return vertexCount; }
    VertexBuffer& getVertexBuffer() const { return *vertexBuffer; }
    const Renderer& getRenderer() const { return *renderer; }

private:
    VertexBuffer* vertexBuffer;
    std::uint32_t vertexCount = 0;
    const Renderer* renderer;
};

}  // namespace gui3
