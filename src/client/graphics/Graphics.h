#pragma once

#include <cstdint>
#include <vector>

#include "client/graphics/GraphicsBinding.h"
#include "scriptdata/SlotRegistry.h"

namespace qorc {

// What the graphics functions of the C interface forward to.
class Graphics {
public:
    virtual ~Graphics() = default;

    virtual std::int32_t loadImage(const char* name) = 0;
    virtual void unloadImage(std::int32_t image) = 0;
    virtual bool isImageLoaded(std::int32_t image) const = 0;
    virtual qorC_gfx_image_geometry_t getImageGeometry(std::int32_t image) const = 0;
    virtual std::int32_t newVertexBuffer() = 0;
    virtual void deleteVertexBuffer(std::int32_t buffer) = 0;
    virtual bool isVertexBufferIDValid(std::int32_t buffer) const = 0;
    virtual std::int32_t getVertexBufferSize(std::int32_t buffer) = 0;
    virtual void clearVertexBuffer(std::int32_t buffer) = 0;
    virtual void setVertexBufferTexture(std::int32_t buffer, std::int32_t page) = 0;
    virtual std::int32_t getVertexBufferTexture(std::int32_t buffer) const = 0;
    virtual void insertVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count) = 0;
    virtual void removeVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count) = 0;
    virtual void setVertex(std::int32_t buffer, std::int32_t index, qorC_gfx_vertex_t vertex) = 0;
    virtual qorC_gfx_vertex_t getVertex(std::int32_t buffer, std::int32_t index) const = 0;
    virtual void copyVertices(std::int32_t buffer, std::int32_t source, std::int32_t destination,
                              std::int32_t count) = 0;
    virtual void writeVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                               const qorC_gfx_vertex_t* vertices) = 0;
    virtual void readVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                              qorC_gfx_vertex_t* vertices) const = 0;
    virtual void setVertexPosition(std::int32_t buffer, std::int32_t index, double x, double y) = 0;
    virtual void setVertexColor(std::int32_t buffer, std::int32_t index, double color) = 0;
    virtual void setVertexTextureCoordinate(std::int32_t buffer, std::int32_t index, double u, double v) = 0;
    virtual void setTransform(std::int32_t buffer, qorC_gfx_transform_t transform) = 0;
    virtual qorC_gfx_transform_t getTransform(std::int32_t buffer) const = 0;
    virtual void drawVertexBuffer(std::int32_t buffer) = 0;
};

// The registry of graphics objects; the index is the graphics ID. Nothing is owned: each
// object binds itself when made and unbinds when destroyed.
extern SlotRegistry<Graphics*> boundGraphics;

// Stores the object in the lowest free slot and gives its ID.
std::int32_t bindGFX(Graphics& graphics);
// Frees the slot and drops free slots from the end.
void unbindGFX(std::int32_t id);
// The bound object, or null for an ID that names none.
Graphics* getGFX(std::int32_t id);

}  // namespace qorc
