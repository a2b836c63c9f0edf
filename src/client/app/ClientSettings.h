#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>

#include "client/graphics/QORResourceManager.h"

namespace qor {

// Images this wide or high get a texture page of their own.
constexpr unsigned int dedicatedPageSide = 1024;

// Large images, and images whose names begin with "virtual/", get a texture page of
// their own; everything else shares the atlas pages.
QORResourceManager::TextureAllocation chooseTextureAllocation(const std::string& name,
                                                              const sf::Image& image);

// The configured framerate as the frame loop's limit: truncated toward zero, saturated at
// the integer range, NaN as 0 (no limit).
int framerateLimitFromSetting(double framerate);

// The logical game size, unchanged when both sides are finite and at least 1; otherwise
// std::runtime_error, since the window's aspect ratio and scale divide by them.
sf::Vector2f checkGameSize(sf::Vector2f size);

}  // namespace qor
