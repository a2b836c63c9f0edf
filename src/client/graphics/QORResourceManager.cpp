/*
 * Turns resource names into cached data, images and fonts, and packs images into texture pages. A
 * lookup normalises the name and tries its cache; on a miss, fonts and images get their bytes
 * through acquireData, which reads the source. Pixels end up on a page through addImageResource,
 * and the page's index in the pages list is the number images carry. Changes flow the other way:
 * the source reports an event, the affected cache entries are invalidated, and then the registered
 * callbacks run.
 */
#include "client/graphics/QORResourceManager.h"

#include "gui3/core/UtilitiesSf.h"

// Generated images have names starting with '$', which acquireImage does not look up in the
// source.
const std::string QORResourceManager::IMAGE_NAME_WHITE_PIXEL = "$white_pixel";
const std::string QORResourceManager::IMAGE_PREFIX_FRAMEBUFFER = "$framebuffer:";
const std::string QORResourceManager::IMAGE_PREFIX_FONT = "$font_image:";

QORResourceManager::QORResourceManager(unsigned int maximumPageSize) : maximumPageSize(maximumPageSize) {}

QORResourceManager::~QORResourceManager() = default;

// Failures are not cached, so a missing file is looked for again on the next call. Cached data is
// returned even when no source is set.
std::shared_ptr<gui3::res::Data> QORResourceManager::acquireData(std::string name) {
    name = res::normalizeResourceName(std::move(name));
    if (auto cached = dataCache.find(name)) return cached;
    if (!source) return nullptr;
    std::vector<char> bytes;
    if (!source->loadResource(name, bytes)) return nullptr;
    auto data = std::make_shared<Data>(name, std::move(bytes));
    dataCache.store(name, data);
    return data;
}

std::shared_ptr<gui3::res::Image> QORResourceManager::acquireImage(std::string name) {
    name = res::normalizeResourceName(std::move(name));
    if (auto cached = imageCache.find(name)) return cached;
    if (name.empty()) return nullptr;
    sf::Image image;
    if (name == IMAGE_NAME_WHITE_PIXEL) {
        image.create(1, 1, sf::Color::White);
    } else {
        // Other '$' names are reachable only through the cache, so a framebuffer that is no longer
        // cached cannot be recreated by name.
        if (name.front() == '$') return nullptr;
        auto data = acquireData(name);
        // Missing data is not caught here: the image then stays empty, and addImageResource
        // returns null for a zero size.
        if (data && !loadImage(reinterpret_cast<const unsigned char*>(data->getData()),
                               static_cast<unsigned int>(data->getDataSize()), image))
            return nullptr;
    }
    return addImageResource(name, image);
}

// Builds the glyph metrics from the sheet, puts the sheet on a texture page, and then ties the two
// together.
std::shared_ptr<gui3::res::Font> QORResourceManager::acquireFont(std::string name) {
    name = res::normalizeResourceName(std::move(name));
    if (auto cached = fontCache.find(name)) return cached;
    auto data = acquireData(name);
    if (!data) return nullptr;
    sf::Image sheet;
    if (!sheet.loadFromMemory(data->getData(), data->getDataSize())) return nullptr;
    std::unique_ptr<BitmapFont> font = BitmapFont::generate(sheet, 0, 1.f, sf::Color(128, 128, 128, 255));
    if (!font) return nullptr;
    auto glyphs = addImageResource(IMAGE_PREFIX_FONT + name, sheet);
    if (!glyphs) return nullptr;
    const sf::FloatRect rect = glyphs->getTextureRect();
    // A bare pointer into the page. It survives growth of the page list because each page is
    // allocated separately.
    font->texture = getTexture(static_cast<unsigned int>(glyphs->getTexturePage()));
    // The sheet may sit anywhere on a shared page, so the font records its corner: a sheet placed
    // at (256, 128) gives the offsets 256 and 128.
    font->offsetX = static_cast<std::uint32_t>(rect.left);
    font->offsetY = static_cast<std::uint32_t>(rect.top);
    // The font takes over the glyph image, which therefore lives as long as the font. The handle
    // is moved only after its rectangle and page have been read.
    auto result = std::make_shared<Font>(name, std::move(font), std::move(glyphs));
    fontCache.store(name, result);
    return result;
}

