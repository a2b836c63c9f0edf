/*
 * Checks the text, framebuffer, clearing and screenshot functions of bridge.gfx, calling Lua for
 * the bridge and the graphics manager directly for vertex buffers. The drawing tests share one
 * path: create a vertex buffer, queue it, put text into it, render the queue and look at the
 * pixels. A queued buffer stays queued over several renders, so a test empties it with
 * clearVertexBuffer between two drawings. Taking the log also empties it, so each check sees only
 * the messages since the last one.
 */
#include <SFML/Graphics/RenderTexture.hpp>
#include <filesystem>

#include "client/graphics/GraphicsFixture.h"
#include "lua/LuaManager.h"
#include "lua/LuaTestHelpers.h"
#include "scripting/bridges/client/GraphicsBridge.h"

namespace {

// bridge.gfx over a graphics manager whose resources hold a bitmap glyph sheet (font.png) and a
// scalable font (sans.ttf).
class GraphicsBridgeTest : public gfxtest::GraphicsTest {
protected:
    GraphicsBridgeTest() {
        // copy_file throws when its source is missing, so the tests of this fixture need this
        // system font to be installed.
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   files.folder / "sans.ttf");
        // The same bytes as font.png under an upper-case extension, so a different outcome can
        // come only from the name.
        std::filesystem::copy_file(files.folder / "font.png", files.folder / "sheet.PNG");
        bridge.load(lua);
        // Adds the standard libraries, whose table functions the snippets call.
        luaL_openlibs(L());
    }
    lua_State* L() const { return lua.getState(); }
    void run(const std::string& code) const { luatest::run(L(), code); }
    template <typename T = std::string>
    T eval(const std::string& code) const {
        return luatest::eval<T>(L(), code);
    }
    // Draws the queue into a cleared 64 x 64 render texture and gives its pixels.
    sf::Image render() {
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(64, 64));
        gltest::pinLoadedDrivers();
        target.clear(sf::Color::Black);
        target.draw(manager);
        // The texture holds what was drawn only after display(), so this must come before the
        // copy.
        target.display();
        return target.getTexture().copyToImage();
    }
    // Counts exact matches only: smoothed glyph edges, which blend with the background, are left
    // out.
    static int countOf(const sf::Image& image, sf::Color color) {
        int count = 0;
        for (unsigned y = 0; y < image.getSize().y; ++y)
            for (unsigned x = 0; x < image.getSize().x; ++x) count += image.getPixel(x, y) == color;
        return count;
    }

    lua::LuaManager lua;
    lua::GraphicsBridge bridge{manager};
};

