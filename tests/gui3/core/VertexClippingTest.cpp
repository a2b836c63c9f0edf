/*
 * Tests the clipping of triangle lists to a rectangle. Hand-made triangles cover the main
 * outcomes: kept as is, dropped, or replaced by a polygon that is then split into triangles.
 * Further tests check ranges inside a larger vector and the colours and texture coordinates of new
 * vertices. The last large test clips random triangles and compares the remaining area with that
 * of a separate, simpler clipper written here in double precision.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gui3/core/VertexClipping.h"

namespace {

sf::Vertex v(float x, float y, sf::Color color = sf::Color::White) { return sf::Vertex({x, y}, color); }

// The reference clipper in intersectionArea repeats these bounds as the literals 0 and 10, so the
// two must be changed together.
const sf::FloatRect box(0, 0, 10, 10);

// With replaced false the triangle stays as it is and nothing is output. With replaced true the
// output stands in for it, and a count of 0 means that it is dropped.
struct TriangleCase {
    const char* name;
    sf::Vertex a, b, c;
    bool replaced;
    std::size_t outCount;
};

TEST(VertexClippingTest, TriangleCases) {
    // Touching the border counts as inside. The counts are polygon corners, not triangle vertices,
    // so a triangle cut by one side gives 4. In the last row the bounding box overlaps the
    // rectangle, but the edge runs along x + y = -0.5 and misses the corner at the origin, so a
    // bounding box test alone would not drop it.
    const std::vector<TriangleCase> cases = {
        {"inside", v(1, 1), v(9, 1), v(1, 9), false, 0},
        {"vertex on the border", v(0, 5), v(9, 1), v(9, 9), false, 0},
        {"left by a hair", v(-0.001f, 0), v(-5, 5), v(-0.001f, 9), true, 0},
        {"wholly below", v(0, 11), v(5, 20), v(9, 11), true, 0},
        {"covers the rectangle", v(-100, -100), v(300, -100), v(-100, 300), true, 4},
        {"crosses one side", v(1, 1), v(20, 1), v(1, 5), true, 4},
        {"near a corner, passing outside", v(-1, 0.5f), v(0.5f, -1), v(-5, -5), true, 0},
    };
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<sf::Vertex> out;
        EXPECT_EQ(priv::clipVertexTriangle(c.a, c.b, c.c, box, out), c.replaced);
        EXPECT_EQ(out.size(), c.outCount);
    }
}

TEST(VertexClippingTest, RangeGrowsShrinksAndKeepsNeighbours) {
    std::vector<sf::Vertex> vertices = {
        v(-9, -9), v(1, 1),  v(9, 1),  v(1, 9),    // untouched before the range + inside triangle
        v(1, 1),   v(20, 1), v(1, 5),              // crossing: becomes two triangles
        v(-5, 0),  v(-6, 5), v(-5, 9), v(99, 99),  // dropped triangle; then a vertex after the range
    };
    // The range is 1 up to but not including 10, which is three triangles. The first stays, the
    // second grows from 3 to 6 vertices and the third disappears, so the total is again 11.
    clipVertices(vertices, 1, 10, box);
    ASSERT_EQ(vertices.size(), 11u - 3u + 3u);
    EXPECT_EQ(vertices.front().position, sf::Vector2f(-9, -9));
    EXPECT_EQ(vertices.back().position, sf::Vector2f(99, 99));
    EXPECT_EQ(vertices[1].position, sf::Vector2f(1, 1));
    // Positions 4 to 9 hold the two triangles that replaced the crossing one.
    for (std::size_t i = 4; i < 10; ++i) {
        EXPECT_LE(vertices[i].position.x, 10.f);
    }
}

TEST(VertexClippingTest, TrailingIncompleteTriangleIsLeftAndNothingPastTheRangeIsRead) {
    std::vector<sf::Vertex> vertices = {v(-5, 0), v(-6, 5), v(-5, 9), v(-5, 0), v(-6, 5)};
    clipVertices(vertices, box);
    // Five vertices make one whole triangle, which is dropped, and two left over that stay even
    // though they lie outside.
    ASSERT_EQ(vertices.size(), 2u);
    std::vector<sf::Vertex> ranged = {v(-5, 0), v(-6, 5), v(-5, 9), v(-1, -1)};
    clipVertices(ranged, 0, 100, box);  // an end past the vector is limited to it
    EXPECT_EQ(ranged.size(), 1u);
}

TEST(VertexClippingTest, HalfwayColourTruncatesEachHalf) {
    std::vector<sf::Vertex> out;
    // Edge from red at x = -10 to blue at x = 10 crosses the left side at its middle.
    ASSERT_TRUE(priv::clipVertexTriangle(v(-10, 5, sf::Color::Red), v(10, 5, sf::Color::Blue),
                                         v(10, 6, sf::Color::Blue), box, out));
    const auto crossing = std::find_if(out.begin(), out.end(),
                                       [](const sf::Vertex& x) { return x.position == sf::Vector2f(0, 5); });
    ASSERT_NE(crossing, out.end());
    // At the middle both ends have weight 0.5, and each product is cut before the two are added:
    // 127 + 127 gives alpha 254, not 255.
    EXPECT_EQ(crossing->color, sf::Color(127, 0, 127, 254));
}

TEST(VertexClippingTest, CoveringTriangleGivesTheCornersWithBarycentricColours) {
    // Texture coordinates equal the position plus 10 at all three vertices, so by linearity the
    // same holds at each new corner; (10, 10) must get (20, 20).
    std::vector<sf::Vertex> tri = {sf::Vertex({-10, -10}, sf::Color::White, {0, 0}),
                                   sf::Vertex({40, -10}, sf::Color::White, {50, 0}),
                                   sf::Vertex({-10, 40}, sf::Color::White, {0, 50})};
    clipVertices(tri, box);
    // The four corners of the rectangle become two triangles, hence 6 vertices.
    ASSERT_EQ(tri.size(), 6u);
    for (const sf::Vertex& x : tri) {
        EXPECT_TRUE(x.position.x == 0 || x.position.x == 10);
        EXPECT_TRUE(x.position.y == 0 || x.position.y == 10);
        EXPECT_NEAR(x.texCoords.x, x.position.x + 10, 1e-3);
        EXPECT_NEAR(x.texCoords.y, x.position.y + 10, 1e-3);
    }
}

// Area of a convex polygon clipped to a rectangle by Sutherland-Hodgman: an
// independent reference for the triangle clipper.
double polygonArea(const std::vector<sf::Vector2<double>>& p) {
    double twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) / 2;
}

// Cuts a polygon by one axis-aligned line, with axis 0 for x and anything else for y. It keeps the
// points inside in their order and adds a point wherever an edge crosses. Points on the line count
// as inside, and an empty polygon stays empty.
std::vector<sf::Vector2<double>> clipHalfPlane(const std::vector<sf::Vector2<double>>& in, int axis,
                                               double bound, bool keepBelow) {
    std::vector<sf::Vector2<double>> out;
    auto coord = [axis](const sf::Vector2<double>& p) { return axis == 0 ? p.x : p.y; };
    auto inside = [&](const sf::Vector2<double>& p) {
        return keepBelow ? coord(p) <= bound : coord(p) >= bound;
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto& cur = in[i];
        const auto& next = in[(i + 1) % in.size()];
        if (inside(cur)) {
            out.push_back(cur);
        }
        if (inside(cur) != inside(next)) {
            // The ends lie on different sides, so their coordinates differ and the divisor is not
            // zero. From 4 to 14 with a bound of 10, t is 0.6.
            const double t = (bound - coord(cur)) / (coord(next) - coord(cur));
            out.push_back(cur + (next - cur) * t);
        }
    }
    return out;
}

double intersectionArea(const sf::Vertex& a, const sf::Vertex& b, const sf::Vertex& c) {
    std::vector<sf::Vector2<double>> poly = {sf::Vector2<double>(a.position), sf::Vector2<double>(b.position),
                                             sf::Vector2<double>(c.position)};
    poly = clipHalfPlane(poly, 0, 0, false);
    poly = clipHalfPlane(poly, 0, 10, true);
    poly = clipHalfPlane(poly, 1, 0, false);
    poly = clipHalfPlane(poly, 1, 10, true);
    // After the four cuts fewer than three points may remain, which means there is no overlap to
    // measure.
    return poly.size() < 3 ? 0 : polygonArea(poly);
}

double trianglesArea(const std::vector<sf::Vertex>& t) {
    double sum = 0;
    // Writing i + 2 on the left avoids subtracting from an unsigned size, which would wrap for an
    // empty vector.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        sum += polygonArea({sf::Vector2<double>(t[i].position), sf::Vector2<double>(t[i + 1].position),
                            sf::Vector2<double>(t[i + 2].position)});
    }
    return sum;
}

TEST(VertexClippingTest, RandomTrianglesKeepExactlyTheIntersectionArea) {
    // The fixed seed repeats the same triangles on each run of a build, so a failing round can be
    // reproduced. The coordinates reach 15 units beyond the rectangle on every side, giving a mix
    // of inside, crossing and outside triangles.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-15.f, 25.f);
    for (int round = 0; round < 2000; ++round) {
        std::vector<sf::Vertex> tri = {v(coordinate(random), coordinate(random)),
                                       v(coordinate(random), coordinate(random)),
                                       v(coordinate(random), coordinate(random))};
        // Must be computed before the clipping, which changes the vector in place.
        const double expected = intersectionArea(tri[0], tri[1], tri[2]);
        clipVertices(tri, box);
        SCOPED_TRACE(round);
        ASSERT_EQ(tri.size() % 3, 0u);
        // The fixed part of the tolerance covers areas near zero, and the relative part covers
        // float rounding on larger ones. The area alone would not reveal a result of the right
        // size in the wrong place, hence the bounds checks below.
        EXPECT_NEAR(trianglesArea(tri), expected, 1e-3 + 1e-4 * expected);
        for (const sf::Vertex& x : tri) {
            EXPECT_GE(x.position.x, -1e-4f);
            EXPECT_LE(x.position.x, 10 + 1e-4f);
            EXPECT_GE(x.position.y, -1e-4f);
            EXPECT_LE(x.position.y, 10 + 1e-4f);
        }
    }
}

TEST(VertexClippingTest, VertexArrayIsClippedAsTriangles) {
    sf::VertexArray array(sf::Triangles);
    array.append(v(1, 1));
    array.append(v(20, 1));
    array.append(v(1, 5));
    clipVertices(array, box);
    // One crossing triangle gives a four-sided polygon and so two triangles, as with the vector
    // form.
    EXPECT_EQ(array.getVertexCount(), 6u);
}

}  // namespace
