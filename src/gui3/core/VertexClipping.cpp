/*
 * Cuts triangles to a rectangle and rebuilds the remainder as triangles. For a triangle that is
 * not wholly inside, clipVertexTriangle collects the corners of the overlap: its own inside
 * vertices, the points where its edges cross the rectangle's sides, and rectangle corners lying
 * within it. These are sorted by angle around the first one, which makes them a fan. clipVertices
 * then writes the fan back into the list as separate triangles and carries on behind them.
 */
#include "gui3/core/VertexClipping.h"

#include <algorithm>
#include <array>

#include "gui3/core/UtilitiesSf.h"

namespace {

struct Outside {
    bool left, right, top, bottom;

    bool any() const { return left || right || top || bottom; }
};

struct Bounds {
    float l, t, r, b;
};

// The comparisons are strict, so a point exactly on a side counts as inside.
Outside classify(const sf::Vector2f& p, const Bounds& bounds) {
    return {p.x<bounds.l, p.x> bounds.r, p.y<bounds.t, p.y> bounds.b};
}

float cross(sf::Vector2f u, sf::Vector2f v) { return u.x * v.y - u.y * v.x; }
float dot(sf::Vector2f u, sf::Vector2f v) { return u.x * v.x + u.y * v.y; }

// Blends from p at s = 0 to q at s = 1, applying the same share to colour and texture coordinates.
sf::Vertex interpolateEdge(const sf::Vertex& p, const sf::Vertex& q, sf::Vector2f point, float s) {
    return sf::Vertex(point, p.color * (1.f - s) + q.color * s, p.texCoords * (1.f - s) + q.texCoords * s);
}

// Solves p + t * d = start + u * along for each side and accepts it when t and u are both within 0
// to 1. For p (0, 0), q (10, 0) and a left side from (4, -5) to (4, 5), den is 100, t is 0.4 and u
// is 0.5, which gives the point (4, 0).
void appendEdgeCrossings(const sf::Vertex& p, const sf::Vertex& q, const sf::FloatRect& rect,
                         const Bounds& bounds, std::vector<sf::Vertex>& out) {
    const sf::Vector2f d = q.position - p.position;
    const struct {
        sf::Vector2f start, along;
    } sides[] = {
        {{bounds.l, bounds.t}, {rect.width, 0.f}},
        {{bounds.l, bounds.b}, {rect.width, 0.f}},
        {{bounds.l, bounds.t}, {0.f, rect.height}},
        {{bounds.r, bounds.t}, {0.f, rect.height}},
    };
    for (const auto& side : sides) {
        const float den = cross(d, side.along);
        // Zero means the edge is parallel to the side or has no length. Skipping it avoids a
        // division by zero here and keeps a zero-length edge from reaching the division by dot(d,
        // d).
        if (den == 0.f) {
            continue;
        }
        const sf::Vector2f sp = side.start - p.position;
        const float t = cross(sp, side.along) / den;
        const float u = cross(sp, d) / den;
        if (!(t >= 0.f && t <= 1.f && u >= 0.f && u <= 1.f)) {
            continue;
        }
        const sf::Vector2f point = p.position + t * d;
        const float s = dot(point - p.position, d) / dot(d, d);
        out.push_back(interpolateEdge(p, q, point, s));
    }
}

bool inUnitRange(float w) { return w >= 0.f && w <= 1.f; }

// Expresses the corner as weights of a, b and c that add up to 1. It lies in the triangle, border
// included, when all three are within 0 to 1, and the same weights then blend its colour and
// texture coordinates.
void appendCornerIfInside(const sf::Vertex& a, const sf::Vertex& b, const sf::Vertex& c, sf::Vector2f corner,
                          std::vector<sf::Vertex>& out) {
    const sf::Vector2f pa = a.position, pb = b.position, pc = c.position;
    const float den = (pc.x - pb.x) * (pa.y - pc.y) + (pb.y - pc.y) * (pa.x - pc.x);
    // A triangle without area has no such weights.
    if (den == 0.f) {
        return;
    }
    const float wa = ((pc.x - pb.x) * (corner.y - pc.y) + (pb.y - pc.y) * (corner.x - pc.x)) / den;
    const float wb = ((corner.y - pc.y) * (pa.x - pc.x) - (corner.x - pc.x) * (pa.y - pc.y)) / den;
    const float wc = 1.f - wa - wb;
    if (!inUnitRange(wa) || !inUnitRange(wb) || !inUnitRange(wc)) {
        return;
    }
    const sf::Color color = (a.color * wa + b.color * wb) + c.color * wc;
    const sf::Vector2f tex = c.texCoords * wc + b.texCoords * wb + a.texCoords * wa;
    out.emplace_back(corner, color, tex);
}

// Insertion sort: the angular rule can be inconsistent for near-collinear points
// under float rounding, which std::sort does not tolerate.
void arrangeAroundPivot(std::vector<sf::Vertex>& out, std::size_t firstIndex) {
    if (out.size() < 2) {
        return;
    }
    // The pivot sits just before the sorted part and does not move. The arranger holds a reference
    // to it, so it has to outlive the arranger.
    const sf::Vertex pivot = out[firstIndex - 1];
    const priv::VertexArranger before(pivot);
    for (std::size_t i = firstIndex + 1; i < out.size(); ++i) {
        const sf::Vertex moving = out[i];
        std::size_t j = i;
        while (j > firstIndex && before(moving, out[j - 1])) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = moving;
    }
}

}  // namespace

