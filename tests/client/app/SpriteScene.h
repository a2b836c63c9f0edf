#pragma once

// A game that draws a number of textured 16 x 16 sprites from one vertex buffer, written with
// qorC_gfx_writeVertices on every tick, and the same vertices for a plain render window: the
// client's frame and its baseline draw the same scene.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spritescene {

constexpr unsigned int width = 1280;
constexpr unsigned int height = 720;
constexpr int side = 16;

// The configuration key that tells the script how many sprites to draw.
inline const std::string countKey = "scene.sprites";
inline const std::string imageName = "images/sprite.png";

// A picture with detail in every texel and a translucent corner, so a wrong texel, a wrong
// filter or a wrong blend shows.
inline sf::Image spriteImage() {
    sf::Image image;
    image.create(side, side);
    for (unsigned int y = 0; y < side; ++y)
        for (unsigned int x = 0; x < side; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 16), static_cast<sf::Uint8>(y * 16),
                                     static_cast<sf::Uint8>((x ^ y) * 16),
                                     static_cast<sf::Uint8>(x + y < 6 ? 128 : 255)));
    return image;
}

// Sprite i's top-left corner: spread over the window, overlapping once there are many.
inline sf::Vector2f spritePosition(std::size_t i) {
    return {static_cast<float>((i * 37) % (width - side)), static_cast<float>((i * 11) % (height - side))};
}

// Two triangles per sprite sampling the image at (u, v) on its texture.
inline std::vector<sf::Vertex> spriteVertices(std::size_t count, sf::Vector2f uv) {
    static const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    std::vector<sf::Vertex> vertices;
    vertices.reserve(count * 6);
    for (std::size_t i = 0; i < count; ++i) {
        const sf::Vector2f at = spritePosition(i);
        for (const auto& corner : corners)
            vertices.emplace_back(sf::Vector2f(at.x + corner[0] * side, at.y + corner[1] * side),
                                  sf::Color::White,
                                  sf::Vector2f(uv.x + corner[0] * side, uv.y + corner[1] * side));
    }
    return vertices;
}

// The game's init script: the same vertices as spriteVertices, built once and written into
// the buffer on every tick. With a screenshot file named, the second tick asks for a
// screenshot of the next frame and the third one exits.
inline std::string script(const std::string& screenshot = "") {
    return R"(
local ffi = require("ffi")
ffi.cdef [[
typedef struct qorC_gfx_vertex_t { float x, y; uint8_t r, g, b, a; float u, v; } qorC_gfx_vertex_t;
typedef struct qorC_gfx_image_geometry_t { double x, y, width, height; int32_t page; } qorC_gfx_image_geometry_t;
int qorC_gfx_loadImage(int gfx, const char* name);
qorC_gfx_image_geometry_t qorC_gfx_getImageGeometry(int gfx, int image);
int qorC_gfx_newVertexBuffer(int gfx);
void qorC_gfx_setVertexBufferTexture(int gfx, int buffer, int page);
void qorC_gfx_writeVertices(int gfx, int buffer, int offset, int count, const qorC_gfx_vertex_t* vertices);
void qorC_gfx_drawVertexBuffer(int gfx, int buffer);
]]
local C = ffi.C
local gfx = bridge.gfx.getID()
local count = tonumber(bridge.config.getString(")" +
           countKey + R"(")) or 0
local screenshot = ")" +
           screenshot + R"("
local image = C.qorC_gfx_loadImage(gfx, ")" +
           imageName + R"(")
local geometry = C.qorC_gfx_getImageGeometry(gfx, image)
local buffer = C.qorC_gfx_newVertexBuffer(gfx)
C.qorC_gfx_setVertexBufferTexture(gfx, buffer, geometry.page)
C.qorC_gfx_drawVertexBuffer(gfx, buffer)
local vertices = ffi.new("qorC_gfx_vertex_t[?]", math.max(count * 6, 1))
local corners = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}
for i = 0, count - 1 do
    local x, y = (i * 37) % )" +
           std::to_string(width - side) + R"(, (i * 11) % )" + std::to_string(height - side) + R"(
    for k = 0, 5 do
        local vertex, corner = vertices[i * 6 + k], corners[k + 1]
        vertex.x, vertex.y = x + corner[1] * )" +
           std::to_string(side) + R"(, y + corner[2] * )" + std::to_string(side) + R"(
        vertex.r, vertex.g, vertex.b, vertex.a = 255, 255, 255, 255
        vertex.u, vertex.v = geometry.x + corner[1] * )" +
           std::to_string(side) + R"(, geometry.y + corner[2] * )" + std::to_string(side) + R"(
    end
end
local ticks = 0
bridge.script.setEventFunction(function(event)
    if event ~= 1 then return end
    C.qorC_gfx_writeVertices(gfx, buffer, 0, count * 6, vertices)
    if screenshot == "" then return end
    ticks = ticks + 1
    if ticks == 2 then bridge.gfx.takeScreenshot(buffer, screenshot) end
    if ticks == 3 then bridge.core.exit() end
end)
return true
)";
}

}  // namespace spritescene