std::vector<std::string> QORResourceManager::getResourceList(std::string path) const {
    if (!source) return {};
    return source->getResourceList(std::move(path), static_cast<fs::ListFlags>(13));
}

gui3::res::ResourceManager::ResourceCallbacks::Handle QORResourceManager::addResourceCallback(
    std::function<void(::res::ResourceEvent)> callback, ::res::ResourceEvent::Type mask, std::string name,
    int order) {
    // Uses the same normalisation as the lookups, so different spellings of a name share one
    // callback set.
    std::unique_ptr<ResourceCallbacks>& entry = callbackTable[res::normalizeResourceName(std::move(name))];
    if (!entry) entry = std::make_unique<ResourceCallbacks>();
    return entry->addCallback(std::move(callback), mask, order);
}

void QORResourceManager::setSource(std::shared_ptr<::res::AbstractSource> newSource) {
    // Detaches from the old source before replacing it, so that its events no longer reach this
    // manager.
    sourceCallback.remove();
    source = std::move(newSource);
    if (!source) return;
    sourceCallback = source->addCallback([this](::res::ResourceEvent event) { handleResourceEvent(event); },
                                         ::res::AllResourceEvents, 0);
    // A new source is treated as a folder change, so that the caches are invalidated and
    // registered callbacks hear about it. Setting a null source returns above and sends no event.
    handleResourceEvent({::res::ResourceEvent::FolderModified, ""});
}

// Null for a page number out of range. The pointer is borrowed and valid only while the page
// exists.
sf::Texture* QORResourceManager::getTexture(unsigned int page) const {
    if (page >= pages.size()) return nullptr;
    // Pages hand out their texture read-only; drawing needs it mutable only by type.
    return const_cast<sf::Texture*>(&pages[page]->getTexture());
}

// New pages go through here so that they start with the current filtering;
// setTextureFilteringEnabled updates the existing ones.
TexturePacker& QORResourceManager::appendPage(std::unique_ptr<TexturePacker> page) {
    page->setSmooth(textureFiltering);
    pages.push_back(std::move(page));
    return *pages.back();
}

// Takes the first shared page with room and opens a new one only when none has any. With three
// full pages, the new one gets index 3. The outputs are meaningful only when this returns true.
bool QORResourceManager::placeShared(const sf::Image& image, std::uint32_t& page, std::int32_t& nodeID) {
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // A page made from one image has a fresh root over that image: it takes nothing else.
        if (pages[i]->isWholeImagePage()) continue;
        nodeID = pages[i]->add(image);
        if (nodeID != TexturePacker::packFailure) {
            page = static_cast<std::uint32_t>(i);
            return true;
        }
    }
    TexturePacker& fresh = appendPage(std::make_unique<TexturePacker>(maximumPageSize));
    nodeID = fresh.add(image);
    if (nodeID == TexturePacker::packFailure) {
        // An image that does not fit even an empty page must not leave that page behind.
        pages.pop_back();
        return false;
    }
    page = static_cast<std::uint32_t>(pages.size() - 1);
    return true;
}

std::shared_ptr<gui3::res::Image> QORResourceManager::addImageResource(const std::string& name,
                                                                       const sf::Image& image) {
    if (image.getSize().x == 0 || image.getSize().y == 0) return nullptr;
    std::shared_ptr<Image> resource;
    // The allocator is optional. It can ask for a page made of this one image, which placeShared
    // then skips for other images.
    if (textureAllocator && textureAllocator(name, image).dedicatedPage) {
        TexturePacker& page = appendPage(std::make_unique<TexturePacker>(image, maximumPageSize));
        // A zero-width texture means that the page could not be created, so it is removed again
        // before an index to it is handed out.
        if (page.getTexture().getSize().x == 0) {
            pages.pop_back();
            return nullptr;
        }
        resource = std::make_shared<Image>(name, TexturePacker::Handle(page, TexturePacker::fullImage),
                                           static_cast<std::uint32_t>(pages.size() - 1));
    } else {
        std::uint32_t page = 0;
        std::int32_t nodeID = TexturePacker::packFailure;
        if (!placeShared(image, page, nodeID)) return nullptr;
        resource = std::make_shared<Image>(name, TexturePacker::Handle(*pages[page], nodeID), page);
    }
    imageCache.store(name, resource);
    return resource;
}