namespace priv {

// A negative cross product puts u first: (1, 0) against (0, 1) gives 1, so (0, 1) comes earlier.
// The sign suffices because the pivot is a corner or border point of a convex polygon, so the
// other points lie within half a turn of it.
bool VertexArranger::operator()(const sf::Vertex& u, const sf::Vertex& v) const {
    const sf::Vector2f du = u.position - pivot.position;
    const sf::Vector2f dv = v.position - pivot.position;
    const float turn = cross(du, dv);
    if (turn != 0.f) {
        return turn < 0.f;
    }
    return dot(du, du) > dot(dv, dv);
}

bool clipVertexTriangle(const sf::Vertex& a, const sf::Vertex& b, const sf::Vertex& c,
                        const sf::FloatRect& rect, std::vector<sf::Vertex>& out) {
    const Bounds bounds{rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    const std::array<const sf::Vertex*, 3> v{&a, &b, &c};
    const std::array<Outside, 3> o{classify(a.position, bounds), classify(b.position, bounds),
                                   classify(c.position, bounds)};
    if (!o[0].any() && !o[1].any() && !o[2].any()) {
        return false;
    }
    // All three vertices beyond the same side means no overlap. Returning true with nothing
    // appended tells the caller to drop the triangle.
    if ((o[0].left && o[1].left && o[2].left) || (o[0].right && o[1].right && o[2].right) ||
        (o[0].top && o[1].top && o[2].top) || (o[0].bottom && o[1].bottom && o[2].bottom)) {
        return true;
    }
    const std::size_t start = out.size();
    for (std::size_t i = 0; i < 3; ++i) {
        if (!o[i].any()) {
            out.push_back(*v[i]);
        }
    }
    constexpr std::array<std::array<std::size_t, 2>, 3> edges{{{0, 1}, {1, 2}, {0, 2}}};
    for (const auto& [from, to] : edges) {
        // An edge with both ends inside stays inside, as the rectangle is convex.
        if (o[from].any() || o[to].any()) {
            appendEdgeCrossings(*v[from], *v[to], rect, bounds, out);
        }
    }
    auto someOutside = [&](bool Outside::*first, bool Outside::*second) {
        return std::any_of(o.begin(), o.end(), [&](const Outside& x) { return x.*first || x.*second; });
    };
    // If no vertex lies left of or above this corner, the triangle can contain it only as one of
    // its own vertices, which has been collected already. The other three tests follow the same
    // reasoning.
    if (someOutside(&Outside::left, &Outside::top)) {
        appendCornerIfInside(a, b, c, {bounds.l, bounds.t}, out);
    }
    if (someOutside(&Outside::right, &Outside::top)) {
        appendCornerIfInside(a, b, c, {bounds.r, bounds.t}, out);
    }
    if (someOutside(&Outside::right, &Outside::bottom)) {
        appendCornerIfInside(a, b, c, {bounds.r, bounds.b}, out);
    }
    if (someOutside(&Outside::left, &Outside::bottom)) {
        appendCornerIfInside(a, b, c, {bounds.l, bounds.b}, out);
    }
    if (out.size() - start >= 2) {
        arrangeAroundPivot(out, start + 1);
    }
    return true;
}

}  // namespace priv

// Works with indices, because insert and erase can invalidate iterators. rangeEnd follows each
// change in length, so vertices behind the range are not clipped by mistake.
void clipVertices(std::vector<sf::Vertex>& vertices, unsigned int first, unsigned int end,
                  const sf::FloatRect& rect) {
    std::vector<sf::Vertex> out;
    std::size_t rangeEnd = std::min<std::size_t>(end, vertices.size());
    std::size_t i = first;
    while (i + 3 <= rangeEnd) {
        out.clear();
        if (!priv::clipVertexTriangle(vertices[i], vertices[i + 1], vertices[i + 2], rect, out)) {
            i += 3;
            continue;
        }
        const auto at = vertices.begin() + static_cast<std::ptrdiff_t>(i);
        if (out.size() < 3) {
            // The next triangle slides into position i, so i must not advance.
            vertices.erase(at, at + 3);
            rangeEnd -= 3;
            continue;
        }
        const std::size_t triangles = out.size() - 2;
        // A polygon of n corners needs n - 2 triangles, and three slots exist already. Five
        // corners make 3 triangles or 9 vertices, so 6 are inserted; the loop then overwrites all
        // 9 and leaves i behind them, so the new triangles are not clipped again.
        vertices.insert(at, 3 * (out.size() - 3), sf::Vertex());
        for (std::size_t k = 1; k <= triangles; ++k) {
            vertices[i++] = out[0];
            vertices[i++] = out[k];
            vertices[i++] = out[k + 1];
        }
        rangeEnd += 3 * (out.size() - 3);
    }
}

void clipVertices(std::vector<sf::Vertex>& vertices, const sf::FloatRect& rect) {
    clipVertices(vertices, 0, static_cast<unsigned int>(vertices.size()), rect);
}

// sf::VertexArray cannot insert or erase in the middle, so the work is done on a copy and written
// back after resizing.
void clipVertices(sf::VertexArray& vertices, const sf::FloatRect& rect) {
    std::vector<sf::Vertex> copy(vertices.getVertexCount());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        copy[i] = vertices[i];
    }
    clipVertices(copy, rect);
    vertices.resize(copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i) {
        vertices[i] = copy[i];
    }
}
