/*
 * Hands out shared data, image and font objects by name and owns the texture pages their pixels
 * sit on. Each kind has its own cache, and an object dropped from a cache lives on for whoever
 * still holds it. An image joins a page number to a packer handle, so the lifetime of the image
 * decides how long its rectangle stays taken. A font holds its glyph image and reads its page
 * number from it.
 */
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/graphics/ResourceHolder.h"
#include "client/graphics/TexturePacker.h"
#include "gui3/core/BitmapFont.h"
#include "gui3/core/ResourceManager.h"

// The client's resources: data, images and bitmap fonts by name from the application's
// source, cached by name, every image packed into texture pages. Changed files drop their
// cache entries and are announced to the registered listeners.
class QORResourceManager : public gui3::res::ResourceManager {
public:
    // These strings are built during static initialisation by the one source file that defines
    // them, so static initialisers in other files must not read them: the order between files is
    // not fixed.
    static const std::string IMAGE_NAME_WHITE_PIXEL;
    static const std::string IMAGE_PREFIX_FRAMEBUFFER;
    static const std::string IMAGE_PREFIX_FONT;

    struct TextureAllocation {
        bool dedicatedPage = false;
    };
    using TextureAllocator =
        std::function<TextureAllocation(const std::string& name, const sf::Image& image)>;

    class Data : public gui3::res::Data {
    public:
        // In the initialiser list the name inside the parentheses is the parameter, so the
        // caller's buffer is moved into the member without copying the bytes.
        Data(std::string name, std::vector<char> bytes)
            : gui3::res::Data(std::move(name)), bytes(std::move(bytes)) {}
        // The pointer belongs to this object and ends with it. For an empty resource it may be
        // null, so readers must go by getDataSize().
        const char* getData() const override { return bytes.data(); }
        std::size_t getDataSize() const override { return bytes.size(); }

    private:
        std::vector<char> bytes;
    };

    class Image : public gui3::res::Image {
    public:
        // The page number is stored beside the handle because the handle knows its packer but not
        // the packer's position among the pages.
        Image(std::string name, TexturePacker::Handle handle, std::uint32_t page)
            : gui3::res::Image(std::move(name)), handle(std::move(handle)), page(page) {}
        // Asks the packer on each call instead of keeping a copy. Once the packer is destroyed the
        // result is an empty rectangle.
        sf::FloatRect getTextureRect() const override { return sf::FloatRect(handle.getImageRect()); }
        int getTexturePage() const override { return static_cast<int>(page); }
        // Negative values are possible: TexturePacker::fullImage for an image that is a page by
        // itself, emptyNode for a default handle.
        std::int32_t getTexturePackerNodeID() const { return handle.getNodeID(); }

    private:
        TexturePacker::Handle handle;
        std::uint32_t page;
    };

    class Font : public gui3::res::Font {
    public:
        Font(std::string name, std::unique_ptr<BitmapFont> font, std::shared_ptr<gui3::res::Image> image)
            : gui3::res::Font(std::move(name)), font(std::move(font)), image(std::move(image)) {}
        const BitmapFont* getFont() const override { return font.get(); }
        // The image is dereferenced unchecked, so a font must be constructed with a non-null
        // image.
        int getTexturePage() const override { return image->getTexturePage(); }

    private:
        std::unique_ptr<BitmapFont> font;
        // Keeps the glyphs' rectangle taken while the font lives. It also counts as a second
        // reference in ResourceHolder::runGC, so a cached image stays as long as its font does;
        // the font has to go before a pass over the images can drop it.
        std::shared_ptr<gui3::res::Image> image;
    };

    // maximumPageSize 0 lets pages grow to the hardware's maximum texture size.
    explicit QORResourceManager(unsigned int maximumPageSize = 0);
    ~QORResourceManager() override;

    std::shared_ptr<::res::AbstractSource> getSource() const override { return source; }
    std::shared_ptr<gui3::res::Data> acquireData(std::string name) override;
    std::shared_ptr<gui3::res::Image> acquireImage(std::string name) override;
    std::shared_ptr<gui3::res::Font> acquireFont(std::string name) override;
    std::vector<std::string> getResourceList(std::string path) const override;
    using gui3::res::ResourceManager::addResourceCallback;
    ResourceCallbacks::Handle addResourceCallback(std::function<void(::res::ResourceEvent)> callback,
                                                  ::res::ResourceEvent::Type mask, std::string name,
                                                  int order) override;

    void setSource(std::shared_ptr<::res::AbstractSource> newSource);
    // Replaces the previous function. An empty one is accepted here, but calling it would throw
    // std::bad_function_call.
    void setTextureAllocator(TextureAllocator allocator) { textureAllocator = std::move(allocator); }
    sf::Texture* getTexture(unsigned int page) const;
    std::size_t getPageCount() const { return pages.size(); }

    std::shared_ptr<gui3::res::Image> addImageResource(const std::string& name, const sf::Image& image);
    std::shared_ptr<gui3::res::Image> createFramebuffer(sf::Vector2u size);
    bool updateFramebuffer(const std::shared_ptr<gui3::res::Image>& image, sf::IntRect region,
                           const std::uint8_t* pixels);

    void setTextureFilteringEnabled(bool enabled);
    bool isTextureFilteringEnabled() const { return textureFiltering; }

    void pollChangeEvents();
    void handleResourceEvent(const ::res::ResourceEvent& event);
    void handleSingleFileEvent(const ::res::ResourceEvent& event);
    void handleAllFilesEvent(const ::res::ResourceEvent& event);

    void collectGarbage();
    void cleanUpBeforeExit();

private:
    // The page and node that take a shared placement, or none.
    bool placeShared(const sf::Image& image, std::uint32_t& page, std::int32_t& nodeID);
    void fireCallbacksOf(const std::string& name, const ::res::ResourceEvent& event);
    TexturePacker& appendPage(std::unique_ptr<TexturePacker> page);

    std::shared_ptr<::res::AbstractSource> source;
    // One name may be stored in several of these caches at once, since each has its own key space.
    // A change to a name therefore has to be applied to each cache concerned.
    res::ResourceHolder<gui3::res::Data> dataCache;
    res::ResourceHolder<gui3::res::Image> imageCache;
    res::ResourceHolder<gui3::res::Font> fontCache;
    bool textureFiltering = false;
    std::uint32_t framebufferCounter = 0;
    std::map<std::string, std::unique_ptr<ResourceCallbacks>> callbackTable;
    ::res::AbstractSource::Callbacks::ScopedHandle sourceCallback;
    TextureAllocator textureAllocator;
    // A packer's token stores its own address, so a packer must stay where it was built; with
    // unique_ptr, growth of the vector moves just the pointers. Images keep the page number they
    // were built with, so pages must not be reordered. Being declared after the caches, the pages
    // are destroyed before them, and handles in images still cached then find an expired token and
    // free nothing.
    std::vector<std::unique_ptr<TexturePacker>> pages;
    unsigned int maximumPageSize;
};
