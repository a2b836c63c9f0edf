/*
 * Checks how raw settings turn into values the client can use: which images get a texture page of
 * their own, how a framerate setting becomes an integer limit, and which game sizes are refused.
 * The tests call the functions directly on tables of inputs, with no client running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/app/ClientSettings.h"

namespace {

TEST(ClientSettingsTest, LargeAndVirtualImagesGetPagesOfTheirOwn) {
    struct Case {
        std::string name;
        unsigned int width, height;
        bool dedicated;
    };
    // One side reaching 1024 is enough, so 1024x16 qualifies while 1023x1023 does not. Small
    // images qualify only by the case-sensitive prefix "virtual/" at the very start of the name.
    const std::vector<Case> cases = {
        {"images/a.png", 1024, 16, true},
        {"images/a.png", 16, 1024, true},
        {"images/a.png", 1023, 1023, false},
        {"virtual/a", 1, 1, true},
        {"Virtual/a", 1, 1, false},
        {"images/virtual/a", 1, 1, false},
        {"virtual", 1, 1, false},
        {"$white_pixel", 1, 1, false},
    };
    for (const Case& c : cases) {
        sf::Image image;
        image.create(c.width, c.height);
        EXPECT_EQ(qor::chooseTextureAllocation(c.name, image).dedicatedPage, c.dedicated)
            << c.name << " " << c.width << "x" << c.height;
    }
}

TEST(ClientSettingsTest, FramerateIsTruncatedAndSaturated) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut toward zero, so -0.5 gives 0 where rounding down would give -1. Values
    // beyond the range of int stop at its limits, and NaN gives 0.
    const std::vector<std::pair<double, int>> cases = {
        {60, 60},
        {59.9, 59},
        {-0.5, 0},
        {-1, -1},
        {0, 0},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {inf, std::numeric_limits<int>::max()},
        {std::nan(""), 0},
    };
    for (const auto& [setting, limit] : cases)
        EXPECT_EQ(qor::framerateLimitFromSetting(setting), limit) << setting;
}

TEST(ClientSettingsTest, GameSizeNeedsTwoFiniteSidesOfAtLeastOne) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const sf::Vector2f good : {sf::Vector2f(480, 270), sf::Vector2f(1, 1), sf::Vector2f(1.5f, 4096)})
        EXPECT_EQ(qor::checkGameSize(good), good);
    // Infinity would pass a bare "at least 1" comparison, hence the separate cases for sides that
    // are not finite.
    for (const sf::Vector2f bad :
         {sf::Vector2f(0, 0), sf::Vector2f(480, 0), sf::Vector2f(0.5f, 270), sf::Vector2f(-480, 270),
          sf::Vector2f(inf, 270), sf::Vector2f(480, std::nanf(""))})
        EXPECT_THROW(qor::checkGameSize(bad), std::runtime_error) << bad.x << "x" << bad.y;
}

}  // namespace
