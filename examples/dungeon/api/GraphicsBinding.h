#pragma once

// The graphics functions of the C interface. Each forwards to the graphics object bound under
// the ID in its first argument; an ID that names no bound object gives the operation's failure
// value. The text between the outer braces is plain C that scripts hand to LuaJIT's ffi.cdef
// once QORC_API is removed.

#include <stddef.h>
#include <stdint.h>

#include <SFML/Graphics/Vertex.hpp>

#include "scriptdata/CInterface.h"

extern "C" {

/* Same layout as the renderer's own vertex: arrays of either are interchangeable. */
typedef struct qorC_gfx_vertex_t {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
} qorC_gfx_vertex_t;

/* A 3x3 matrix; setTransform reads it column by column, getTransform writes it row by row. */
typedef struct qorC_gfx_transform_t {
    double m0, m1, m2, m3, m4, m5, m6, m7, m8;
} qorC_gfx_transform_t;

/* An image's rectangle on its texture page, in texels, and the page; page -1 when invalid. */
typedef struct qorC_gfx_image_geometry_t {
    double x, y, width, height;
    int32_t page;
} qorC_gfx_image_geometry_t;

QORC_API int qorC_gfx_loadImage(int gfx, const char* name);
QORC_API void qorC_gfx_unloadImage(int gfx, int image);
QORC_API bool qorC_gfx_isImageLoaded(int gfx, int image);
QORC_API qorC_gfx_image_geometry_t qorC_gfx_getImageGeometry(int gfx, int image);
QORC_API int qorC_gfx_newVertexBuffer(int gfx);
QORC_API void qorC_gfx_deleteVertexBuffer(int gfx, int buffer);
QORC_API bool qorC_gfx_isVertexBufferIDValid(int gfx, int buffer);
QORC_API int qorC_gfx_getVertexBufferSize(int gfx, int buffer);
QORC_API void qorC_gfx_clearVertexBuffer(int gfx, int buffer);
QORC_API void qorC_gfx_setVertexBufferTexture(int gfx, int buffer, int page);
QORC_API int qorC_gfx_getVertexBufferTexture(int gfx, int buffer);
QORC_API void qorC_gfx_insertVertices(int gfx, int buffer, int offset, int count);
QORC_API void qorC_gfx_removeVertices(int gfx, int buffer, int offset, int count);
QORC_API void qorC_gfx_setVertex(int gfx, int buffer, int index, qorC_gfx_vertex_t vertex);
QORC_API qorC_gfx_vertex_t qorC_gfx_getVertex(int gfx, int buffer, int index);
QORC_API void qorC_gfx_copyVertices(int gfx, int buffer, int source, int destination, int count);
QORC_API void qorC_gfx_writeVertices(int gfx, int buffer, int offset, int count,
                                     const qorC_gfx_vertex_t* vertices);
QORC_API void qorC_gfx_readVertices(int gfx, int buffer, int offset, int count, qorC_gfx_vertex_t* vertices);
QORC_API void qorC_gfx_setVertexPosition(int gfx, int buffer, int index, double x, double y);
QORC_API void qorC_gfx_setVertexColor(int gfx, int buffer, int index, double color);
QORC_API void qorC_gfx_setVertexTextureCoordinate(int gfx, int buffer, int index, double u, double v);
QORC_API void qorC_gfx_setTransform(int gfx, int buffer, qorC_gfx_transform_t transform);
QORC_API qorC_gfx_transform_t qorC_gfx_getTransform(int gfx, int buffer);
QORC_API void qorC_gfx_drawVertexBuffer(int gfx, int buffer);
}

static_assert(sizeof(sf::Vertex) == 20 && sizeof(qorC_gfx_vertex_t) == 20);
static_assert(offsetof(sf::Vertex, color) == offsetof(qorC_gfx_vertex_t, r));
static_assert(offsetof(sf::Vertex, texCoords) == offsetof(qorC_gfx_vertex_t, u));
static_assert(offsetof(qorC_gfx_vertex_t, a) == 11 && offsetof(qorC_gfx_vertex_t, v) == 16);
static_assert(sizeof(qorC_gfx_transform_t) == 72 && offsetof(qorC_gfx_transform_t, m8) == 64);
static_assert(offsetof(qorC_gfx_image_geometry_t, page) == 32 && sizeof(qorC_gfx_image_geometry_t) == 40);
