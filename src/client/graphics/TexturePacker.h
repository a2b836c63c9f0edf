#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Logger.h"

// One texture page: many images packed into a single texture. Free space is a tree of
// rectangles; an image takes the first free rectangle that holds it, with a one-pixel gap
// and a one-pixel transparent frame. When nothing fits, the page doubles up to its maximum
// side. Placed images never move.
class TexturePacker {
public:
    static constexpr std::int32_t stubNode = -2;
    static constexpr std::int32_t emptyNode = -1;
    static constexpr std::int32_t fullImage = -3;
    static constexpr std::int32_t packFailure = -1;

    class Node : public std::enable_shared_from_this<Node> {
    public:
        // The leaf that now holds an image of that size, or null.
        std::shared_ptr<Node> add(sf::Vector2u imageSize, sf::Vector2u textureSize);
        // Largest right and bottom edges of the leaves that hold an image.
        void getSizeBounds(sf::Vector2u& bounds) const;

        std::shared_ptr<Node> first, second;
        std::uint32_t x = 0, y = 0, width = 0, height = 0;
        std::int32_t nodeID = emptyNode;

    private:
        void split(sf::Vector2u imageSize, std::int32_t dw, std::int32_t dh);
    };

    // Shared ownership of one placed image: the last copy gives its space back, unless
    // the packer is gone by then.
    class Handle {
    public:
        Handle() = default;
        Handle(const TexturePacker& packer, std::int32_t nodeID);

        std::int32_t getNodeID() const;
        sf::IntRect getImageRect() const;

    private:
        struct UniqueHandle {
            UniqueHandle(std::weak_ptr<TexturePacker*> packer, std::int32_t nodeID)
                : packer(std::move(packer)), nodeID(nodeID) {}
            ~UniqueHandle();
            UniqueHandle(const UniqueHandle&) = delete;
            UniqueHandle& operator=(const UniqueHandle&) = delete;

            std::weak_ptr<TexturePacker*> packer;
            std::int32_t nodeID;
        };
        std::shared_ptr<UniqueHandle> unique;
    };

    // The longest side a page of that maximum size has: the hardware's maximum texture size
    // for 0.
    static unsigned int largestSide(unsigned int maximumSize);

    // An empty 256 x 256 page. maximumSize 0 takes the hardware's maximum texture size.
    explicit TexturePacker(unsigned int maximumSize = 0);
    // A page that is this one image, addressed as fullImage.
    explicit TexturePacker(const sf::Image& image, unsigned int maximumSize = 0);
    ~TexturePacker();
    TexturePacker(const TexturePacker&) = delete;
    TexturePacker& operator=(const TexturePacker&) = delete;

    std::int32_t add(const sf::Image& image);
    void free(std::int32_t nodeID);
    bool update(std::int32_t nodeID, sf::IntRect region, const std::uint8_t* pixels);
    sf::IntRect getImageRect(std::int32_t nodeID) const;
    bool isValidNode(std::int32_t nodeID) const;
    bool empty() const { return nextNodeID == 0; }
    // True for a page made from one whole image.
    bool isWholeImagePage() const { return wholeImage; }

    bool clear();
    bool resizeToFit();
    bool setMinimumTextureSize(sf::Vector2u size);
    sf::Vector2u getMinimumTextureSize() const { return minimumSize; }
    unsigned int getMaximumTextureSize() const { return maximumSize; }

    const sf::Texture& getTexture() const { return texture; }
    void setSmooth(bool smooth) { texture.setSmooth(smooth); }
    bool isSmooth() const { return texture.isSmooth(); }

private:
    void addImageToTexture(const sf::Image& image, sf::Vector2u position);
    bool createTransparentTexture(sf::Vector2u size);
    bool growTexture();
    std::shared_ptr<Node> findNode(std::int32_t nodeID) const;

    std::shared_ptr<Node> root;
    std::vector<std::weak_ptr<Node>> nodes;
    std::uint32_t nextNodeID = 0;
    sf::Texture texture;
    sf::Vector2u minimumSize{256, 256};
    unsigned int maximumSize;
    bool wholeImage = false;
    std::shared_ptr<TexturePacker*> token;
    Logger logger{"TexturePacker"};
};
