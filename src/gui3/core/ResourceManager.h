#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CallbackManager.h"
#include "res/AbstractSource.h"
#include "res/Resource.h"
#include "res/ResourceEvent.h"

struct BitmapFont;

namespace gui3::res {

// Raw bytes of a resource.
class Data : public ::res::Resource {
public:
    explicit Data(std::string name);

    std::size_t getMemoryUsage() const override;
    virtual const char* getData() const = 0;
    virtual std::size_t getDataSize() const = 0;
};

// An image placed on a texture page.
class Image : public ::res::Resource {
public:
    explicit Image(std::string name);

    // Width times height of the texture rectangle, truncated, at 4 bytes per pixel.
    std::size_t getMemoryUsage() const override;
    virtual sf::FloatRect getTextureRect() const = 0;
    virtual int getTexturePage() const = 0;

    bool isOnMainTexture() const { return getTexturePage() == 0; }
};

// A bitmap font whose glyph sheet lies on a texture page.
class Font : public ::res::Resource {
public:
    explicit Font(std::string name);

    // The glyph sheet's size at 4 bytes per pixel.
    std::size_t getMemoryUsage() const override;
    virtual const BitmapFont* getFont() const = 0;
    virtual int getTexturePage() const = 0;

    bool isOnMainTexture() const { return getTexturePage() == 0; }
};

// What an application offers its widgets of images, fonts and data. Every operation
// has a default that provides nothing, so a manager overrides only what it can give.
class ResourceManager {
public:
    using ResourceCallbacks = CallbackManager<::res::ResourceEvent>;

    // As a callback's resource name: every resource.
    static const std::string ANY_RESOURCE;

    ResourceManager() = default;
    virtual ~ResourceManager() = default;

    virtual std::shared_ptr<::res::AbstractSource> getSource() const;
    virtual std::shared_ptr<Data> acquireData(std::string name);
    virtual std::shared_ptr<Image> acquireImage(std::string name);
    virtual std::shared_ptr<Font> acquireFont(std::string name);
    virtual std::vector<std::string> getResourceList(std::string path) const;
    virtual ResourceCallbacks::Handle addResourceCallback(std::function<void(::res::ResourceEvent)> callback,
                                                          ::res::ResourceEvent::Type mask, std::string name,
                                                          int order);

    std::vector<std::string> getResourceList() const;
    ResourceCallbacks::Handle addResourceCallback(std::function<void(::res::ResourceEvent)> callback,
                                                  ::res::ResourceEvent::Type mask, std::string name);
};

// Provides nothing: what widgets outside any application see.
class NullResourceManager : public ResourceManager {
public:
    NullResourceManager() = default;
    ~NullResourceManager() override = default;
};

}  // namespace gui3::res
