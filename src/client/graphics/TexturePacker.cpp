/*
 * Packs images into one texture by splitting its free space into a binary tree of rectangles.
 * Adding an image searches the tree for a leaf, splits it down to the image's exact size, gives it
 * an id and uploads the pixels; if no leaf fits, the texture doubles and the search repeats. A
 * side stored as 0 is open and runs to the texture's edge, which lets the same tree serve a larger
 * texture. Handles reach the packer through a weak token, so they may outlive it. The tree owns
 * the nodes, while the id table merely observes them.
 */
#include "client/graphics/TexturePacker.h"

#include <algorithm>

namespace {

// The result is signed because an open leaf can start past the edge. After a 256 wide image in a
// 256 wide texture the next leaf starts at 257 and gets 256 - 257 = -1, which no image fits;
// unsigned arithmetic would turn that into a huge side.
std::int32_t effectiveSide(std::uint32_t stored, std::uint32_t textureSide, std::uint32_t start) {
    if (stored != 0) return static_cast<std::int32_t>(stored);
    return static_cast<std::int32_t>(textureSide) - static_cast<std::int32_t>(start);
}

}  // namespace

// Depth-first search, first child before second. In a fresh 256 x 256 page a 100 x 50 image leaves
// 156 and 206 pixels, so the root is cut into a 50 high strip and the rest from y = 51. The strip
// is then cut at x = 100, and its first child matches exactly.
std::shared_ptr<TexturePacker::Node> TexturePacker::Node::add(sf::Vector2u imageSize,
                                                              sf::Vector2u textureSize) {
    if (first) {
        if (auto leaf = first->add(imageSize, textureSize)) return leaf;
        return second->add(imageSize, textureSize);
    }
    // Refuses occupied leaves and stubs alike, as both have an id other than emptyNode.
    if (nodeID != emptyNode) return nullptr;
    const std::int32_t ew = effectiveSide(width, textureSize.x, x);
    const std::int32_t eh = effectiveSide(height, textureSize.y, y);
    const auto iw = static_cast<std::int32_t>(imageSize.x), ih = static_cast<std::int32_t>(imageSize.y);
    if (ew < iw || eh < ih) return nullptr;
    // Compares the stored sides, not the effective ones. An open leaf that happens to fit exactly
    // is still split, so a leaf that holds an image has fixed sides and does not stretch when the
    // page grows.
    if (imageSize.x == width && imageSize.y == height) return shared_from_this();
    // The first child has the image's size along the cut, so at most two splits lead to an exact
    // match.
    split(imageSize, ew - iw, eh - ih);
    return first->add(imageSize, textureSize);
}

void TexturePacker::Node::split(sf::Vector2u imageSize, std::int32_t dw, std::int32_t dh) {
    first = std::make_shared<Node>();
    second = std::make_shared<Node>();
    // If just one side is open, the cut goes across that side. Otherwise it goes where more space
    // is left over, which keeps the remainder in one large piece.
    const bool sideBySide = (width == 0 && height != 0) || (width == 0 && height == 0 && dw > dh) ||
                            (width != 0 && height != 0 && dw > dh);
    first->x = x;
    first->y = y;
    if (sideBySide) {
        first->width = imageSize.x;
        first->height = height;
        // The extra 1 is the gap column between neighbours.
        second->x = x + imageSize.x + 1;
        second->y = y;
        second->height = height;
        // A fixed width with nothing left after the gap must not be stored as 0, which would mean
        // open and overlap the neighbours. With width 101 and an image 100 wide, 101 <= 101 makes
        // the second child a stub; with width 100 the subtraction would wrap around.
        if (width != 0 && width <= imageSize.x + 1)
            second->nodeID = stubNode;
        else
            second->width = width == 0 ? 0 : width - imageSize.x - 1;
    } else {
        first->width = width;
        first->height = imageSize.y;
        second->x = x;
        second->y = y + imageSize.y + 1;
        second->width = width;
        if (height != 0 && height <= imageSize.y + 1)
            second->nodeID = stubNode;
        else
            second->height = height == 0 ? 0 : height - imageSize.y - 1;
    }
}

void TexturePacker::Node::getSizeBounds(sf::Vector2u& bounds) const {
    if (first) first->getSizeBounds(bounds);
    if (second) second->getSizeBounds(bounds);
    // Occupied leaves have fixed sides, so position plus size is the true edge. Free leaves and
    // stubs have negative ids and do not count.
    if (nodeID >= 0) {
        bounds.x = std::max(bounds.x, x + width);
        bounds.y = std::max(bounds.y, y + height);
    }
}

