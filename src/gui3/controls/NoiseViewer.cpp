/*
 * Computes noise into a pixel buffer on the CPU and uploads it to a texture, which the widget
 * draws as a sprite. Construction and each Resized event go through resizeTexture(), which creates
 * the texture and then fills it; update() only fills it again at its present size. The
 * textureValid flag links the two, since generate() takes its dimensions from the texture.
 */
#include "gui3/controls/NoiseViewer.h"

#include <SFML/Graphics/Sprite.hpp>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr RidgedMFSettings initialSettings{1223535, 0.25f, 0.2f, 1.0f, 5.0f, 0.08f, 0.08f};
constexpr int originX = 1000;
constexpr int originY = 500;

// NaN, or a count beyond the int range, means no octaves.
int octaveCount(float octaves) {
    // This is 2 to the power 31, which a float holds exactly, unlike the largest int; hence the
    // upper bound is excluded and the lower one allowed.
    constexpr float limit = 2147483648.0f;
    if (!(octaves >= -limit && octaves < limit)) return 0;
    return static_cast<int>(std::trunc(octaves));
}

std::uint8_t greyLevel(float sample) {
    // NaN is shown as white, and it must be caught here because the conversion below would be
    // undefined for it.
    if (sample >= 1 || std::isnan(sample)) return 255;
    if (sample <= 0) return 0;
    // The fraction is cut off: 0.5 * 255 = 127.5 gives 127.
    return static_cast<std::uint8_t>(sample * 255);
}

// Whole pixels of one side, or 0 when the side cannot hold a texture.
unsigned textureSide(float side) {
    if (!std::isfinite(side) || side < 1) return 0;
    const double pixels = std::trunc(static_cast<double>(side));
    // Compared as a double, before the conversion to unsigned, so a huge side cannot overflow.
    if (pixels > sf::Texture::getMaximumSize()) return 0;
    return static_cast<unsigned>(pixels);
}

}  // namespace

NoiseViewer::NoiseViewer() : settings(initialSettings) {
    addStateCallback([this](gui3::StateEvent event) { handleStateEvent(event); }, 0x7fffffff, 0);
    resizeTexture();
    setComplexOverride(true);
}

NoiseViewer::~NoiseViewer() = default;

void NoiseViewer::update() {
    if (textureValid) generate();
}

void NoiseViewer::handleStateEvent(gui3::StateEvent event) {
    if (event.type == gui3::StateEvent::Resized) resizeTexture();
}

void NoiseViewer::onRender(sf::RenderTarget& target, sf::RenderStates states) const {
    target.draw(sf::Sprite(texture), states);
}

void NoiseViewer::resizeTexture() {
    const unsigned width = textureSide(getSize().x);
    const unsigned height = textureSide(getSize().y);
    // The tests run from left to right, so create() is not called with a zero side, and its own
    // failure also marks the texture invalid.
    textureValid = width > 0 && height > 0 && texture.create(width, height);
    if (textureValid) generate();
}

void NoiseViewer::generate() {
    const unsigned width = texture.getSize().x;
    const unsigned height = texture.getSize().y;
    const int octaves = octaveCount(settings.octaves);
    // Four bytes a pixel, red, green, blue and alpha. The cast comes first so that the whole
    // product is computed in size_t: 200 by 100 pixels need 80000 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    std::size_t at = 0;
    for (unsigned i = 0; i < height; ++i) {
        for (unsigned j = 0; j < width; ++j) {
            // Rows are the outer loop, matching the row order that the texture upload expects.
            // Column 3 of row 2 samples the point (1003, 502).
            const float sample = gen::ridgedMF(originX + static_cast<int>(j), originY + static_cast<int>(i),
                                               settings.seed, settings.lacunarity, settings.gain,
                                               settings.offset, octaves, settings.scaleX, settings.scaleY);
            const std::uint8_t grey = greyLevel(sample);
            pixels[at++] = grey;
            pixels[at++] = grey;
            pixels[at++] = grey;
            pixels[at++] = 255;
        }
    }
    // Copies a full texture's worth of bytes, so the buffer must match the texture's present size.
    texture.update(pixels.data());
}
