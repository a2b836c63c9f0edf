/*
 * Drives a GraphicsManager through its script functions and its C++ interface and checks the
 * returned IDs, log lines and drawn pixels. Script chunks name the manager by the ID kept in the
 * Lua global gfx; render() then draws the queued buffers into a small texture whose pixels can be
 * read. Slots, buffers and the draw queue live on between the calls of a test, so its steps depend
 * on the ones before. Taking the log empties it, so a check covers what was logged since the last
 * take.
 */
#include <SFML/Graphics/RenderTexture.hpp>
#include <climits>
#include <filesystem>

#include "GraphicsFixture.h"
#include "lua/LuaTestHelpers.h"
#include "lua/State.h"
#include "scriptdata/DataTestSupport.h"

namespace {

// Scripts reach the manager through the exported functions, by name, with LuaJIT's FFI.
class GraphicsManagerTest : public gfxtest::GraphicsTest {
protected:
    GraphicsManagerTest() {
        luaL_openlibs(L);
        luatest::run(L, "ffi = require('ffi')");
        // The functions must be declared to the FFI before a later chunk can call them through
        // ffi.C.
        luatest::run(L, "ffi.cdef(...)", datatest::ffiDeclarations("../client/graphics/GraphicsBinding.h"));
        // gfx and C are globals because later chunks run separately and would not see locals of
        // this one.
        luatest::run(L, "gfx = ...; C = ffi.C", manager.getID());
    }
    void run(const std::string& code) { luatest::run(L, code); }
    // The result type defaults to string, so values joined with .. can be checked at once, such as
    // three IDs as "010".
    template <typename T = std::string>
    T eval(const std::string& code) {
        return luatest::eval<T>(L, code);
    }
    // Draws the manager into a cleared 8 x 8 render texture and gives its pixels.
    sf::Image render() {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(8, 8));
        gltest::pinLoadedDrivers();
        target.clear(sf::Color::Black);
        target.draw(manager);
        // Must come before the copy: display() brings the target's texture up to date with what
        // was drawn.
        target.display();
        return target.getTexture().copyToImage();
    }

    // Declared before L, which is initialised from it.
    lua::State state;
    lua_State* L = state.get();
};

TEST_F(GraphicsManagerTest, ImageSlotsAreReusedLowestFirst) {
    run(R"(
        a = C.qorC_gfx_loadImage(gfx, "gfx/a.png")
        b = C.qorC_gfx_loadImage(gfx, "gfx/raw.bin")
        C.qorC_gfx_unloadImage(gfx, a)
        c = C.qorC_gfx_loadImage(gfx, "gfx\\a.png"))");
    // a took slot 0 and b slot 1; unloading a made 0 the lowest free slot, so c got 0. The
    // backslash in c's path reaches the manager and still finds the file.
    EXPECT_EQ(eval("return a .. b .. c"), "010");
    EXPECT_EQ(eval<int>("return C.qorC_gfx_loadImage(gfx, 'missing.png')"), -1);
    EXPECT_EQ(log.take(), "error|Failed to load image 'missing.png': file not found or not a valid image\n");
    run("C.qorC_gfx_unloadImage(gfx, 0)");  // a free slot that is not last: silent
    run("C.qorC_gfx_unloadImage(gfx, 1)");  // the list shrinks to nothing
    EXPECT_EQ(log.take(), "");
    // ID 1 now lies past the end of the list, so this second unload warns.
    run("C.qorC_gfx_unloadImage(gfx, 1)");
    EXPECT_EQ(log.take(), "warning|Attempt to unload invalid image with ID '1'\n");
    EXPECT_EQ(eval<int>("return C.qorC_gfx_loadImage(gfx, 'gfx/a.png')"), 0);

    EXPECT_EQ(eval("local g = C.qorC_gfx_getImageGeometry(gfx, 0); return g.width .. 'x' .. g.height .. '@' "
                   ".. g.page"),
              "3x2@0");
    // In Lua + binds tighter than .., so the result is the sum of four zeros followed by page -1,
    // not a subtraction.
    EXPECT_EQ(
        eval(
            "local g = C.qorC_gfx_getImageGeometry(gfx, 5); return g.x + g.y + g.width + g.height .. g.page"),
        "0-1");
    EXPECT_EQ(log.take(), "warning|Attempt to get geometry of invalid image with ID '5'\n");
}

