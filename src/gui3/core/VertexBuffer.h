#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstdint>
#include <span>
#include <vector>

namespace gui3 {

// A widget's triangle list, addressed in sections (start index and vertex count).
// Every section operation but fillSection checks its range and throws Error.
class VertexBuffer {
public:
    const std::vector<sf::Vertex>& getVertices() const { return vertices; }
    std::uint32_t getVertexCount() const { return static_cast<std::uint32_t>(vertices.size()); }

    // Sets the vertices of the section that lie inside the buffer.
    void fillSection(std::uint32_t start, std::uint32_t count, const sf::Vertex& vertex);
    void replace(std::vector<sf::Vertex>&& newVertices);

    std::vector<sf::Vertex> getSection(std::uint32_t start, std::uint32_t count) const;
    // Returns the section's count after clipping.
    std::uint32_t clipSection(std::uint32_t start, std::uint32_t count, const sf::FloatRect& rect);
    void transformSection(std::uint32_t start, std::uint32_t count, const sf::Transform& transform);
    void resizeSection(std::uint32_t start, std::uint32_t oldCount, std::uint32_t newCount);
    void rotateSection(std::uint32_t first, std::uint32_t middle, std::uint32_t last);
    void writeSection(std::uint32_t start, std::span<const sf::Vertex> run);

private:
    bool sectionFits(std::uint32_t start, std::uint32_t count) const;

    std::vector<sf::Vertex> vertices;
};

}  // namespace gui3