// Copies of one handle share a single owner. Building a second handle from the same id would
// create another owner, and the first of the two to end would free the image under the other.
TexturePacker::Handle::Handle(const TexturePacker& packer, std::int32_t nodeID)
    : unique(std::make_shared<UniqueHandle>(packer.token, nodeID)) {}

TexturePacker::Handle::UniqueHandle::~UniqueHandle() {
    // For a fullImage id free() finds no node, so a whole-image page needs no special case here.
    if (auto alive = packer.lock()) (*alive)->free(nodeID);
}

std::int32_t TexturePacker::Handle::getNodeID() const { return unique ? unique->nodeID : emptyNode; }

sf::IntRect TexturePacker::Handle::getImageRect() const {
    if (!unique) return {};
    if (auto alive = unique->packer.lock()) return (*alive)->getImageRect(unique->nodeID);
    return {};
}

unsigned int TexturePacker::largestSide(unsigned int maximumSize) {
    return maximumSize == 0 ? sf::Texture::getMaximumSize() : maximumSize;
}

TexturePacker::TexturePacker(unsigned int maximumSize)
    : maximumSize(largestSide(maximumSize)), token(std::make_shared<TexturePacker*>(this)) {
    // Needs the member, not the parameter of the same name: the parameter may be 0, which would
    // make the minimum 0 x 0.
    minimumSize = {std::min(256u, this->maximumSize), std::min(256u, this->maximumSize)};
    clear();
}

TexturePacker::TexturePacker(const sf::Image& image, unsigned int maximumSize)
    : root(std::make_shared<Node>()),
      minimumSize(image.getSize()),
      maximumSize(largestSide(maximumSize)),
      wholeImage(true),
      token(std::make_shared<TexturePacker*>(this)) {
    const sf::Vector2u size = image.getSize();
    // The size test comes first, so an oversized image is not loaded and the page stays 0 x 0.
    if (size.x > this->maximumSize || size.y > this->maximumSize || !texture.loadFromImage(image))
        logger.warn("Failed to create texture of size {}x{} (maximum texture size exceeded)", size.x, size.y);
}

TexturePacker::~TexturePacker() { token.reset(); }

std::int32_t TexturePacker::add(const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    // A side of 0 would equal the stored 0 of an open leaf and be taken for an exact match.
    if (size.x == 0 || size.y == 0) return packFailure;
    for (;;) {
        if (auto leaf = root->add(size, texture.getSize())) {
            const auto id = static_cast<std::int32_t>(nextNodeID++);
            leaf->nodeID = id;
            if (nodes.size() <= static_cast<std::size_t>(id)) nodes.resize(static_cast<std::size_t>(id) + 1);
            nodes[static_cast<std::size_t>(id)] = leaf;
            addImageToTexture(image, {leaf->x, leaf->y});
            return id;
        }
        // Ends because each growth doubles the sides until the maximum refuses it. With a maximum
        // of 1024, a 2000 wide image grows a 256 page to 512 and 1024 and then fails;
        // resizeToFit() takes the useless growth back.
        if (!growTexture()) {
            resizeToFit();
            return packFailure;
        }
    }
}

bool TexturePacker::growTexture() {
    const sf::Vector2u size = texture.getSize();
    if (size.x == 0 || size.y == 0) return createTransparentTexture(minimumSize);
    const sf::Image content = texture.copyToImage();
    // Creating the texture discards its pixels, hence the copy taken before. A size over the
    // maximum is refused before the old texture is touched.
    if (!createTransparentTexture({size.x * 2, size.y * 2})) return false;
    texture.update(content, 0, 0);
    return true;
}

void TexturePacker::addImageToTexture(const sf::Image& image, sf::Vector2u position) {
    const sf::Vector2u size = image.getSize(), textureSize = texture.getSize();
    // bx and by are the frame pixels to the left and above, ex and ey the total added per axis;
    // there is no frame beyond the texture's edge. A 100 x 50 image at (101, 0) in a 256 page
    // gives bx 1, by 0, ex 2, ey 1, so 102 x 51 pixels are written at (100, 0). The frame also
    // wipes what a freed image left in the gap.
    const unsigned int bx = position.x > 0 ? 1 : 0, by = position.y > 0 ? 1 : 0;
    const unsigned int ex = position.x + size.x < textureSize.x ? bx + 1 : bx;
    const unsigned int ey = position.y + size.y < textureSize.y ? by + 1 : by;
    if (ex == 0 && ey == 0) {
        texture.update(image, 0, 0);
        return;
    }
    sf::Image framed;
    framed.create(size.x + ex, size.y + ey, sf::Color::Transparent);
    framed.copy(image, bx, by, sf::IntRect(), false);
    texture.update(framed, position.x - bx, position.y - by);
}

