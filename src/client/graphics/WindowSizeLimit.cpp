/*
 * Works out the largest usable window size and checks requested sizes against it. The graphics
 * context is queried on the first request, and the result, capped per side, serves later calls.
 */
#include "client/graphics/WindowSizeLimit.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <cmath>

namespace qorc {

namespace {

constexpr unsigned int largestDisplaySide = 32767;

// The context's largest viewport; a side it does not report (no context) stays unlimited.
sf::Vector2u largestViewport() {
    // Keeps a context active until the function returns; the query below needs one.
    const sf::Context context;
    // The zeros survive if the query writes nothing, and side() then maps them to the cap.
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
        return sf::Vector2u(std::min(viewport.x, largestDisplaySide),
                            std::min(viewport.y, largestDisplaySide));
    }();
    return largest;
}

namespace {

bool isSupportedSide(double side, unsigned int largest) {
    // NaN fails the comparisons and 640.5 fails the floor test, so a passing value converts
    // exactly to a pixel count.
    return side >= 1.0 && side <= static_cast<double>(largest) && std::floor(side) == side;
}

}  // namespace

bool isWindowSizeSupported(double width, double height) {
    const sf::Vector2u largest = largestWindowSize();
    return isSupportedSide(width, largest.x) && isSupportedSide(height, largest.y);
}

sf::Vector2u fallbackWindowSize() { return {640, 480}; }

}  // namespace qorc