// Checks buffer IDs first, then the draw queue. Colours are packed as red, green, blue, alpha from
// the top byte down: 4278190335 is 0xFF0000FF, opaque red, 16711935 is green and 65535 is blue.
// Buffer 2 is placed at x = 0 like buffer 0, so the colour of pixel (0, 0) tells which of the two
// was drawn last.
TEST_F(GraphicsManagerTest, BufferSlotsQueueOrderAndStaleEntries) {
    run("for i = 1, 3 do C.qorC_gfx_newVertexBuffer(gfx) end; C.qorC_gfx_deleteVertexBuffer(gfx, 1)");
    EXPECT_EQ(eval<int>("return C.qorC_gfx_newVertexBuffer(gfx)"), 1);
    // Leaves just buffer 0 in use, so the next two buffers get 1 and then 2.
    run("C.qorC_gfx_deleteVertexBuffer(gfx, 2); C.qorC_gfx_deleteVertexBuffer(gfx, 1)");
    EXPECT_EQ(eval<int>("return C.qorC_gfx_newVertexBuffer(gfx)"), 1);
    run("C.qorC_gfx_newVertexBuffer(gfx)");

    // Each buffer is a one-pixel quad in its own colour at x = its ID.
    run(R"(
        for id = 0, 2 do
            C.qorC_gfx_insertVertices(gfx, id, 0, 6)
            local corners = {{0, 0}, {1, 0}, {1, 8}, {0, 0}, {1, 8}, {0, 8}}
            for i, c in ipairs(corners) do
                C.qorC_gfx_setVertexPosition(gfx, id, i - 1, c[1] + (id == 2 and 0 or id), c[2])
                C.qorC_gfx_setVertexColor(gfx, id, i - 1, ({4278190335, 16711935, 65535})[id + 1])
            end
        end
        for _, id in ipairs({0, 1, 2, 0}) do C.qorC_gfx_drawVertexBuffer(gfx, id) end)");
    // Order 1, 2, 0: buffer 0 (red) is drawn over buffer 2 (blue) at x = 0.
    EXPECT_EQ(render().getPixel(0, 0), sf::Color::Red);
    // Queueing a buffer again moves its entry to the end: 1, 2, 0 becomes 1, 0, 2 and blue now
    // covers red. Buffer 1 was not queued again, yet stays visible, because rendering does not
    // empty the queue.
    run("C.qorC_gfx_drawVertexBuffer(gfx, 2)");
    EXPECT_EQ(render().getPixel(0, 0), sf::Color::Blue);
    EXPECT_EQ(render().getPixel(1, 0), sf::Color::Green);

    // Deleting a buffer leaves its queue entry in place; the next render meets that entry, warns
    // and goes on.
    run("C.qorC_gfx_deleteVertexBuffer(gfx, 2)");
    log.take();
    render();
    EXPECT_EQ(log.take(), "warning|Attempt to draw invalid vertex buffer with ID '2'\n");
    // A new buffer in the slot is drawn by the stale entry.
    EXPECT_EQ(eval<int>("return C.qorC_gfx_newVertexBuffer(gfx)"), 2);
    render();
    EXPECT_EQ(log.take(), "");
    // With no entries left nothing is drawn, and the pixel keeps the black that render() clears
    // to.
    manager.resetDrawState();
    EXPECT_EQ(render().getPixel(0, 0), sf::Color::Black);

    // A full reset drops the buffers as well, so the numbering starts again at 0.
    manager.reset();
    EXPECT_FALSE(eval<bool>("return C.qorC_gfx_isVertexBufferIDValid(gfx, 0)"));
    EXPECT_EQ(eval<int>("return C.qorC_gfx_newVertexBuffer(gfx)"), 0);
}

