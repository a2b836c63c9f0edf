/*
 * Exposes the graphics interface as plain functions that take a graphics ID first. Each call looks
 * the ID up in the registry of bound objects and runs one method on the object found, through a
 * shared wrapper that also holds the error handling. The functions keep no state of their own, so
 * what a call does depends on the object bound under that ID at that moment. A caller learns of
 * failure only through the fallback value, as the reason goes to the log.
 */
#include "client/graphics/GraphicsBinding.h"

#include <exception>

#include "client/graphics/Graphics.h"
#include "foundation/Logger.h"

namespace {

// Made on first use, so no logger exists until an operation fails.
Logger& logger() {
    static Logger shared("GraphicsManager");
    return shared;
}

// Calls the operation on the bound object; an unbound ID gives the failure value, and so does
// a failure inside (allocation included), which is logged: nothing is thrown to the script.
template <typename R, typename F>
R forward(int gfx, R failure, F&& operation) noexcept {
    // noexcept ends the program on an exception that is not caught here, so operations may throw
    // only types derived from std::exception.
    try {
        if (qorc::Graphics* graphics = qorc::getGFX(gfx)) return operation(*graphics);
    } catch (const std::exception& error) {
        logger().error("Graphics operation failed: {}", error.what());
    }
    // Reached for an unbound ID and after a caught exception. Changes the operation made before it
    // threw are not undone.
    return failure;
}

// Stands in for void, which cannot be passed or returned as a failure value.
struct Nothing {};

// Overload for operations without a result. It wraps them to return a Nothing, so the lookup,
// catching and logging stay in one place.
template <typename F>
void forward(int gfx, F&& operation) noexcept {
    forward(gfx, Nothing{}, [&](qorc::Graphics& graphics) {
        operation(graphics);
        return Nothing{};
    });
}

// The last field is the texture page. GraphicsManager gives the same value for an invalid image,
// so the two cases look alike to the caller.
constexpr qorC_gfx_image_geometry_t noGeometry{0, 0, 0, 0, -1};
constexpr qorC_gfx_vertex_t noVertex{0, 0, 0, 0, 0, 0, 0, 0};
// A 3x3 matrix with ones at positions 0, 4 and 8: a caller that applies it after a failure leaves
// its points where they were.
constexpr qorC_gfx_transform_t identity{1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

// The name is passed on as given, null included; GraphicsManager turns a null name into a logged
// failure and -1.
int qorC_gfx_loadImage(int gfx, const char* name) {
    return forward(gfx, -1, [&](qorc::Graphics& g) { return g.loadImage(name); });
}
void qorC_gfx_unloadImage(int gfx, int image) {
    forward(gfx, [&](qorc::Graphics& g) { g.unloadImage(image); });
}
bool qorC_gfx_isImageLoaded(int gfx, int image) {
    return forward(gfx, false, [&](qorc::Graphics& g) { return g.isImageLoaded(image); });
}
qorC_gfx_image_geometry_t qorC_gfx_getImageGeometry(int gfx, int image) {
    return forward(gfx, noGeometry, [&](qorc::Graphics& g) { return g.getImageGeometry(image); });
}
// IDs are slot indexes from 0 up, so -1 cannot be mistaken for a buffer.
int qorC_gfx_newVertexBuffer(int gfx) {
    return forward(gfx, -1, [&](qorc::Graphics& g) { return g.newVertexBuffer(); });
}
void qorC_gfx_deleteVertexBuffer(int gfx, int buffer) {
    forward(gfx, [&](qorc::Graphics& g) { g.deleteVertexBuffer(buffer); });
}
bool qorC_gfx_isVertexBufferIDValid(int gfx, int buffer) {
    return forward(gfx, false, [&](qorc::Graphics& g) { return g.isVertexBufferIDValid(buffer); });
}
// A result of 0 means an empty buffer or a failed call; qorC_gfx_isVertexBufferIDValid helps tell
// them apart.
int qorC_gfx_getVertexBufferSize(int gfx, int buffer) {
    return forward(gfx, 0, [&](qorc::Graphics& g) { return g.getVertexBufferSize(buffer); });
}
void qorC_gfx_clearVertexBuffer(int gfx, int buffer) {
    forward(gfx, [&](qorc::Graphics& g) { g.clearVertexBuffer(buffer); });
}
void qorC_gfx_setVertexBufferTexture(int gfx, int buffer, int page) {
    forward(gfx, [&](qorc::Graphics& g) { g.setVertexBufferTexture(buffer, page); });
}
int qorC_gfx_getVertexBufferTexture(int gfx, int buffer) {
    return forward(gfx, -1, [&](qorc::Graphics& g) { return g.getVertexBufferTexture(buffer); });
}
void qorC_gfx_insertVertices(int gfx, int buffer, int offset, int count) {
    forward(gfx, [&](qorc::Graphics& g) { g.insertVertices(buffer, offset, count); });
}
void qorC_gfx_removeVertices(int gfx, int buffer, int offset, int count) {
    forward(gfx, [&](qorc::Graphics& g) { g.removeVertices(buffer, offset, count); });
}
void qorC_gfx_setVertex(int gfx, int buffer, int index, qorC_gfx_vertex_t vertex) {
    forward(gfx, [&](qorc::Graphics& g) { g.setVertex(buffer, index, vertex); });
}
qorC_gfx_vertex_t qorC_gfx_getVertex(int gfx, int buffer, int index) {
    return forward(gfx, noVertex, [&](qorc::Graphics& g) { return g.getVertex(buffer, index); });
}
void qorC_gfx_copyVertices(int gfx, int buffer, int source, int destination, int count) {
    forward(gfx, [&](qorc::Graphics& g) { g.copyVertices(buffer, source, destination, count); });
}
// The pointer and count go through unchecked at this level, so the caller must supply an array
// that holds count vertices.
void qorC_gfx_writeVertices(int gfx, int buffer, int offset, int count, const qorC_gfx_vertex_t* vertices) {
    forward(gfx, [&](qorc::Graphics& g) { g.writeVertices(buffer, offset, count, vertices); });
}
// Nothing is written to the array when the ID is unbound: it keeps its earlier contents, and no
// return value tells the caller so.
void qorC_gfx_readVertices(int gfx, int buffer, int offset, int count, qorC_gfx_vertex_t* vertices) {
    forward(gfx, [&](qorc::Graphics& g) { g.readVertices(buffer, offset, count, vertices); });
}
void qorC_gfx_setVertexPosition(int gfx, int buffer, int index, double x, double y) {
    forward(gfx, [&](qorc::Graphics& g) { g.setVertexPosition(buffer, index, x, y); });
}
void qorC_gfx_setVertexColor(int gfx, int buffer, int index, double color) {
    forward(gfx, [&](qorc::Graphics& g) { g.setVertexColor(buffer, index, color); });
}
void qorC_gfx_setVertexTextureCoordinate(int gfx, int buffer, int index, double u, double v) {
    forward(gfx, [&](qorc::Graphics& g) { g.setVertexTextureCoordinate(buffer, index, u, v); });
}
void qorC_gfx_setTransform(int gfx, int buffer, qorC_gfx_transform_t transform) {
    forward(gfx, [&](qorc::Graphics& g) { g.setTransform(buffer, transform); });
}
qorC_gfx_transform_t qorC_gfx_getTransform(int gfx, int buffer) {
    return forward(gfx, identity, [&](qorc::Graphics& g) { return g.getTransform(buffer); });
}
void qorC_gfx_drawVertexBuffer(int gfx, int buffer) {
    forward(gfx, [&](qorc::Graphics& g) { g.drawVertexBuffer(buffer); });
}
