/*
 * Holds the images and vertex buffers of one game under integer IDs and draws the queued buffers
 * to a render target. Images come from the resource manager of the application that the owning
 * widget belongs to, so loading needs an attached widget. Framebuffers share the ID space of
 * loaded images, and their pixels come from script arrays in the array context. Custom draw calls,
 * screenshots among them, are stored with a buffer and run when that buffer is drawn.
 */
#include "client/graphics/GraphicsManager.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "client/graphics/QORResourceManager.h"
#include "gui3/core/Application.h"
#include "gui3/core/UtilitiesSf.h"
#include "gui3/core/Widget.h"
#include "scriptdata/ArrayContext.h"

namespace qor {

// Binding in the constructor gives the object its graphics ID at once, so the C functions can
// reach it from then on.
GraphicsManager::GraphicsManager(gui3::Widget& owner) : owner(owner), graphicsID(qorc::bindGFX(*this)) {}

// Without this the registry would keep a pointer to a destroyed object.
GraphicsManager::~GraphicsManager() { qorc::unbindGFX(graphicsID); }

// Asked afresh on each call rather than stored, as the widget may be attached later. Callers must
// handle null.
gui3::Application* GraphicsManager::getApplication() const { return owner.getParentApplication(); }

QORResourceManager* GraphicsManager::getClientResources() const {
    gui3::Application* application = getApplication();
    // The cast is by pointer, so another kind of resource manager, such as the empty one QORClient
    // returns before its assets are loaded, gives null instead of throwing.
    return application != nullptr ? dynamic_cast<QORResourceManager*>(&application->getResourceManager())
                                  : nullptr;
}

// The draw queue holds buffer IDs, so it must go together with the buffers: an old ID could
// otherwise name a newer buffer.
void GraphicsManager::reset() {
    images = {};
    buffers = {};
    drawQueue.clear();
    scalableFonts.clear();
}

// Clears the queue and the queued flags together so that they keep agreeing. Vertices, textures
// and custom draws stay.
void GraphicsManager::resetDrawState() {
    drawQueue.clear();
    for (std::int32_t id = 0; id < static_cast<std::int32_t>(buffers.getSlots().size()); ++id)
        if (VertexBuffer* buffer = buffers.find(id)) buffer->queued = false;
}

// The sign is tested before the cast, which would turn -1 into a huge index. An empty slot gives
// null just as an ID out of range does.
const gui3::res::Image* GraphicsManager::findImage(std::int32_t image) const {
    const auto& slots = images.getSlots();
    if (image < 0 || static_cast<std::size_t>(image) >= slots.size()) return nullptr;
    return slots[static_cast<std::size_t>(image)].get();
}

std::int32_t GraphicsManager::loadImage(const char* name) {
    // A std::string must not be built from null, so a null name becomes empty text for the log
    // messages.
    const std::string text = name != nullptr ? name : "";
    gui3::Application* application = getApplication();
    if (application == nullptr) {
        logger.error("Failed to load image '{}': not linked to application", text);
        return -1;
    }
    std::shared_ptr<gui3::res::Image> image;
    try {
        // A null name skips the lookup and ends in the same failure as a missing file.
        if (name != nullptr) image = application->getResourceManager().acquireImage(text);
    } catch (const std::length_error&) {
        // A name too long for the cache: the image was made and released again.
    }
    if (!image) {
        logger.error("Failed to load image '{}': file not found or not a valid image", text);
        return -1;
    }
    // The slot holds a share of the image, which keeps it alive until it is unloaded or the
    // manager is reset.
    return images.add(std::move(image));
}

void GraphicsManager::unloadImage(std::int32_t image) {
    // Only the range is checked, so an ID whose slot is already empty reaches remove without a
    // warning.
    if (image < 0 || static_cast<std::size_t>(image) >= images.getSlots().size()) {
        logger.warn("Attempt to unload invalid image with ID '{}'", image);
        return;
    }
    images.remove(image);
}

bool GraphicsManager::isImageLoaded(std::int32_t image) const { return findImage(image) != nullptr; }

qorC_gfx_image_geometry_t GraphicsManager::getImageGeometry(std::int32_t image) const {
    const gui3::res::Image* found = findImage(image);
    if (found == nullptr) {
        logger.warn("Attempt to get geometry of invalid image with ID '{}'", image);
        return {0, 0, 0, 0, -1};
    }
    const sf::FloatRect rect = found->getTextureRect();
    return {rect.left, rect.top, rect.width, rect.height, found->getTexturePage()};
}

// A missing client resource manager and a failed allocation end in the same error. The ID returned
// works with unloadImage and getImageGeometry like that of a loaded image.
std::int32_t GraphicsManager::createFramebuffer(std::uint32_t width, std::uint32_t height) {
    std::shared_ptr<gui3::res::Image> image;
    if (QORResourceManager* resources = getClientResources())
        image = resources->createFramebuffer({width, height});
    if (!image) {
        logger.error("Failed to create framebuffer");
        return -1;
    }
    return images.add(std::move(image));
}

bool GraphicsManager::updateFramebuffer(std::int32_t image, std::int32_t left, std::int32_t top,
                                        std::int32_t width, std::int32_t height, std::int32_t arrayID,
                                        std::uint32_t offset) {
    if (arrayContext == nullptr) {
        logger.warn("Attempt to update framebuffer without valid array context");
        return false;
    }
    QORResourceManager* resources = getClientResources();
    if (resources == nullptr) return false;
    // This check also makes the direct slot access at the end valid.
    if (!isImageLoaded(image)) {
        logger.warn("Attempt to update non-existent framebuffer");
        return false;
    }
    const qorc::ArrayContext::ArrayInfo array = arrayContext->getArrayInfo(arrayID);
    if (array.data == nullptr) {
        logger.warn("Invalid array specified for framebuffer update");
        return false;
    }
    // Regions without area are refused before their byte count is taken.
    if (width <= 0 || height <= 0) return false;
    const auto size = static_cast<std::int64_t>(array.size);
    const std::int64_t available = offset > size ? 0 : size - offset;
    // Four bytes are needed per pixel. With 100 bytes and an offset of 40, 60 remain: a 5x3 region
    // needs 60 and passes, a 4x4 region needs 64 and is refused. The sides are widened first, as
    // their product can exceed 32 bits.
    if (static_cast<std::uint64_t>(available) < std::uint64_t(width) * std::uint64_t(height) * 4) {
        logger.warn("Pixel array size ({}) is too small for framebuffer update region ({}x{})", available,
                    width, height);
        return false;
    }
    const auto* pixels = static_cast<const std::uint8_t*>(array.data) + (offset > size ? size : offset);
    return resources->updateFramebuffer(images.getSlots()[static_cast<std::size_t>(image)],
                                        {left, top, width, height}, pixels);
}

// Decodes the image from its file data, without using a texture or an image slot, and copies the
// pixels into a new script array. Failures return the default result, and only a missing array
// context is logged here.
GraphicsManager::ImagePixels GraphicsManager::getImagePixels(const std::string& name) {
    ImagePixels result;
    if (arrayContext == nullptr) {
        logger.warn("Attempt to get image pixels without valid array context");
        return result;
    }
    gui3::Application* application = getApplication();
    if (application == nullptr) return result;
    try {
        auto data = application->getResourceManager().acquireData(name);
        sf::Image image;
        if (!data || !::loadImage(reinterpret_cast<const unsigned char*>(data->getData()),
                                  static_cast<unsigned int>(data->getDataSize()), image))
            return result;
        const sf::Vector2u size = image.getSize();
        // Widened before multiplying: 32768x16384 pixels take 2147483648 bytes, one more than a
        // signed 32-bit size can hold, and are refused below.
        const std::uint64_t bytes = std::uint64_t{size.x} * size.y * 4;
        // Arrays are sized in 32 bits.
        if (bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return result;
        const std::int32_t arrayID = arrayContext->newArray(static_cast<std::int32_t>(bytes));
        // An empty image has no pixel pointer to copy from.
        if (bytes > 0) std::memcpy(arrayContext->getArrayInfo(arrayID).data, image.getPixelsPtr(), bytes);
        return {true, arrayID, size.x, size.y};
    } catch (const std::exception&) {
        // Too long a name for the cache, or no memory for the array.
        return result;
    }
}

// Custom draws are appended, so they run in the order they were injected, after the buffer's own
// vertices.
void GraphicsManager::inject(std::int32_t buffer, CustomDraw draw) {
    VertexBuffer* found = findBuffer(buffer);
    if (found == nullptr) {
        logger.warn("Attempt to inject custom draw call into invalid vertex buffer with ID '{}'", buffer);
        return;
    }
    found->customDraws.push_back(std::move(draw));
}

void GraphicsManager::takeScreenshot(std::int32_t buffer, std::string fileName) {
    // Nothing is captured yet. The call is stored and runs whenever the buffer is drawn, so the
    // picture holds what was drawn up to that point. The file name is moved into the closure
    // because it must outlive this call.
    inject(buffer, [this, fileName = std::move(fileName)](sf::RenderTarget& target, sf::RenderStates) {
        saveScreenshot(target, fileName);
    });
}

void GraphicsManager::saveScreenshot(sf::RenderTarget& target, const std::string& fileName) {
    sf::Image image;
    if (auto* window = dynamic_cast<sf::RenderWindow*>(&target)) {
        // A window's pixels can only be read through a texture, which must be at least as large as
        // the window for the update.
        sf::Texture texture;
        if (!texture.create(window->getSize().x, window->getSize().y)) {
            logger.warn("Failed to take screenshot (could not create texture)");
            return;
        }
        texture.update(*window);
        image = texture.copyToImage();
    } else if (auto* renderTexture = dynamic_cast<sf::RenderTexture*>(&target)) {
        // A render texture's contents are not up to date until display is called, so this comes
        // before the copy.
        renderTexture->display();
        image = renderTexture->getTexture().copyToImage();
    } else {
        logger.warn("Failed to take screenshot (unsupported RenderTarget)");
        return;
    }
    if (!image.saveToFile(fileName))
        logger.warn("Failed to take screenshot (failed to save file '{}')", fileName);
}

// Buffers are drawn in queue order, later ones over earlier ones. The queue is left as it is,
// since drawing is const; resetDrawState empties it.
void GraphicsManager::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    const gui3::Application* application = getApplication();
    for (const std::int32_t id : drawQueue) {
        const VertexBuffer* buffer = findBuffer(id);
        // A queued ID can name no buffer by now; it is skipped so that the rest still draw.
        if (buffer == nullptr) {
            logger.warn("Attempt to draw invalid vertex buffer with ID '{}'", id);
            continue;
        }
        // The texture is set on a copy, so custom draws get the caller's states without this
        // buffer's texture.
        sf::RenderStates textured = states;
        if (application != nullptr)
            textured.texture = application->getTexture(static_cast<unsigned int>(buffer->texture));
        if (!buffer->vertices.empty())
            target.draw(buffer->vertices.data(), buffer->vertices.size(), sf::Triangles, textured);
        for (const CustomDraw& custom : buffer->customDraws) custom(target, states);
    }
}

}  // namespace qor