// Runs one call per case on a buffer of four vertices and compares the warning and the size
// afterwards. A refused call has to leave the size at 4.
TEST_F(GraphicsManagerTest, RangeChecks) {
    run("b = C.qorC_gfx_newVertexBuffer(gfx); C.qorC_gfx_insertVertices(gfx, b, 0, 4)");
    log.take();
    struct Case {
        std::string call;
        // The warning's text without its level prefix and line end; empty when nothing may be
        // logged.
        std::string message;
        // Size of buffer 0 after the call, even where the call names another buffer.
        int sizeAfter;
    };
    const std::string max = std::to_string(INT_MAX);
    // Added in 64 bits because 2147483647 + 4 does not fit in an int; the warning has to show the
    // true total, 2147483651.
    const std::string beyondMaximum = "Vertex buffer with ID '0' would hold " +
                                      std::to_string(std::int64_t{INT_MAX} + 4) +
                                      " vertices, more than the maximum of 16777216";
    // Offsets may equal the size but not pass it: inserting or writing at 4 appends, so writing 3
    // vertices there gives 7, while 5 would leave a gap. A negative count warns for insertion but
    // is silently ignored for writing and copying. The INT_MAX cases would overflow an int if
    // offset and count were simply added. Several calls pass nil or a one-vertex array, so ranges
    // have to be checked before the memory is touched.
    const std::vector<Case> cases = {
        {"C.qorC_gfx_insertVertices(gfx, b, 4, 1)", "", 5},
        {"C.qorC_gfx_insertVertices(gfx, b, 5, 1)",
         "Out-of-range insertion of 1 vertices at offset 5 in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_insertVertices(gfx, b, 0, -1)",
         "Out-of-range insertion of -1 vertices at offset 0 in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_insertVertices(gfx, b, 0, " + max + ")", beyondMaximum, 4},
        {"C.qorC_gfx_insertVertices(gfx, 7, 0, 1)",
         "Attempt to insert vertices into invalid vertex buffer with ID '7'", 4},
        {"C.qorC_gfx_removeVertices(gfx, b, 1, 3)", "", 1},
        {"C.qorC_gfx_removeVertices(gfx, b, -1, 1)",
         "Attempt to remove vertices from invalid vertex buffer with ID '0'", 4},
        {"C.qorC_gfx_removeVertices(gfx, b, 1, " + max + ")",
         "Out of range removal of  " + max + " at offset 1 in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_writeVertices(gfx, b, 4, 3, ffi.new('qorC_gfx_vertex_t[3]'))", "", 7},
        {"C.qorC_gfx_writeVertices(gfx, b, 5, 1, ffi.new('qorC_gfx_vertex_t[1]'))",
         "Out-of-range write of 1 vertices to 5 in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_writeVertices(gfx, b, 4, -2, nil)", "", 4},
        {"C.qorC_gfx_writeVertices(gfx, b, 4, " + max + ", ffi.new('qorC_gfx_vertex_t[1]'))", beyondMaximum,
         4},
        {"C.qorC_gfx_readVertices(gfx, b, 1, " + max + ", nil)",
         "Out-of-range read of " + max + " vertices from 1 in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_readVertices(gfx, b, " + max + ", 1, nil)",
         "Out-of-range read of 1 vertices from " + max + " in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_setVertexPosition(gfx, b, 4, 0, 0)",
         "Attempt to set position of invalid vertex at 4 in vertex buffer with ID '0'", 4},
        {"C.qorC_gfx_setVertexColor(gfx, b, -1, 0)",
         "Attempt to set color of invalid vertex at -1 in vertex buffer with ID '0'", 4},
        {"C.qorC_gfx_setVertexTextureCoordinate(gfx, b, 9, 0, 0)",
         "Attempt to set texture coordinates of invalid vertex at 9 in vertex buffer with ID '0'", 4},
        {"C.qorC_gfx_setVertex(gfx, b, 4, ffi.new('qorC_gfx_vertex_t'))",
         "Attempt to set invalid vertex at 4 in vertex buffer with ID '0'", 4},
        {"C.qorC_gfx_copyVertices(gfx, b, -1, 0, 1)",
         "Attempt to copy invalid range of vertices (source '-1', dest '0') in vertex buffer with ID '0'", 4},
        {"C.qorC_gfx_copyVertices(gfx, b, 0, 1, -1)", "", 4},
        {"C.qorC_gfx_copyVertices(gfx, b, 1, 0, " + max + ")",
         "Out-of-range copy of " + max + " vertices from 1 to 0 in vertex buffer with ID '0' and size 4", 4},
        {"C.qorC_gfx_copyVertices(gfx, 3, 0, 0, 1)",
         "Attempt to perform vertex copy within invalid vertex buffer with ID '3'", 4},
        {"C.qorC_gfx_clearVertexBuffer(gfx, b)", "", 0},
    };
    for (const Case& c : cases) {
        // Restores four vertices so that no case depends on the one before. These two calls must
        // log nothing themselves, or the check below would see their lines.
        run("C.qorC_gfx_clearVertexBuffer(gfx, b); C.qorC_gfx_insertVertices(gfx, b, 0, 4)");
        run(c.call);
        EXPECT_EQ(log.take(), c.message.empty() ? "" : "warning|" + c.message + "\n") << c.call;
        EXPECT_EQ(eval<int>("return C.qorC_gfx_getVertexBufferSize(gfx, b)"), c.sizeAfter) << c.call;
    }
}

