/*
 * Declares a renderer that scripts address by integer IDs and that SFML can draw as a drawable.
 * Vertex calls look a buffer up by ID and edit its contents, and drawVertexBuffer then appends
 * that ID to drawQueue. Text joins the same path: an acquire call yields a font, and a text call
 * measures the string and passes a closure to inject for the buffer named in TextSettings. Callers
 * hold IDs, borrowed pointers or shared pointers, while the registries and the font map keep the
 * objects themselves.
 */
#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/String.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/graphics/Graphics.h"
#include "foundation/Logger.h"
#include "gui3/core/ResourceManager.h"
#include "scriptdata/SlotRegistry.h"

namespace gui3 {
class Application;
class Widget;
}  // namespace gui3
namespace qorc {
class ArrayContext;
}
class QORResourceManager;

namespace qor {

// The renderer that the game's scripts drive: images on the client's texture pages, vertex
// buffers of textured triangles with custom draws attached, and a draw queue that is drawn
// at every repaint until the scripts clear it. No operation throws; refusals are logged.
class GraphicsManager : public qorc::Graphics, public sf::Drawable {
public:
    // The most vertices one buffer may hold (320 MiB of vertex data); growth past it is refused.
    static constexpr std::int64_t maxVertexCount = std::int64_t{1} << 24;

    using CustomDraw = std::function<void(sf::RenderTarget&, sf::RenderStates)>;

    // One slot of the buffer registry. A default-constructed slot counts as invalid, so
    // newVertexBuffer has to set valid before it adds one.
    struct VertexBuffer {
        std::vector<sf::Vertex> vertices;
        sf::Transform transform;
        std::int32_t texture = -1;
        bool valid = false;
        // Set by the first drawVertexBuffer call, so that only later calls have to search
        // drawQueue for an earlier entry.
        bool queued = false;
        // Drawing closures attached to the buffer; clearVertexBuffer drops them together with the
        // vertices.
        std::vector<CustomDraw> customDraws;

        explicit operator bool() const { return valid; }
    };

    // Starts out as a failure result, with ok false and a zero size, until the fields are filled
    // in.
    struct ImagePixels {
        bool ok = false;
        std::int32_t arrayID = -1;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };

    // Input for both text methods, which read different parts of it: drawScalableText ignores
    // maxWidth, maxHeight, gradient, clip, wordWrap and fixedWidth, while drawBitmapText ignores
    // detail.
    struct TextSettings {
        sf::Vector2f position;
        sf::String text;
        // Must not be 0, since drawScalableText divides by it to get the scale.
        float detail = 1.f;
        float size = 12.f;
        // Fractions of the measured size by which the origin moves: 0 leaves it alone, 0.5 centres
        // the text on position and 1 puts position at the far edge.
        float alignX = 0.f, alignY = 0.f;
        sf::Color fillColor = sf::Color::Black;
        sf::Color outlineColor = sf::Color::Black;
        float outlineThickness = 0.f;
        std::int32_t vertexBuffer = -1;
        // Opaque by default, so drawScalableText adds a shadow unless the caller sets an alpha of
        // 0.
        sf::Color shadowColor = sf::Color::Black;
        float spacingX = 0.f, spacingY = 0.f;
        float maxWidth = 0.f, maxHeight = 0.f;
        bool gradient = false;
        bool clip = false;
        bool wordWrap = false;
        // Measure only: the text methods still return the bounds but attach nothing to the vertex
        // buffer.
        bool noDraw = false;
        bool fixedWidth = false;
    };

    explicit GraphicsManager(gui3::Widget& owner);
    ~GraphicsManager() override;
    GraphicsManager(const GraphicsManager&) = delete;
    GraphicsManager& operator=(const GraphicsManager&) = delete;

    // Stores the bare pointer, so the context has to outlive its use here or be replaced first.
    void setArrayContext(qorc::ArrayContext* context) { arrayContext = context; }
    qorc::ArrayContext* getArrayContext() const { return arrayContext; }
    std::int32_t getID() const { return graphicsID; }
    gui3::Application* getApplication() const;

    void reset();
    void resetDrawState();

