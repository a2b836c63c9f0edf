/*
 * Bounds window sizes by the smaller of a fixed display limit and the OpenGL viewport limit, taken
 * per side. The first size check triggers the OpenGL query; later ones reuse its result.
 */
#include "scripting/bridges/client/WindowSizeLimit.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>

namespace lua {

namespace {

constexpr unsigned int largestDisplaySide = 32767;

// The context's largest viewport; a side it does not report (no context) stays unlimited.
sf::Vector2u largestViewport() {
    // Must be constructed before the query, since glGetIntegerv needs a context active on this
    // thread.
    const sf::Context context;
    GLint dimensions[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
    const auto side = [](GLint value) {
        return value > 0 ? static_cast<unsigned int>(value) : largestDisplaySide;
    };
    return {side(dimensions[0]), side(dimensions[1])};
}

}  // namespace

sf::Vector2u largestWindowSize() {
    static const sf::Vector2u largest = [] {
        const sf::Vector2u viewport = largestViewport();
        // A viewport side of 16384 stays 16384, while 65536 is cut to 32767.
        return sf::Vector2u(std::min(viewport.x, largestDisplaySide),
                            std::min(viewport.y, largestDisplaySide));
    }();
    return largest;
}

bool isWindowSizeSupported(long long width, long long height) {
    const sf::Vector2u largest = largestWindowSize();
    return width > 0 && height > 0 && width <= largest.x && height <= largest.y;
}

}  // namespace lua