TEST_F(GraphicsManagerTest, VerticesTransformsAndColours) {
    run(R"(
        b = C.qorC_gfx_newVertexBuffer(gfx)
        local src = ffi.new('qorC_gfx_vertex_t[3]')
        for i = 0, 2 do src[i].x = i; src[i].y = -i; src[i].r = 10 + i; src[i].a = 200; src[i].u = 0.5 * i; src[i].v = 7 end
        C.qorC_gfx_writeVertices(gfx, b, 0, 3, src)
        C.qorC_gfx_copyVertices(gfx, b, 0, 1, 2)
        local dst = ffi.new('qorC_gfx_vertex_t[3]')
        C.qorC_gfx_readVertices(gfx, b, 0, 3, dst)
        shifted = dst[0].r .. ',' .. dst[1].r .. ',' .. dst[2].r .. ',' .. dst[2].u
        C.qorC_gfx_writeVertices(gfx, b, 0, 3, src)
        C.qorC_gfx_readVertices(gfx, b, 0, 3, dst)
        same = ffi.string(src, 60) == ffi.string(dst, 60)
        C.qorC_gfx_setVertexColor(gfx, b, 0, 4278190335)
        local v = C.qorC_gfx_getVertex(gfx, b, 0)
        red = v.r .. ',' .. v.g .. ',' .. v.b .. ',' .. v.a
        C.qorC_gfx_setVertexColor(gfx, b, 0, 0/0)
        v = C.qorC_gfx_getVertex(gfx, b, 0)
        nan = v.r + v.g + v.b + v.a
        v = C.qorC_gfx_getVertex(gfx, b, 3)
        bad = v.r + v.g + v.b + v.a + v.x)");
    // Source and destination overlap: copying two vertices from 0 to 1 turns 10, 11, 12 into 10,
    // 10, 11, where a plain forward copy would give 10, 10, 10. The last value, 0.5, is the
    // texture coordinate that came along from vertex 1.
    EXPECT_EQ(eval("return shifted"), "10,10,11,0.5");
    // The 60 bytes are three vertices of 20 bytes, so positions, colours and texture coordinates
    // all have to survive the round trip unchanged.
    EXPECT_TRUE(eval<bool>("return same"));
    EXPECT_EQ(eval("return red"), "255,0,0,255");
    // 0/0 is NaN, which C++ cannot convert to an integer with a defined result. The setter has to
    // give 0 in all four channels; as none can be negative, a sum of 0 proves it.
    EXPECT_EQ(eval<int>("return nan"), 0);
    // Index 3 is one past the last of three vertices; reading it gives a zeroed colour instead of
    // other memory.
    EXPECT_EQ(eval<int>("return bad"), 0);

    run(R"(
        function readBack(b)
            local t = C.qorC_gfx_getTransform(gfx, b)
            return table.concat({t.m0, t.m1, t.m2, t.m3, t.m4, t.m5, t.m6, t.m7, t.m8}, ',')
        end)");
    // A new buffer starts with the identity transform.
    EXPECT_EQ(eval("return readBack(b)"), "1,0,0,0,1,0,0,0,1");
    run("C.qorC_gfx_setTransform(gfx, b, ffi.new('qorC_gfx_transform_t', {2, 0, 0, 0, 3, 0, 5, 7, 1}))");
    // The setter takes the matrix by columns and the getter gives it by rows. The translation (5,
    // 7) goes in as the seventh and eighth values and comes back as m2 and m5.
    EXPECT_EQ(eval("return readBack(b)"), "2,0,5,0,3,7,0,0,1");
    // Buffer 9 does not exist, and the getter answers with the identity.
    EXPECT_EQ(eval("return readBack(9)"), "1,0,0,0,1,0,0,0,1");
}