    std::int32_t loadImage(const char* name) override;
    void unloadImage(std::int32_t image) override;
    bool isImageLoaded(std::int32_t image) const override;
    qorC_gfx_image_geometry_t getImageGeometry(std::int32_t image) const override;
    std::int32_t newVertexBuffer() override;
    void deleteVertexBuffer(std::int32_t buffer) override;
    bool isVertexBufferIDValid(std::int32_t buffer) const override;
    std::int32_t getVertexBufferSize(std::int32_t buffer) override;
    void clearVertexBuffer(std::int32_t buffer) override;
    void setVertexBufferTexture(std::int32_t buffer, std::int32_t page) override;
    std::int32_t getVertexBufferTexture(std::int32_t buffer) const override;
    void insertVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count) override;
    void removeVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count) override;
    void setVertex(std::int32_t buffer, std::int32_t index, qorC_gfx_vertex_t vertex) override;
    qorC_gfx_vertex_t getVertex(std::int32_t buffer, std::int32_t index) const override;
    void copyVertices(std::int32_t buffer, std::int32_t source, std::int32_t destination,
                      std::int32_t count) override;
    void writeVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                       const qorC_gfx_vertex_t* vertices) override;
    void readVertices(std::int32_t buffer, std::int32_t offset, std::int32_t count,
                      qorC_gfx_vertex_t* vertices) const override;
    void setVertexPosition(std::int32_t buffer, std::int32_t index, double x, double y) override;
    void setVertexColor(std::int32_t buffer, std::int32_t index, double color) override;
    void setVertexTextureCoordinate(std::int32_t buffer, std::int32_t index, double u, double v) override;
    void setTransform(std::int32_t buffer, qorC_gfx_transform_t transform) override;
    qorC_gfx_transform_t getTransform(std::int32_t buffer) const override;
    void drawVertexBuffer(std::int32_t buffer) override;

    void inject(std::int32_t buffer, CustomDraw draw);
    void takeScreenshot(std::int32_t buffer, std::string fileName);
    std::int32_t createFramebuffer(std::uint32_t width, std::uint32_t height);
    bool updateFramebuffer(std::int32_t image, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height, std::int32_t arrayID, std::uint32_t offset);
    ImagePixels getImagePixels(const std::string& name);

    // The pointer belongs to the entry in scalableFonts, so callers must not delete it; null means
    // that no usable font was loaded.
    sf::Font* acquireScalableFont(const std::string& name);
    std::shared_ptr<gui3::res::Font> acquireBitmapFont(const std::string& name);
    sf::FloatRect drawScalableText(const sf::Font& font, const TextSettings& settings);
    sf::FloatRect drawBitmapText(std::shared_ptr<gui3::res::Font> font, const TextSettings& settings);

protected:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

private:
    // SFML keeps reading the memory a font was loaded from, so data has to stay alive for as long
    // as font is in use.
    struct ScalableFont {
        std::unique_ptr<sf::Font> font;
        std::shared_ptr<gui3::res::Data> data;
    };

    VertexBuffer* findBuffer(std::int32_t buffer);
    const VertexBuffer* findBuffer(std::int32_t buffer) const;
    // False, with a warning, when the buffer would grow past maxVertexCount.
    bool fitsMaximum(std::int32_t buffer, std::int64_t newSize) const;
    const gui3::res::Image* findImage(std::int32_t image) const;
    QORResourceManager* getClientResources() const;
    void saveScreenshot(sf::RenderTarget& target, const std::string& fileName);

    gui3::Widget& owner;
    std::int32_t graphicsID;
    qorc::ArrayContext* arrayContext = nullptr;
    qorc::SlotRegistry<std::shared_ptr<gui3::res::Image>> images;
    qorc::SlotRegistry<VertexBuffer> buffers;
    // Buffer IDs in the order in which drawing was last requested.
    std::vector<std::int32_t> drawQueue;
    // Keyed by the name exactly as given. Map nodes do not move, so a font pointer stays valid
    // when other fonts are added.
    std::map<std::string, ScalableFont> scalableFonts;
    // Mutable so that const methods such as getVertex can log refusals.
    mutable Logger logger{"GraphicsManager"};
};

}  // namespace qor