bool TexturePacker::createTransparentTexture(sf::Vector2u size) {
    const sf::Vector2u current = texture.getSize();
    logger.debug("Changing texture packer size from {}x{} to {}x{}", current.x, current.y, size.x, size.y);
    if (size.x > maximumSize || size.y > maximumSize || !texture.create(size.x, size.y)) {
        logger.warn("Failed to create texture of size {}x{} (maximum texture size exceeded)", size.x, size.y);
        return false;
    }
    // A newly created texture has undefined contents. The cast comes before the multiplication
    // because 32768 x 32768 x 4 is 2^32 and would wrap to 0 in 32 bits.
    const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size.x) * size.y * 4);
    texture.update(zeros.data());
    return true;
}

bool TexturePacker::resizeToFit() {
    sf::Vector2u bounds;
    root->getSizeBounds(bounds);
    // Starts from the minimum, so the page can shrink as well as grow. With a minimum of 256 x 256
    // and bounds of 300 x 40 both sides double once, giving 512 x 512.
    std::uint64_t width = minimumSize.x, height = minimumSize.y;
    while (bounds.x > width || bounds.y > height) {
        width *= 2;
        height *= 2;
    }
    const sf::Vector2u size(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    if (size == texture.getSize()) return true;
    const sf::Image content = texture.copyToImage();
    if (!createTransparentTexture(size)) return false;
    // The old content may be larger than the new texture, and an update must not reach outside it.
    // Copying into an image of the new size cuts off the excess.
    sf::Image resized;
    resized.create(size.x, size.y, sf::Color::Black);
    resized.copy(content, 0, 0, sf::IntRect(), false);
    texture.update(resized);
    return true;
}

bool TexturePacker::clear() {
    nodes.clear();
    root = std::make_shared<Node>();
    nextNodeID = 0;
    return createTransparentTexture(minimumSize);
}

bool TexturePacker::setMinimumTextureSize(sf::Vector2u size) {
    // The lower limit of 1 matters to resizeToFit(), whose doubling would never get past 0.
    size.x = std::clamp(size.x, 1u, maximumSize);
    size.y = std::clamp(size.y, 1u, maximumSize);
    if (size == minimumSize) return true;
    minimumSize = size;
    return nextNodeID != 0 ? resizeToFit() : createTransparentTexture(minimumSize);
}

std::shared_ptr<TexturePacker::Node> TexturePacker::findNode(std::int32_t nodeID) const {
    if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= nodes.size()) return nullptr;
    // A freed id has an empty entry and yields null, like an id that was never given out.
    return nodes[static_cast<std::size_t>(nodeID)].lock();
}

bool TexturePacker::isValidNode(std::int32_t nodeID) const { return findNode(nodeID) != nullptr; }

void TexturePacker::free(std::int32_t nodeID) {
    if (auto leaf = findNode(nodeID)) {
        // The rectangle becomes available at its own size; it is not merged with its neighbours,
        // and its pixels stay until something is placed over them.
        leaf->nodeID = emptyNode;
        nodes[static_cast<std::size_t>(nodeID)].reset();
    }
}

sf::IntRect TexturePacker::getImageRect(std::int32_t nodeID) const {
    if (nodeID == fullImage) {
        const sf::Vector2u size = texture.getSize();
        return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    }
    if (auto leaf = findNode(nodeID))
        return {static_cast<int>(leaf->x), static_cast<int>(leaf->y), static_cast<int>(leaf->width),
                static_cast<int>(leaf->height)};
    return {};
}

// The region is relative to the image, not the page. The buffer must hold width x height RGBA
// pixels of 4 bytes each, without padding between rows.
bool TexturePacker::update(std::int32_t nodeID, sf::IntRect region, const std::uint8_t* pixels) {
    if (pixels == nullptr || region.left < 0 || region.top < 0 || region.width <= 0 || region.height <= 0)
        return false;
    // The whole page of a page made from one image accepts writes like a placed image.
    const bool whole = nodeID == fullImage && wholeImage;
    // On a shared page fullImage is refused here; its rectangle would be the whole texture, and a
    // write could cover other images.
    if (!whole && !isValidNode(nodeID)) return false;
    const sf::IntRect image = getImageRect(nodeID);
    // Adds in 64 bits, since left + width can exceed the range of int.
    if (std::int64_t{region.left} + region.width > image.width ||
        std::int64_t{region.top} + region.height > image.height)
        return false;
    texture.update(pixels, static_cast<unsigned int>(region.width), static_cast<unsigned int>(region.height),
                   static_cast<unsigned int>(image.left + region.left),
                   static_cast<unsigned int>(image.top + region.top));
    return true;
}
