#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <vector>

// Replaces every triangle of vertices [first, end) by its part inside rect, in place;
// positions, colours and texture coordinates are interpolated at new vertices. The
// vector grows or shrinks and the vertices after the range move along. A trailing
// incomplete triangle is left as it is.
void clipVertices(std::vector<sf::Vertex>& vertices, unsigned int first, unsigned int end,
                  const sf::FloatRect& rect);
void clipVertices(std::vector<sf::Vertex>& vertices, const sf::FloatRect& rect);
// The array is taken to hold triangles.
void clipVertices(sf::VertexArray& vertices, const sf::FloatRect& rect);

namespace priv {

// False when the triangle lies wholly inside rect. Otherwise appends the clipped
// polygon to out in fan order around out[0]; fewer than three vertices drop it.
bool clipVertexTriangle(const sf::Vertex& a, const sf::Vertex& b, const sf::Vertex& c,
                        const sf::FloatRect& rect, std::vector<sf::Vertex>& out);

// Orders polygon corners by angle around the pivot, farther first on a tie.
class VertexArranger {
public:
    explicit VertexArranger(const sf::Vertex& pivot) : pivot(pivot) {}
    bool operator()(const sf::Vertex& u, const sf::Vertex& v) const;

private:
    const sf::Vertex& pivot;
};

}  // namespace priv
