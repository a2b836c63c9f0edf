/*
 * Checks and converts settings and image properties into values the client can use.
 */
#include "client/app/ClientSettings.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "scriptdata/NumberConversion.h"

namespace qor {

QORResourceManager::TextureAllocation chooseTextureAllocation(const std::string& name,
                                                              const sf::Image& image) {
    const sf::Vector2u size = image.getSize();
    // One long side is enough: a 1024x16 image counts as large, a 1023x1023 one does not.
    const bool large = size.x >= dedicatedPageSide || size.y >= dedicatedPageSide;
    return QORResourceManager::TextureAllocation{large || name.starts_with("virtual/")};
}

int framerateLimitFromSetting(double framerate) { return qorc::truncateDouble<int>(framerate); }

sf::Vector2f checkGameSize(sf::Vector2f size) {
    // NaN and infinity fail isfinite, and 0.5 fails the lower bound; either side failing rejects
    // the whole size.
    const auto usable = [](float side) { return std::isfinite(side) && side >= 1.f; };
    if (!usable(size.x) || !usable(size.y))
        throw std::runtime_error("Invalid game size " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) +
                                 " in 'qor.game.size': two finite numbers of at least 1 are needed");
    return size;
}

}  // namespace qor
