/*
 * Loads fonts and turns strings into drawing closures on vertex buffers. Both text methods follow
 * one order: configure the text object, measure it, set the origin from that measurement, compute
 * the bounds to return, and then hand a closure to inject. The closure owns copies of the text and
 * its settings, because it runs after the call has returned. Scalable fonts are cached here,
 * whereas bitmap fonts come from the application's resource manager.
 */
#include <SFML/Graphics/Text.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "client/graphics/GraphicsManager.h"
#include "gui3/core/Application.h"
#include "gui3/core/BitmapFont.h"
#include "gui3/core/BitmapText.h"

namespace qor {

namespace {

// Sizes that give no sensible glyph size draw nothing.
bool isDrawableSize(double size) { return std::isfinite(size) && size >= 0; }

// Truncating keeps the origin on whole units: a width of 101 with alignX 0.5 gives 50, not 50.5.
sf::Vector2f alignedOrigin(sf::FloatRect bounds, const GraphicsManager::TextSettings& settings) {
    return {std::trunc(bounds.width * settings.alignX), std::trunc(bounds.height * settings.alignY)};
}

// Maps alpha 128 to 64 and leaves 0 and 255 unchanged.
sf::Color squaredAlpha(sf::Color color) {
    const float alpha = color.a / 255.f;
    color.a = static_cast<sf::Uint8>(alpha * alpha * 255.f);
    return color;
}

}  // namespace

// Returns the cached font or loads it once. Without an application nothing is cached, so a later
// call can still succeed.
sf::Font* GraphicsManager::acquireScalableFont(const std::string& name) {
    gui3::Application* application = getApplication();
    if (application == nullptr) {
        logger.error("Error loading font '{}': no application loaded", name);
        return nullptr;
    }
    if (auto cached = scalableFonts.find(name); cached != scalableFonts.end())
        return cached->second.font.get();
    // The entry is made before loading, so a failed load stays in the map with a null font and
    // later calls return null without trying the file again.
    ScalableFont& entry = scalableFonts[name];
    try {
        entry.data = application->getResourceManager().acquireData(name);
    } catch (const std::length_error&) {
        // A name rejected with length_error is handled like a missing file.
        entry.data = nullptr;
    }
    if (!entry.data) {
        logger.error("Error loading font '{}': file not found", name);
        return nullptr;
    }
    logger.debug("Loading font '{}'...", name);
    auto font = std::make_unique<sf::Font>();
    // loadFromMemory does not copy the bytes, which is why the entry holds on to data after
    // success and releases it only on failure.
    if (!font->loadFromMemory(entry.data->getData(), entry.data->getDataSize())) {
        entry.data = nullptr;
        logger.error("Error loading font '{}': font file invalid", name);
        return nullptr;
    }
    entry.font = std::move(font);
    logger.debug("Loaded font '{}'.", name);
    return entry.font.get();
}

std::shared_ptr<gui3::res::Font> GraphicsManager::acquireBitmapFont(const std::string& name) {
    gui3::Application* application = getApplication();
    if (application == nullptr) {
        logger.error("Error loading bitmap font '{}': no application loaded", name);
        return nullptr;
    }
    try {
        return application->getResourceManager().acquireFont(name);
    } catch (const std::length_error&) {
        return nullptr;
    }
}

sf::FloatRect GraphicsManager::drawScalableText(const sf::Font& font, const TextSettings& settings) {
    // The glyphs are rasterised at size times detail and scaled back below: size 12 with detail 2
    // gives glyphs of 24 drawn at scale 0.5. The product is taken in double, so it cannot overflow
    // as a float would.
    const double characterSize = std::nearbyint(double{settings.size} * settings.detail);
    // The upper bound is needed because converting a larger double to unsigned int is undefined.
    if (!isDrawableSize(characterSize) || characterSize > std::numeric_limits<unsigned int>::max()) return {};
    sf::Text text(settings.text, font, static_cast<unsigned int>(characterSize));
    text.setPosition(settings.position);
    text.setScale(1.f / settings.detail, 1.f / settings.detail);
    text.setOutlineThickness(settings.outlineThickness);
    text.setFillColor(settings.fillColor);
    text.setOutlineColor(settings.outlineColor);
    // SFML takes spacing as a factor with 1 as normal, so a setting of 0 changes nothing and 0.5
    // gives 1.5.
    text.setLetterSpacing(1.f + settings.spacingX);
    text.setLineSpacing(1.f + settings.spacingY);
    // Size, outline and spacing affect the local bounds, so they have to be set before this
    // measurement.
    text.setOrigin(alignedOrigin(text.getLocalBounds(), settings));
    const sf::FloatRect bounds = text.getGlobalBounds();
    if (settings.noDraw || settings.text.isEmpty()) return bounds;
    // The copied sf::Text refers to the font by pointer, so the font must outlive the closure.
    inject(settings.vertexBuffer, [text, settings](sf::RenderTarget& target, sf::RenderStates states) {
        if (settings.shadowColor.a != 0) {
            sf::Text shadow = text;
            shadow.setFillColor(settings.shadowColor);
            shadow.setOutlineColor(settings.shadowColor);
            // The shadow lies a tenth of the size to the right and down, 2 units for size 20, and
            // is drawn first so that the text covers it.
            shadow.move(settings.size * 0.1f, settings.size * 0.1f);
            target.draw(shadow, states);
        }
        target.draw(text, states);
    });
    return bounds;
}

sf::FloatRect GraphicsManager::drawBitmapText(std::shared_ptr<gui3::res::Font> font,
                                              const TextSettings& settings) {
    const BitmapFont* bitmapFont = font ? font->getFont() : nullptr;
    if (bitmapFont == nullptr || !isDrawableSize(settings.size)) return {};
    BitmapText text;
    text.setFont(bitmapFont);
    text.setText(settings.text.toAnsiString());
    text.setPosition(settings.position);
    // Scales the font's cell to the requested size: size 24 with a cell height of 16 gives 1.5.
    const float scale = settings.size / static_cast<float>(bitmapFont->cellHeight);
    text.setScale(scale, scale);
    text.setColor(settings.fillColor);
    text.setGradientEnabled(settings.gradient);
    text.setShadowColor(settings.shadowColor);
    text.setSpacing({settings.spacingX, settings.spacingY});
    text.setMaxSize({settings.maxWidth, settings.maxHeight});
    // Clip takes precedence over wordWrap when both are set; with neither, the text shrinks.
    text.setMaxSizeBehavior(settings.clip       ? BitmapText::Clip
                            : settings.wordWrap ? BitmapText::Wrap
                                                : BitmapText::Shrink);
    text.setFixedWidth(settings.fixedWidth);
    const sf::FloatRect rect = text.getRect();
    text.setOrigin(alignedOrigin(rect, settings));
    // The rectangle is in unscaled text units; the transform, with the origin now set, brings it
    // into the coordinates of position.
    const sf::FloatRect bounds = text.getTransform().transformRect(rect);
    if (settings.noDraw || settings.text.isEmpty()) return bounds;
    // The body does not use font, but capturing it keeps the BitmapFont that text points to alive
    // until the closure is destroyed.
    inject(settings.vertexBuffer, [text, font, settings](sf::RenderTarget& target, sf::RenderStates states) {
        if (settings.outlineThickness > 0) {
            BitmapText outline = text;
            outline.setColor(squaredAlpha(settings.outlineColor));
            // The outline consists of eight copies shifted around the text, which is drawn last on
            // top. A thickness of 1 at scale 1.5 shifts them by 1.5 units. The copies overlap, so
            // translucent ones build up, and squaredAlpha makes each of them fainter.
            const float offset = settings.outlineThickness * text.getScale().x;
            for (const auto& [dx, dy] :
                 {std::pair{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}) {
                outline.setPosition(text.getPosition() + sf::Vector2f(dx * offset, dy * offset));
                target.draw(outline, states);
            }
        }
        target.draw(text, states);
    });
    return bounds;
}

}  // namespace qor