TEST_F(GraphicsManagerTest, GraphicsIdsThatNameNothingTouchNothing) {
    // One ID below the range, one beyond the registered managers and the largest int, which would
    // overflow if 1 were added.
    for (const char* id : {"-1", "5", "2147483647"}) {
        EXPECT_EQ(eval<int>(std::string("return C.qorC_gfx_newVertexBuffer(") + id + ")"), -1);
        EXPECT_EQ(eval<int>(std::string("return C.qorC_gfx_loadImage(") + id + ", 'gfx/a.png')"), -1);
        EXPECT_EQ(eval<int>(std::string("return C.qorC_gfx_getImageGeometry(") + id + ", 0).page"), -1);
        // m8 is 1 in the identity and 0 in a zeroed struct, so this tells the two apart.
        EXPECT_EQ(eval<double>(std::string("return C.qorC_gfx_getTransform(") + id + ", 0).m8"), 1.0);
        run(std::string("C.qorC_gfx_drawVertexBuffer(") + id + ", 0)");
    }
    // The calls above must not have fallen through to the one real manager: it still has no buffer
    // and no image.
    EXPECT_FALSE(manager.isVertexBufferIDValid(0));
    EXPECT_FALSE(manager.isImageLoaded(0));
}

// Manager IDs follow the slot rule of images and buffers: the lowest free one is taken first, and
// free slots at the end are dropped.
TEST_F(GraphicsManagerTest, RegistryReusesIds) {
    auto second = std::make_unique<qor::GraphicsManager>(*widget);
    EXPECT_EQ(second->getID(), manager.getID() + 1);
    auto third = std::make_unique<qor::GraphicsManager>(*widget);
    second.reset();
    auto fourth = std::make_unique<qor::GraphicsManager>(*widget);
    EXPECT_EQ(fourth->getID(), manager.getID() + 1);
    fourth.reset();
    third.reset();
    // If the fixture's manager has ID 0, third had 2 and fourth 1. Releasing 1 leaves a gap below
    // 2; releasing 2 then removes both slots, and one remains.
    EXPECT_EQ(qorc::boundGraphics.getSlots().size(), static_cast<std::size_t>(manager.getID() + 1));
}