// The counter keeps names distinct, for example $framebuffer:7 and then $framebuffer:8, and
// advances even when the size is refused. A size of zero passes the check below but gives null
// from addImageResource.
std::shared_ptr<gui3::res::Image> QORResourceManager::createFramebuffer(sf::Vector2u size) {
    const std::string name = IMAGE_PREFIX_FRAMEBUFFER + std::to_string(framebufferCounter++);
    // Refused before its pixels are allocated: no page could hold it.
    const unsigned int largest = TexturePacker::largestSide(maximumPageSize);
    if (size.x > largest || size.y > largest) return nullptr;
    sf::Image image;
    image.create(size.x, size.y, sf::Color::Transparent);
    return addImageResource(name, image);
}

bool QORResourceManager::updateFramebuffer(const std::shared_ptr<gui3::res::Image>& image, sf::IntRect region,
                                           const std::uint8_t* pixels) {
    // The cast also covers negative page numbers: -1 becomes 4294967295, which is beyond the list.
    if (!image || static_cast<unsigned int>(image->getTexturePage()) >= pages.size()) return false;
    // The node ID that locates the image on its page exists only in this manager's own Image type,
    // so other image types are refused.
    auto* own = dynamic_cast<const Image*>(image.get());
    if (!own) return false;
    return pages[static_cast<std::size_t>(own->getTexturePage())]->update(own->getTexturePackerNodeID(),
                                                                          region, pixels);
}

void QORResourceManager::setTextureFilteringEnabled(bool enabled) {
    if (enabled == textureFiltering) return;
    textureFiltering = enabled;
    for (auto& page : pages) page->setSmooth(enabled);
}

// Changes found while polling arrive through the callback that setSource registered.
void QORResourceManager::pollChangeEvents() {
    if (source) source->pollChanges();
}

void QORResourceManager::handleResourceEvent(const ::res::ResourceEvent& event) {
    switch (event.type) {
        case ::res::ResourceEvent::FileModified:
        case ::res::ResourceEvent::FileAdded:
        case ::res::ResourceEvent::FileRemoved:
            handleSingleFileEvent(event);
            break;
        case ::res::ResourceEvent::FolderModified:
            handleAllFilesEvent(event);
            break;
    }
}

// Invalidation comes first, so that a callback which acquires the resource again does not get the
// old cached entry. The font, image and data entries under the name are handled together because
// the first two are built from the data.
void QORResourceManager::handleSingleFileEvent(const ::res::ResourceEvent& event) {
    fontCache.invalidateEntry(event.name);
    imageCache.invalidateEntry(event.name);
    dataCache.invalidateEntry(event.name);
    fireCallbacksOf(event.name, event);
    // The check avoids firing the same callbacks twice when the event itself carries the
    // ANY_RESOURCE name.
    if (event.name != ANY_RESOURCE) fireCallbacksOf(ANY_RESOURCE, event);
}

void QORResourceManager::fireCallbacksOf(const std::string& name, const ::res::ResourceEvent& event) {
    auto found = callbackTable.find(name);
    if (found != callbackTable.end()) found->second->fireCallback(event.type, event);
}

void QORResourceManager::handleAllFilesEvent(const ::res::ResourceEvent& event) {
    fontCache.invalidateResources(event.name);
    imageCache.invalidateResources(event.name);
    dataCache.invalidateResources(event.name);
    // Callbacks are told regardless of the name they were registered under, and can compare it
    // with the folder in the event.
    for (const auto& [name, callbacks] : callbackTable) callbacks->fireCallback(event.type, event);
}

// Callback sets stay in the table after their last callback is removed, until this drops them.
// Fonts precede images because a font shares ownership of its glyph image.
void QORResourceManager::collectGarbage() {
    std::erase_if(callbackTable, [](const auto& entry) { return entry.second->empty(); });
    fontCache.runGC();
    imageCache.runGC();
    dataCache.runGC();
}

// Destroys the pages, so texture pointers obtained earlier, including those stored in bitmap
// fonts, must not be used afterwards; getTexture returns null from then on unless new pages are
// added.
void QORResourceManager::cleanUpBeforeExit() {
    pages.clear();
    fontCache.invalidateResources("");
    imageCache.invalidateResources("");
    dataCache.invalidateResources("");
}
