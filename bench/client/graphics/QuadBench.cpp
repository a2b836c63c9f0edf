// Textured quads per frame drawn into a render texture: written by a LuaJIT script with
// qorC_gfx_writeVertices into one queued buffer and drawn by the graphics manager, against the
// render library drawing the same vertex array with the same texture. Needs a display.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/OpenGL.hpp>
#include <fstream>
#include <lua.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "cfg/Config.h"
#include "client/graphics/GraphicsManager.h"
#include "client/graphics/QORResourceManager.h"
#include "gui3/core/Application.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Widget.h"

namespace {

// The getters are const yet hand out non-const references, so both members have to be mutable.
class BenchApplication : public gui3::Application {
public:
    gui3::res::ResourceManager& getResourceManager() const override { return resources; }
    sf::Texture* getTexture(unsigned int page) const override { return resources.getTexture(page); }
    sf::Vector2f getWhitePixel() const override { return {0.5f, 0.5f}; }
    cfg::Config& getConfig() const override { return config; }

    mutable QORResourceManager resources{4096};
    mutable cfg::Config config;
};

// Keeps the text between the first '{' and the last '}' of the header: in "a{b}c" these are at 1
// and 3, so one character from position 2 remains, "b". The QORC_API marks, 8 characters each, are
// removed because LuaJIT's ffi.cdef runs no preprocessor and would stop at the macro. If the
// header can't be read the result is empty, and the script then fails at its first use of a
// declared type.
std::string declarations() {
    std::ifstream in(std::string(GM_SOURCE_DIR) + "/client/graphics/GraphicsBinding.h");
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    text = text.substr(text.find('{') + 1, text.rfind('}') - text.find('{') - 1);
    for (std::size_t at = text.find("QORC_API"); at != std::string::npos; at = text.find("QORC_API", at))
        text.erase(at, 8);
    return text;
}

// Quad i: an 8 x 8 square at a spot that depends on i and the frame, sampling the 16 x 16 image.
const char* SCRIPT = R"(
    local ffi, decl, gfx, count, u, v = ...
    ffi.cdef(decl)
    local C = ffi.C
    local vertices = ffi.new('qorC_gfx_vertex_t[?]', count * 6)
    local buffer = C.qorC_gfx_newVertexBuffer(gfx)
    C.qorC_gfx_setVertexBufferTexture(gfx, buffer, 0)
    C.qorC_gfx_drawVertexBuffer(gfx, buffer)
    local corners = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}
    return function(frame)
        for i = 0, count - 1 do
            local x, y = (i * 37 + frame) % 1272, (i * 11) % 712
            for k = 0, 5 do
                local vertex = vertices[i * 6 + k]
                local c = corners[k + 1]
                vertex.x = x + c[1] * 8; vertex.y = y + c[2] * 8
                vertex.r = 255; vertex.g = 255; vertex.b = 255; vertex.a = 255
                vertex.u = u + c[1] * 16; vertex.v = v + c[2] * 16
            end
        end
        C.qorC_gfx_writeVertices(gfx, buffer, 0, count * 6, vertices)
    end
)";

// Shared setup of both cases: a widget attached to an interface, a 16 x 16 image in the resource
// manager and a 1280 x 720 target. The constructor throws when the target can't be created, so no
// case runs without one.
struct Scene {
    Scene() {
        interface.getRootContainer().add(widget);
        sf::Image image;
        image.create(16, 16, sf::Color(200, 100, 50));
        this->image = application.resources.addImageResource("quad", image);
        if (!target.create(1280, 720)) throw std::runtime_error("no render texture");
    }
    // glFinish waits until the GPU has carried out the queued commands. Without it the timer would
    // cover little more than submitting the frame.
    void finishFrame() {
        target.display();
        glFinish();
    }

    BenchApplication application;
    // Takes the address of application, so it must stay declared after it. Members are destroyed
    // in reverse order, so the application also outlives the interface.
    gui3::Interface interface { &application };
    std::shared_ptr<gui3::Widget> widget = std::make_shared<gui3::Widget>();
    std::shared_ptr<gui3::res::Image> image;
    sf::RenderTexture target;
};

// The script runs once to set up its buffer and returns a function, which is then called once per
// frame to rewrite all the vertices. The time therefore covers the Lua loop, the copy into the
// buffer and the drawing.
void BM_ScriptQuads(benchmark::State& state) {
    Scene scene;
    // Declared after the scene, so it is destroyed before the widget it refers to.
    qor::GraphicsManager manager(*scene.widget);
    const sf::FloatRect rect = scene.image->getTextureRect();
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_loadstring(L, SCRIPT);
    // LuaJIT doesn't make ffi a global, so it is fetched through require. The result stays on the
    // stack above the loaded chunk as the script's first argument.
    lua_getglobal(L, "require");
    lua_pushstring(L, "ffi");
    lua_call(L, 1, 1);
    lua_pushstring(L, declarations().c_str());
    lua_pushinteger(L, manager.getID());
    lua_pushinteger(L, state.range(0));
    lua_pushnumber(L, rect.left);
    lua_pushnumber(L, rect.top);
    // The six arguments match the script's first line in order: ffi, declarations, manager id,
    // quad count and the image's left and top in the texture. A script error becomes an exception
    // carrying Lua's message.
    if (lua_pcall(L, 6, 1, 0) != 0) throw std::runtime_error(lua_tostring(L, -1));
    int frame = 0;
    for (auto _ : state) {
        // lua_call removes the function it calls, so a copy is pushed and the original stays on
        // the stack for the next frame.
        lua_pushvalue(L, -1);
        lua_pushinteger(L, frame++);
        lua_call(L, 1, 0);
        scene.target.clear();
        scene.target.draw(manager);
        scene.finishFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    lua_close(L);
}
BENCHMARK(BM_ScriptQuads)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The vertices are computed once before the loop, without the script's frame offset. The timed
// part is thus only clearing, drawing and finishing, with no rewriting of vertices.
void BM_RenderLibraryQuads(benchmark::State& state) {
    Scene scene;
    const sf::FloatRect rect = scene.image->getTextureRect();
    const auto count = static_cast<std::size_t>(state.range(0));
    sf::VertexArray quads(sf::Triangles, count * 6);
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (std::size_t i = 0; i < count; ++i) {
        // The same spots as the script at frame 0: quad 100 lands at 3700 % 1272 = 1156 and 1100 %
        // 712 = 388. The moduli are the target size less the 8 pixel edge, so every quad lies
        // wholly inside 1280 x 720 and none is clipped.
        const float x = static_cast<float>((i * 37) % 1272), y = static_cast<float>((i * 11) % 712);
        for (std::size_t k = 0; k < 6; ++k)
            quads[i * 6 + k] = sf::Vertex({x + corners[k][0] * 8, y + corners[k][1] * 8}, sf::Color::White,
                                          {rect.left + corners[k][0] * 16, rect.top + corners[k][1] * 16});
    }
    // Page 0 is also the texture the script sets on its buffer, so both cases sample the same one.
    const sf::Texture* texture = scene.application.getTexture(0);
    for (auto _ : state) {
        scene.target.clear();
        scene.target.draw(quads, texture);
        scene.finishFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderLibraryQuads)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