TEST_F(GraphicsManagerTest, FramebufferWritesAndImagePixels) {
    const int fb = manager.createFramebuffer(2, 2);
    ASSERT_EQ(fb, 0);
    const int array = arrays.newArray(16);
    auto* bytes = static_cast<std::uint8_t*>(arrays.getArrayInfo(array).data);
    // The values run from 0 to 240 in steps of 16, so the bytes of a pixel reveal its offset.
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<std::uint8_t>(i * 16);
    EXPECT_TRUE(manager.updateFramebuffer(fb, 0, 0, 2, 2, array, 0));
    // Offset 12 leaves exactly the four bytes that one RGBA pixel needs. They are the ones pixel
    // (1, 1) already holds, so the content stays the same.
    EXPECT_TRUE(manager.updateFramebuffer(fb, 1, 1, 1, 1, array, 12));
    log.take();
    // Negative sizes are refused without a warning, which is why the four calls here give three
    // log lines.
    EXPECT_FALSE(manager.updateFramebuffer(fb, 0, 0, -1, -1, array, 0));
    // Offset 13 leaves 3 of the 16 bytes, one short of a pixel.
    EXPECT_FALSE(manager.updateFramebuffer(fb, 0, 0, 1, 1, array, 13));
    // An offset past the end has to count as 0 bytes left; it is also too large for an int and
    // would turn negative in one.
    EXPECT_FALSE(manager.updateFramebuffer(fb, 0, 0, 1, 1, array, 4000000000u));
    // Four bytes for each of INT_MAX x INT_MAX pixels exceed even a signed 64-bit integer, so the
    // size check must not rely on a plain product.
    EXPECT_FALSE(manager.updateFramebuffer(fb, 0, 0, INT_MAX, INT_MAX, array, 0));
    EXPECT_EQ(
        log.take(),
        "warning|Pixel array size (3) is too small for framebuffer update region (1x1)\n"
        "warning|Pixel array size (0) is too small for framebuffer update region (1x1)\n"
        "warning|Pixel array size (16) is too small for framebuffer update region (2147483647x2147483647)\n");
    EXPECT_FALSE(manager.updateFramebuffer(fb, 0, 0, 1, 1, 999, 0));
    EXPECT_FALSE(manager.updateFramebuffer(4, 0, 0, 1, 1, array, 0));
    EXPECT_EQ(log.take(),
              "warning|Invalid array specified for framebuffer update\n"
              "warning|Attempt to update non-existent framebuffer\n");

    const sf::FloatRect rect = application.resources.acquireImage("$framebuffer:0")->getTextureRect();
    const sf::Image page = application.resources.getTexture(0)->copyToImage();
    // The framebuffer shares page 0, so its own position is added first. Its pixel (1, 0) comes
    // from bytes 4 to 7: 64, 80, 96 and 112.
    EXPECT_EQ(page.getPixel(unsigned(rect.left) + 1, unsigned(rect.top)), sf::Color(64, 80, 96, 112));

    const qor::GraphicsManager::ImagePixels pixels = manager.getImagePixels("gfx/a.png");
    ASSERT_TRUE(pixels.ok);
    EXPECT_EQ(pixels.width, 3u);
    EXPECT_EQ(pixels.height, 2u);
    const auto* read = static_cast<const std::uint8_t*>(arrays.getArrayInfo(pixels.arrayID).data);
    // Row 1, column 2 of a picture 3 pixels wide, channel 3: byte 23, the alpha of the one pixel
    // that GraphicsFiles sets apart.
    EXPECT_EQ(read[(1 * 3 + 2) * 4 + 3], 4);
    EXPECT_FALSE(manager.getImagePixels("text.txt").ok);
    EXPECT_EQ(manager.getImagePixels("missing").arrayID, -1);
}

