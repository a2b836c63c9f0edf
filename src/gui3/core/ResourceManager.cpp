/*
 * Supplies the memory estimates of the resource types and the do-nothing defaults of the manager.
 * Data reports its byte count, while images and fonts derive theirs from pixel dimensions at four
 * bytes each. The shorter manager overloads forward to the virtual ones, so an override serves
 * both forms.
 */
#include "gui3/core/ResourceManager.h"

#include <cstdint>

#include "gui3/core/BitmapFont.h"

namespace gui3::res {

const std::string ResourceManager::ANY_RESOURCE = "$any";

Data::Data(std::string name) : ::res::Resource(std::move(name)) {}

std::size_t Data::getMemoryUsage() const { return getDataSize(); }

Image::Image(std::string name) : ::res::Resource(std::move(name)) {}

std::size_t Image::getMemoryUsage() const {
    const sf::FloatRect rect = getTextureRect();
    const auto truncated = [](float value) {
        // The negated test also catches NaN, for which both comparisons are false. Values outside
        // the 32-bit range count as 0, because casting them would be undefined.
        if (!(value > -2147483648.f && value < 2147483648.f)) {
            return std::int64_t{0};
        }
        return static_cast<std::int64_t>(static_cast<std::int32_t>(value));
    };
    // The product wraps like 32-bit arithmetic; a negative one counts as nothing.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(truncated(rect.width)) *
                                                   static_cast<std::uint32_t>(truncated(rect.height)));
    // A rectangle of 256 by 128 gives 32768 pixels and 131072 bytes, whereas 50000 by 50000 wraps
    // to a negative product and gives 0.
    return product < 0 ? 0 : static_cast<std::size_t>(product) * 4;
}

Font::Font(std::string name) : ::res::Resource(std::move(name)) {}

std::size_t Font::getMemoryUsage() const {
    const BitmapFont& font = *getFont();
    // A row length of 0 is taken as 1 to avoid dividing by zero. Characters 32 to 127 at 16 per
    // row need 95 / 16 + 1 = 6 rows; with cells of 8 by 12 and a spacing of 1 that makes 6 * 9 *
    // 16 * 4 * 13 = 44928 bytes.
    const std::uint32_t perRow = font.charsPerRow == 0 ? 1 : font.charsPerRow;
    const std::uint32_t rows = (font.lastChar - font.firstChar) / perRow + 1;
    return rows * (font.cellWidth + font.spacing) * perRow * 4u * (font.cellHeight + font.spacing);
}

std::shared_ptr<::res::AbstractSource> ResourceManager::getSource() const { return nullptr; }
// The acquire defaults return null, so callers must be ready for a missing resource.
std::shared_ptr<Data> ResourceManager::acquireData(std::string) { return nullptr; }
std::shared_ptr<Image> ResourceManager::acquireImage(std::string) { return nullptr; }
std::shared_ptr<Font> ResourceManager::acquireFont(std::string) { return nullptr; }
std::vector<std::string> ResourceManager::getResourceList(std::string) const { return {}; }

// Drops the callback and returns an empty handle, as this base never reports an event.
ResourceManager::ResourceCallbacks::Handle ResourceManager::addResourceCallback(
    std::function<void(::res::ResourceEvent)>, ::res::ResourceEvent::Type, std::string, int) {
    return {};
}

std::vector<std::string> ResourceManager::getResourceList() const { return getResourceList(std::string()); }

ResourceManager::ResourceCallbacks::Handle ResourceManager::addResourceCallback(
    std::function<void(::res::ResourceEvent)> callback, ::res::ResourceEvent::Type mask, std::string name) {
    return addResourceCallback(std::move(callback), mask, std::move(name), 0);
}

}  // namespace gui3::res
