/*
 * Tests a growable vertex buffer and the canvas that writes into it. Buffers are filled with
 * vertices whose x equals their index, so a list of x values shows what an operation moved, kept
 * or overwrote. The section operations run from a table that states the expected error and the
 * contents afterwards. The canvas tests then check that writing starts at the front of the buffer,
 * reuses the vertices already there and enlarges the buffer when it runs past the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "foundation/Error.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Renderer.h"
#include "gui3/core/VertexBuffer.h"

namespace {

using gui3::Canvas;
using gui3::Renderer;
using gui3::VertexBuffer;

// The x coordinate serves as the vertex's identity in these tests; y stays 0.
sf::Vertex at(float x) { return sf::Vertex({x, 0.f}); }

VertexBuffer numbered(int count) {
    VertexBuffer buffer;
    std::vector<sf::Vertex> vertices;
    for (int i = 0; i < count; ++i) {
        vertices.push_back(at(static_cast<float>(i)));
    }
    // The vertices are moved in, replacing the buffer's contents in one step.
    buffer.replace(std::move(vertices));
    return buffer;
}

std::vector<float> xs(const VertexBuffer& buffer) {
    std::vector<float> result;
    for (const sf::Vertex& v : buffer.getVertices()) {
        result.push_back(v.position.x);
    }
    return result;
}

// The contents are compared after failures as well, so a case also states what a rejected
// operation leaves behind.
struct SectionCase {
    const char* name;
    std::function<void(VertexBuffer&)> operation;
    const char* error;  // null when the operation succeeds
    std::vector<float> after;
};

TEST(VertexBufferTest, SectionOperationsCheckTheirRangesIn64Bits) {
    // Close enough to 2^32 that adding a small count wraps in 32 bits: 0xFFFFFFFE + 4 would be 2,
    // which looks like a valid end in a buffer of 4. The sums must be made in 64 bits for the
    // error to appear.
    const std::uint32_t nearWrap = 0xFFFFFFFEu;
    // Resizing takes a start, an old count and a new count. Growing 2 to 5 keeps vertices 1 and 2
    // and puts three default ones after them, while shrinking 3 to 1 keeps the first of the
    // section. Equal counts succeed even with a start past the end. Rotating takes first, middle
    // and an exclusive last, and brings the middle to the front: 0, 1, 2 with middle 1 becomes 1,
    // 2, 0.
    const std::vector<SectionCase> cases = {
        {"get inside",
         [](VertexBuffer& b) { EXPECT_EQ(b.getSection(1, 2).size(), 2u); },
         nullptr,
         {0, 1, 2, 3}},
        {"get past end",
         [](VertexBuffer& b) { b.getSection(3, 2); },
         "Invalid section request (section end past end of buffer)",
         {0, 1, 2, 3}},
        {"get wrapping start",
         [&](VertexBuffer& b) { b.getSection(nearWrap, 4); },
         "Invalid section request (section end past end of buffer)",
         {0, 1, 2, 3}},
        {"clip wrapping start",
         [&](VertexBuffer& b) {
             b.clipSection(nearWrap, 3, {0, 0, 1, 1});
         },
         "Invalid clipping request (section end past end of buffer)",
         {0, 1, 2, 3}},
        {"transform past end",
         [](VertexBuffer& b) { b.transformSection(2, 3, sf::Transform()); },
         "Invalid transformation request (section end past end of buffer)",
         {0, 1, 2, 3}},
        {"transform wrapping start",
         [&](VertexBuffer& b) { b.transformSection(nearWrap, 3, sf::Transform()); },
         "Invalid transformation request (section end past end of buffer)",
         {0, 1, 2, 3}},
        {"transform moves positions",
         [](VertexBuffer& b) { b.transformSection(1, 2, sf::Transform().translate(10.f, 0.f)); },
         nullptr,
         {0, 11, 12, 3}},
        {"resize equal counts past end",
         [&](VertexBuffer& b) { b.resizeSection(nearWrap, 7, 7); },
         nullptr,
         {0, 1, 2, 3}},
        {"resize past end",
         [](VertexBuffer& b) { b.resizeSection(3, 2, 1); },
         "Invalid section resize (section start past end of buffer)",
         {0, 1, 2, 3}},
        {"resize wrapping start",
         [&](VertexBuffer& b) { b.resizeSection(nearWrap, 3, 0); },
         "Invalid section resize (section start past end of buffer)",
         {0, 1, 2, 3}},
        {"grow 2 to 5", [](VertexBuffer& b) { b.resizeSection(1, 2, 5); }, nullptr, {0, 1, 2, 0, 0, 0, 3}},
        {"shrink 3 to 1", [](VertexBuffer& b) { b.resizeSection(0, 3, 1); }, nullptr, {0, 3}},
        {"rotate", [](VertexBuffer& b) { b.rotateSection(0, 1, 3); }, nullptr, {1, 2, 0, 3}},
        {"rotate first = middle", [](VertexBuffer& b) { b.rotateSection(1, 1, 3); }, nullptr, {0, 1, 2, 3}},
        {"rotate middle = last", [](VertexBuffer& b) { b.rotateSection(0, 4, 4); }, nullptr, {0, 1, 2, 3}},
        {"rotate out of order",
         [](VertexBuffer& b) { b.rotateSection(2, 1, 3); },
         "Invalid section rotation",
         {0, 1, 2, 3}},
        {"rotate past end",
         [](VertexBuffer& b) { b.rotateSection(0, 1, 5); },
         "Invalid section rotation",
         {0, 1, 2, 3}},
        {"write partly past end",
         [](VertexBuffer& b) {
             // Unlike the other failing cases, this one changes the buffer: the two vertices that
             // fit at positions 2 and 3 are written, and the error is raised for the third.
             const std::vector<sf::Vertex> run{at(7), at(8), at(9)};
             b.writeSection(2, run);
         },
         "Invalid vertex section write (end of buffer passed)",
         {0, 1, 7, 8}},
        {"fill clamps to the buffer",
         [](VertexBuffer& b) { b.fillSection(2, 100, at(5)); },
         nullptr,
         {0, 1, 5, 5}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new buffer holding 0 to 3 for every case keeps the cases independent of their order.
        VertexBuffer buffer = numbered(4);
        if (c.error != nullptr) {
            try {
                c.operation(buffer);
                // ADD_FAILURE does not leave the test, so the contents are still compared below.
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_EQ(e.getErrorText(), c.error);
            }
        } else {
            c.operation(buffer);
        }
        EXPECT_EQ(xs(buffer), c.after);
    }
}

TEST(VertexBufferTest, EmptySectionOfEmptyBufferAndReplace) {
    VertexBuffer buffer;
    EXPECT_TRUE(buffer.getSection(0, 0).empty());
    std::vector<sf::Vertex> source{at(1), at(2)};
    buffer.replace(std::move(source));
    EXPECT_TRUE(source.empty());  // NOLINT: the moved-from vector is left empty on purpose
    EXPECT_EQ(buffer.getVertexCount(), 2u);
    // A copy, not a reference, because the resize below may reallocate the storage.
    const sf::Vertex grown = buffer.getVertices()[0];
    buffer.resizeSection(0, 2, 3);
    EXPECT_EQ(buffer.getVertices()[0].position, grown.position);
    EXPECT_EQ(buffer.getVertices()[2].color, sf::Color::White);
}

TEST(VertexBufferTest, ClipSectionReportsTheNewCountAndKeepsTheRest) {
    VertexBuffer buffer;
    // A triangle crossing the right side of (0,0,10,10) becomes a quadrilateral.
    buffer.replace({at(-50), sf::Vertex({1, 1}), sf::Vertex({20, 1}), sf::Vertex({1, 5}), at(99)});
    // The four-sided result is stored as two triangles, so the section grows from 3 to 6 vertices
    // and the buffer from 5 to 8. The markers at -50 and 99 show that the neighbours are kept.
    EXPECT_EQ(buffer.clipSection(1, 3, {0, 0, 10, 10}), 6u);
    EXPECT_EQ(buffer.getVertexCount(), 8u);
    EXPECT_EQ(buffer.getVertices().front().position.x, -50.f);
    EXPECT_EQ(buffer.getVertices().back().position.x, 99.f);
}

TEST(CanvasTest, AppendsOverwriteInPlaceAndGrowOnlyWhenNeeded) {
    const Renderer renderer;
    VertexBuffer big = numbered(10);
    Canvas canvas(big, &renderer);
    const std::vector<sf::Vertex> six(6, at(42));
    canvas.addVertices(six);
    EXPECT_EQ(canvas.getVertexCount(), 6u);
    // The canvas overwrites the first six vertices and leaves the old 6 to 9 behind them, so its
    // own count and the buffer's count differ.
    EXPECT_EQ(big.getVertexCount(), 10u);
    EXPECT_EQ(big.getVertices()[5].position.x, 42.f);
    EXPECT_EQ(big.getVertices()[6].position.x, 6.f);
    // Cutting the buffer to the canvas count is left to the caller; this is the step that drops
    // stale vertices after painting.
    big.resizeSection(0, big.getVertexCount(), canvas.getVertexCount());
    EXPECT_EQ(big.getVertexCount(), 6u);

    VertexBuffer small = numbered(4);
    Canvas grower(small, &renderer);
    grower.addVertices(six);
    // The same six vertices overwrite the four present and extend the buffer by two.
    EXPECT_EQ(small.getVertexCount(), 6u);
    grower.addVertices({});
    EXPECT_EQ(grower.getVertexCount(), 6u);
}

TEST(CanvasTest, SkipGrowsWithDefaultVerticesOnlyPastTheEnd) {
    const Renderer renderer;
    VertexBuffer empty;
    Canvas canvas(empty, &renderer);
    canvas.skip(3);
    // Skipping past the end has to create the skipped vertices, and they come out as default white
    // ones.
    EXPECT_EQ(empty.getVertexCount(), 3u);
    EXPECT_EQ(empty.getVertices()[2].color, sf::Color::White);

    VertexBuffer full = numbered(5);
    Canvas inside(full, &renderer);
    inside.skip(2);
    // Within existing contents a skip moves the writing position and leaves the vertices as they
    // were.
    EXPECT_EQ(xs(full), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST(CanvasTest, NullRendererFails) {
    VertexBuffer buffer;
    try {
        Canvas canvas(buffer, nullptr);
        // FAIL returns from the test instead of throwing, so the handler below sees errors from
        // the constructor alone.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.getErrorText(), "Failed to create canvas: renderer is null");
    }
}

}  // namespace