TEST_F(GraphicsManagerTest, DrawsAtlasQuadsUntexturedBuffersAndCustomDrawsInOrder) {
    // A 2 x 2 framebuffer on page 0 filled with green, drawn as a textured quad over (0..4, 0..4).
    const int fb = manager.createFramebuffer(2, 2);
    const int array = arrays.newArray(16);
    auto* bytes = static_cast<std::uint8_t*>(arrays.getArrayInfo(array).data);
    // Sets green and alpha in each of the four pixels; red and blue are left as the new array has
    // them, at 0.
    for (int i = 0; i < 4; ++i) bytes[i * 4 + 1] = bytes[i * 4 + 3] = 255;
    ASSERT_TRUE(manager.updateFramebuffer(fb, 0, 0, 2, 2, array, 0));
    // Slot 0 is the framebuffer made above, so its geometry gives the page and texture rectangle
    // of the green quad. The plain quad sets no colour and relies on vertices starting out white.
    // The last quad names page 42 and ends up with colour 0, fully transparent.
    run(R"(
        local g = C.qorC_gfx_getImageGeometry(gfx, 0)
        local function quad(b, x0, x1, u0, u1, v0, v1)
            C.qorC_gfx_insertVertices(gfx, b, 0, 6)
            local c = {{x0, 0, u0, v0}, {x1, 0, u1, v0}, {x1, 4, u1, v1}, {x0, 0, u0, v0}, {x1, 4, u1, v1}, {x0, 4, u0, v1}}
            for i = 1, 6 do
                C.qorC_gfx_setVertexPosition(gfx, b, i - 1, c[i][1], c[i][2])
                C.qorC_gfx_setVertexTextureCoordinate(gfx, b, i - 1, c[i][3], c[i][4])
            end
        end
        textured = C.qorC_gfx_newVertexBuffer(gfx)
        C.qorC_gfx_setVertexBufferTexture(gfx, textured, g.page)
        quad(textured, 0, 4, g.x, g.x + g.width, g.y, g.y + g.height)
        plain = C.qorC_gfx_newVertexBuffer(gfx)
        quad(plain, 4, 8, 0, 0, 0, 0)
        missing = C.qorC_gfx_newVertexBuffer(gfx)
        C.qorC_gfx_setVertexBufferTexture(gfx, missing, 42)
        quad(missing, 0, 8, 0, 0, 0, 0)
        C.qorC_gfx_removeVertices(gfx, missing, 0, 6)
        quad(missing, 0, 8, 0, 0, 0, 0)
        for i = 0, 5 do C.qorC_gfx_setVertexColor(gfx, missing, i, 0xFFFFFF80) end
        for i = 0, 5 do C.qorC_gfx_setVertexColor(gfx, missing, i, 0) end
        C.qorC_gfx_drawVertexBuffer(gfx, textured)
        C.qorC_gfx_drawVertexBuffer(gfx, plain))");
    std::vector<std::string> order;
    // The callbacks run while the manager draws, not here, so order has to outlive the render
    // calls below.
    manager.inject(0, [&](sf::RenderTarget&, sf::RenderStates states) {
        order.push_back("first");
        EXPECT_EQ(states.texture, nullptr);  // the page texture is not handed on
    });
    manager.inject(0, [&](sf::RenderTarget&, sf::RenderStates) { order.push_back("second"); });
    const sf::Image image = render();
    EXPECT_EQ(image.getPixel(2, 2), sf::Color::Green);
    EXPECT_EQ(image.getPixel(6, 2), sf::Color::White);  // untextured: the vertex colour
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

    run("C.qorC_gfx_drawVertexBuffer(gfx, missing)");  // transparent triangles on a page that is not there
    // The transparent quad spans x = 0 to 8 and so covers this pixel, which has to stay white.
    EXPECT_EQ(render().getPixel(6, 2), sf::Color::White);
    manager.inject(9, [](sf::RenderTarget&, sf::RenderStates) {});
    // The log was not taken earlier in this test, so this also shows that drawing with the absent
    // page 42 gave no warning.
    EXPECT_EQ(log.take(),
              "warning|Attempt to inject custom draw call into invalid vertex buffer with ID '9'\n");
}

TEST_F(GraphicsManagerTest, ScreenshotWritesWhatWasDrawnBefore) {
    // The triangle (0, 0), (16, 0), (0, 16) covers the whole 8 x 8 target; vertex 0 keeps its
    // starting position.
    run(R"(
        b = C.qorC_gfx_newVertexBuffer(gfx)
        C.qorC_gfx_insertVertices(gfx, b, 0, 3)
        C.qorC_gfx_setVertexPosition(gfx, b, 1, 16, 0)
        C.qorC_gfx_setVertexPosition(gfx, b, 2, 0, 16)
        C.qorC_gfx_drawVertexBuffer(gfx, b))");
    const std::string file = (files.folder / "shot.png").string();
    manager.takeScreenshot(0, file);
    // The folder "none" does not exist, so this save fails; the other screenshot must still be
    // written.
    manager.takeScreenshot(0, (files.folder / "none" / "shot.png").string());
    // The screenshots are taken during this draw, so the file can be read only after it, and its
    // size is that of the render target.
    render();
    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(file));
    EXPECT_EQ(shot.getSize(), sf::Vector2u(8, 8));
    EXPECT_EQ(shot.getPixel(0, 0), sf::Color::White);
    EXPECT_EQ(log.take(), "warning|Failed to take screenshot (failed to save file '" +
                              (files.folder / "none" / "shot.png").string() + "')\n");
}

}  // namespace