TEST_F(GraphicsBridgeTest, IdClearPixelsAndFramebuffers) {
    EXPECT_EQ(eval<int>("return bridge.gfx.getID()"), manager.getID());
    // Starting at 2 leaves out the first value, the one passed to updateFramebuffer below, and
    // compares only the two sizes. A missing image gives -1 and zero sizes.
    EXPECT_EQ(eval("return table.concat({bridge.gfx.getImagePixels('gfx/a.png')}, ',', 2)"), "3,2");
    EXPECT_EQ(eval("return table.concat({bridge.gfx.getImagePixels('missing.png')}, ',')"), "-1,0,0");
    log.take();
    // An empty side is refused without a message, unlike a side that is too large.
    EXPECT_EQ(eval<int>("return bridge.gfx.createFramebuffer(0, 16)"), -1);
    EXPECT_EQ(log.take(), "");
    run("fb = bridge.gfx.createFramebuffer(2, 2); a = bridge.gfx.getImagePixels('gfx/a.png')");
    EXPECT_TRUE(eval<bool>("return bridge.gfx.updateFramebuffer(fb, 0, 0, 2, 2, a, 8)"));
    // Two pixels from offset 1 reach to 3, past the side of 2, so the update is refused.
    EXPECT_FALSE(eval<bool>("return bridge.gfx.updateFramebuffer(fb, 1, 1, 2, 2, a, 8)"));
    EXPECT_FALSE(eval<bool>("return bridge.gfx.updateFramebuffer(fb, 0, 0, -1, -1, a, 0)"));

    const int buffer = manager.newVertexBuffer();
    manager.drawVertexBuffer(buffer);
    run("bridge.gfx.clear()");
    // This call reports a failure if it is ever drawn. The render below therefore shows that
    // clear() took the buffer out of the queue, while its ID stays valid.
    manager.inject(buffer, [](sf::RenderTarget&, sf::RenderStates) { ADD_FAILURE() << "drawn after clear"; });
    render();
    EXPECT_TRUE(manager.isVertexBufferIDValid(buffer));

    const std::string shot = (files.folder / "shot.png").string();
    run("bridge.gfx.takeScreenshot(" + std::to_string(buffer) + ", '" + shot + "')");
    manager.drawVertexBuffer(buffer);
    // The buffer still holds the injected call that reports a failure, so it has to be emptied
    // before it is rendered again. The screenshot is requested once more afterwards.
    manager.clearVertexBuffer(buffer);
    run("bridge.gfx.takeScreenshot(" + std::to_string(buffer) + ", '" + shot + "')");
    render();
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// A framebuffer no texture page could hold is refused before its pixels are allocated; the
// pages here are at most 512 pixels wide and high, and sides from 64 on get a page of their own.
TEST_F(GraphicsBridgeTest, FramebuffersLargerThanAPageAreRefused) {
    // One side or both exceed 512. At four bytes a pixel, 32768 x 32768 takes 4294967296 bytes,
    // which would wrap to 0 in 32 bits, so a check on the byte count alone could miss it.
    const char* sizes[] = {"513, 1",      "1, 513", "513, 513", "1, 2147483647", "2147483647, 2147483647",
                           "32768, 32768"};
    for (const char* size : sizes) {
        EXPECT_EQ(eval<int>(std::string("return bridge.gfx.createFramebuffer(") + size + ")"), -1) << size;
        EXPECT_EQ(log.take(), "error|Failed to create framebuffer\n") << size;
    }
    // Exactly 512 still fits. The ID is 0, so the refused sizes have used up none.
    EXPECT_EQ(eval<int>("return bridge.gfx.createFramebuffer(512, 1)"), 0);
    EXPECT_FLOAT_EQ(manager.getImageGeometry(0).width, 512.0f);
}

TEST_F(GraphicsBridgeTest, FontsLoadOnceAndMissingOnesAreLoggedOnce) {
    run("r = bridge.gfx.drawText({})");
    EXPECT_EQ(eval("return r.x .. r.y .. r.width .. r.height"), "0000");
    run("bridge.gfx.drawText({text = 'x'})");
    // Two calls without a font have left one error line between them.
    EXPECT_EQ(log.take(), "error|Error loading font '': file not found\n");

    run("bridge.gfx.drawText({font = 'sans.ttf', text = 'Hi', noDraw = true})");
    run("bridge.gfx.drawText({font = 'sans.ttf', text = 'Hi', noDraw = true})");
    // The second call adds no lines, because the font is already loaded.
    EXPECT_EQ(log.take(), "debug|Loading font 'sans.ttf'...\ndebug|Loaded font 'sans.ttf'.\n");
    // Only a lower-case ".png" names a bitmap font.
    run("bridge.gfx.drawText({font = 'sheet.PNG', text = 'Hi'})");
    EXPECT_EQ(log.take(),
              "debug|Loading font 'sheet.PNG'...\nerror|Error loading font 'sheet.PNG': font file invalid\n");
}

TEST_F(GraphicsBridgeTest, MeasuringAttachesNothing) {
    const int buffer = manager.newVertexBuffer();
    manager.drawVertexBuffer(buffer);
    for (const char* font : {"sans.ttf", "font.png"}) {
        // Draws or only measures the same text, with noDraw given as Lua source, and returns the
        // rectangle as text.
        const auto call = [&](const char* noDraw) {
            return eval("local r = bridge.gfx.drawText({font = '" + std::string(font) +
                        "', text = 'Hi', x = 5, y = 6, fillColor = 4294967295, vertexBuffer = " +
                        std::to_string(buffer) + ", noDraw = " + noDraw +
                        "}); return r.x .. ',' .. r.y .. ',' .. r.width .. ',' .. r.height");
        };
        const std::string measured = call("true");
        EXPECT_EQ(countOf(render(), sf::Color::White), 0) << font;
        // Drawing has to give the same rectangle as measuring, for the scalable and the bitmap
        // font alike.
        EXPECT_EQ(call("false"), measured) << font;
        EXPECT_GT(countOf(render(), sf::Color::White), 0) << font;
        manager.clearVertexBuffer(buffer);
    }
}

TEST_F(GraphicsBridgeTest, DrawTextFields) {
    // The new buffers get the IDs 0, 1 and 2, and only the last one is queued.
    for (int i = 0; i < 3; ++i) manager.newVertexBuffer();
    manager.drawVertexBuffer(2);
    const auto measure = [&](const std::string& fields) {
        return eval("local r = bridge.gfx.drawText({font = 'font.png', noDraw = true, " + fields +
                    "}); return r.width .. 'x' .. r.height");
    };
    // Glyph H is 1 pixel wide, i 2, in 6-pixel cells; size 12 scales them by 2.
    EXPECT_EQ(measure("text = {72, 105}, size = 12"), measure("text = 'Hi', size = 12"));
    // A numeric string works as a size, while a value of another type, such as true, falls back to
    // 30. NaN and negative sizes give an empty rectangle.
    EXPECT_EQ(measure("text = 'H', size = '24'"), measure("text = 'H', size = 24"));
    EXPECT_EQ(measure("text = 'H', size = true"), measure("text = 'H', size = 30"));
    EXPECT_EQ(measure("text = 'H', size = 0/0"), "0x0");
    EXPECT_EQ(measure("text = 'H', size = -1"), "0x0");
    EXPECT_EQ(measure("text = 42"), measure("text = ''"));  // no string or table: empty

    // The buffer 2.9 is cut to 2, the queued one. noDraw = 1 is not the boolean true, so the text
    // is drawn, and the infinite shadow colour must not stop it.
    run("bridge.gfx.drawText({font = 'font.png', text = 'H', vertexBuffer = 2.9, fillColor = 4294967295, "
        "noDraw = 1,"
        " shadowColor = 1/0})");
    const sf::Image image = render();
    EXPECT_GT(countOf(image, sf::Color::White), 0);
    // Drops the lines logged so far, so that only the warning of the next call is compared.
    // Without a vertexBuffer field the ID is -1, which is no valid buffer.
    log.take();
    run("bridge.gfx.drawText({font = 'font.png', text = 'H'})");
    EXPECT_EQ(log.take(),
              "warning|Attempt to inject custom draw call into invalid vertex buffer with ID '-1'\n");
}

TEST_F(GraphicsBridgeTest, ScalableShadowUnlessItsAlphaIsZero) {
    const int buffer = manager.newVertexBuffer();
    manager.drawVertexBuffer(buffer);
    // Empties the buffer first, so the red pixels counted belong to this call alone.
    const auto draw = [&](const std::string& shadow) {
        manager.clearVertexBuffer(buffer);
        run("bridge.gfx.drawText({font = 'sans.ttf', text = 'W', size = 30, fillColor = 4294967295, "
            "vertexBuffer = " +
            std::to_string(buffer) + shadow + "})");
        return countOf(render(), sf::Color::Red);
    };
    // Colours are packed as red, green, blue and alpha from the highest byte down: 4278190335 is
    // 0xFF0000FF, opaque red, and 4278190080 is 0xFF000000, the same red with alpha 0.
    EXPECT_GT(draw(", shadowColor = 4278190335"), 0);
    EXPECT_EQ(draw(", shadowColor = 4278190080"), 0);
}

TEST_F(GraphicsBridgeTest, BitmapOutlineScalesWithTheText) {
    const int buffer = manager.newVertexBuffer();
    manager.drawVertexBuffer(buffer);
    qor::GraphicsManager::TextSettings settings;
    settings.text = "H";
    settings.position = {20, 20};
    settings.size = 12;  // cells are 6 pixels high: scale 2
    settings.fillColor = sf::Color::White;
    settings.outlineColor = sf::Color::Red;
    // Without a shadow, only the fill, the outline and the black background can show up in the
    // pixels read below.
    settings.shadowColor = sf::Color::Transparent;
    settings.outlineThickness = 1;
    settings.vertexBuffer = buffer;
    const sf::FloatRect rect = manager.drawBitmapText(manager.acquireBitmapFont("font.png"), settings);
    const sf::Image image = render();
    const auto left = static_cast<unsigned>(rect.left),
               middle = static_cast<unsigned>(rect.top + rect.height / 2);
    EXPECT_EQ(image.getPixel(left, middle), sf::Color::White);
    // A thickness of 1 at scale 2 covers two pixels: left - 2 is still outline, and left - 3 is
    // background again.
    EXPECT_EQ(image.getPixel(left - 2, middle), sf::Color::Red);
    EXPECT_EQ(image.getPixel(left - 3, middle), sf::Color::Black);
}

}  // namespace
