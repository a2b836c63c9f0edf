/*
 * Helpers that fill gaps around SFML: image decoding, view and vector arithmetic, colour scaling
 * and rectangle geometry. Image loading tries the raw form first and hands the bytes to SFML only
 * when the header or size does not match. The colour operators scale single channels through
 * clampedChannel, which lets callers blend colours by weight. The functions share no state, so
 * they can be called in any order.
 */
#include "gui3/core/UtilitiesSf.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "gui3/core/ColorChannel.h"

namespace {

constexpr std::uint32_t rawImageMagic = 0x89008901u;
constexpr unsigned int rawHeaderSize = 12;

std::uint32_t readLittleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// Accepts the data only if the pixel bytes match the header exactly: a 2 by 2 image needs 12 + 2 *
// 2 * 4 = 28 bytes. On a mismatch the image is left untouched, so the caller can still try another
// decoder.
bool loadRawImage(const unsigned char* data, unsigned int size, sf::Image& image) {
    if (size < rawHeaderSize || readLittleEndian32(data) != rawImageMagic) {
        return false;
    }
    const std::uint32_t width = readLittleEndian32(data + 4);
    const std::uint32_t height = readLittleEndian32(data + 8);
    const std::uint64_t pixelBytes = size - rawHeaderSize;
    // The product is taken in 64 bits, because two large 32-bit sizes could wrap round to a small
    // matching number.
    if (pixelBytes % 4 != 0 || std::uint64_t{width} * height != pixelBytes / 4) {
        return false;
    }
    image.create(width, height, data + rawHeaderSize);
    return true;
}

void appendCorners(sf::VertexArray& array, std::initializer_list<sf::Vertex> corners) {
    for (const sf::Vertex& vertex : corners) {
        array.append(vertex);
    }
}

}  // namespace

bool loadImage(unsigned char const* data, unsigned int size, sf::Image& image) {
    if (data == nullptr) {
        return false;
    }
    if (loadRawImage(data, size, image)) {
        return true;
    }
    return image.loadFromMemory(data, size);
}

// Subtracting the mapped origin cancels the translation, leaving rotation and scale to act on the
// vector.
sf::Vector2f transformVector(const sf::Transform& transform, const sf::Vector2f& vector) {
    return transform.transformPoint(vector) - transform.transformPoint(0.f, 0.f);
}

sf::FloatRect viewToRect(const sf::View& view) {
    const sf::Vector2f centre = view.getCenter();
    const sf::Vector2f size = view.getSize();
    return {centre.x - 0.5f * size.x, centre.y - 0.5f * size.y, size.x, size.y};
}

// The centre stays put; a factor of 2 doubles the visible extent, so content looks half as large.
void zoomView(sf::View& view, float x, float y) {
    const sf::Vector2f size = view.getSize();
    view.setSize(size.x * x, size.y * y);
}

sf::Color fadeColor(const sf::Color& color, float factor) {
    return {color.r, color.g, color.b, gui3::clampedChannel(color.a * factor)};
}

sf::Color operator*(const sf::Color& color, float factor) {
    return {gui3::clampedChannel(color.r * factor), gui3::clampedChannel(color.g * factor),
            gui3::clampedChannel(color.b * factor), gui3::clampedChannel(color.a * factor)};
}

sf::Color operator/(const sf::Color& color, float divisor) {
    return {gui3::clampedChannel(color.r / divisor), gui3::clampedChannel(color.g / divisor),
            gui3::clampedChannel(color.b / divisor), 255};
}

void appendVertexRect(sf::VertexArray& array, sf::FloatRect rect, sf::Color topLeft, sf::Color topRight,
                      sf::Color bottomRight, sf::Color bottomLeft) {
    const float right = rect.left + rect.width;
    const float bottom = rect.top + rect.height;
    const sf::Vertex tl({rect.left, rect.top}, topLeft);
    const sf::Vertex tr({right, rect.top}, topRight);
    const sf::Vertex br({right, bottom}, bottomRight);
    const sf::Vertex bl({rect.left, bottom}, bottomLeft);
    switch (array.getPrimitiveType()) {
        case sf::Triangles:
            // Two triangles share the diagonal from top right to bottom left, each using three
            // vertices of its own.
            appendCorners(array, {tl, tr, bl, tr, br, bl});
            break;
        case sf::TriangleStrip:
            // The strip yields the triangles tr, tl, br and tl, br, bl, so this order matters.
            // Vertices already in the array would be joined to it.
            appendCorners(array, {tr, tl, br, bl});
            break;
        case sf::Quads:
            appendCorners(array, {tl, bl, br, tr});
            break;
        case sf::Lines:
            // Each corner appears twice, since separate lines share no end points.
            appendCorners(array, {tl, bl, bl, br, br, tr, tr, tl});
            break;
        case sf::LineStrip:
            appendCorners(array, {tl, bl, br, tr, tl});
            break;
        // Other primitive types get no vertices.
        default:
            break;
    }
}

void appendVertexRect(sf::VertexArray& array, sf::FloatRect rect, sf::Color color) {
    appendVertexRect(array, rect, color, color, color, color);
}
