/*
 * Holds the settings of a bitmap text and turns its laid-out vertices into output. A setter
 * compares first and then picks the cheapest refresh: a full layout for whatever moves or
 * recolours glyphs, or a minor adjustment for limits that act on finished vertices. Drawing uses
 * the vertex array directly with a transform, while getVertices() keeps a transformed copy that is
 * rebuilt when marked dirty. The static helpers build format codes for embedding in text.
 */
#include "gui3/core/BitmapText.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include "gui3/core/ClippedDrawing.h"
#include "gui3/core/VertexClipping.h"

namespace {

// Only a borrowed pointer: whoever sets it keeps the font alive.
const BitmapFont* globalFontPointer = nullptr;

// Floats compare exactly, so a NaN always counts as a change.
template <class T>
bool assignIfChanged(T& member, const T& value) {
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}

// Indexed by FormatCode, so the letters must stay in the order of the enumerators: Italic is 16
// and gives 'i'.
constexpr char formatLetters[] = "abcdefghABCDEFGHijrR";

// The value must lie in 0 to 15; colorDigit() keeps to that, as 255 gives 240 / 16 = 15.
char hexDigit(int value) { return "0123456789ABCDEF"[value]; }

// (channel - 15) / 16 in signed arithmetic, so channels below 15 give 0.
char colorDigit(std::uint8_t channel) { return hexDigit((int{channel} - 15) / 16); }

}  // namespace

const std::array<sf::Color, 8> BitmapText::TextColors{
    sf::Color(255, 255, 255), sf::Color(255, 96, 96), sf::Color(255, 255, 96), sf::Color(96, 255, 96),
    sf::Color(96, 255, 255),  sf::Color(96, 96, 255), sf::Color(255, 96, 255), sf::Color(160, 160, 160),
};

BitmapText::BitmapText() = default;

template <class T>
void BitmapText::storeAndLayOut(T& member, const T& value) {
    if (assignIfChanged(member, value)) {
        layOutIfFont();
    }
}

// Without a font the new value is merely stored; setting a font later lays out everything stored
// so far.
void BitmapText::layOutIfFont() {
    if (font != nullptr) {
        fullLayout();
    }
}

// Under Wrap the line breaks depend on the maximum size, so it needs a full layout.
void BitmapText::adjustForMaxSize() {
    if (maxSizeBehavior == Wrap && font != nullptr) {
        fullLayout();
    } else {
        minorAdjustment();
    }
}

// Compares pointers, not contents, so a font changed in place needs a call to update().
void BitmapText::setFont(const BitmapFont* newFont) { storeAndLayOut(font, newFont); }

void BitmapText::setText(std::string newText) {
    if (text != newText) {
        text = std::move(newText);
        layOutIfFont();
    }
}

void BitmapText::setColor(sf::Color newColor) { storeAndLayOut(color, newColor); }

void BitmapText::setShadowEnabled(bool enabled) { storeAndLayOut(shadowEnabled, enabled); }

void BitmapText::setShadowColor(sf::Color newColor) { storeAndLayOut(shadowColor, newColor); }

void BitmapText::setShadowOffset(sf::Vector2f offset) { storeAndLayOut(shadowOffset, offset); }

void BitmapText::setGradientEnabled(bool enabled) { storeAndLayOut(gradientEnabled, enabled); }

void BitmapText::setFixedWidth(bool enabled) { storeAndLayOut(fixedWidth, enabled); }

void BitmapText::setSpacing(sf::Vector2f newSpacing) { storeAndLayOut(spacing, newSpacing); }

void BitmapText::setModifierParsing(bool enabled) { storeAndLayOut(modifierParsing, enabled); }

void BitmapText::setMaxSizeBehavior(MaxSizeBehavior behavior) {
    // The old behaviour is kept because leaving Wrap changes the line breaks just as entering it
    // does.
    const MaxSizeBehavior old = maxSizeBehavior;
    if (!assignIfChanged(maxSizeBehavior, behavior)) {
        return;
    }
    if ((old == Wrap || behavior == Wrap) && font != nullptr) {
        fullLayout();
    } else {
        minorAdjustment();
    }
}

void BitmapText::setMaxSize(sf::Vector2f size) {
    if (assignIfChanged(maxSize, size)) {
        adjustForMaxSize();
    }
}

void BitmapText::setClipOffset(sf::Vector2f offset) {
    if (assignIfChanged(clipOffset, offset)) {
        adjustForMaxSize();
    }
}

void BitmapText::update() { layOutIfFont(); }

// Moving or scaling through sf::Transformable does not pass through the setters here. This call
// recomputes the Shrink factors for the new scale and marks the cached vertices for rebuilding.
void BitmapText::updateMinor() { adjustForMaxSize(); }

sf::Vector2f BitmapText::getEffectiveSpacing() const {
    const float fontSpacing = font != nullptr ? static_cast<float>(font->spacing) : 0.f;
    return {fontSpacing + spacing.x, fontSpacing + spacing.y};
}

void BitmapText::setGlobalFont(const BitmapFont* globalFont) { globalFontPointer = globalFont; }
const BitmapFont* BitmapText::getGlobalFont() { return globalFontPointer; }
bool BitmapText::globalFontExists() { return globalFontPointer != nullptr; }

const std::vector<sf::Vertex>& BitmapText::getVertices() const {
    if (!vertexCacheDirty) {
        return vertexCache;
    }
    vertexCache.resize(vertexArray.getVertexCount());
    for (std::size_t i = 0; i < vertexCache.size(); ++i) {
        vertexCache[i] = vertexArray[i];
    }
    if (maxSizeBehavior == Clip) {
        if (clipOffset != sf::Vector2f()) {
            for (sf::Vertex& vertex : vertexCache) {
                vertex.position -= clipOffset;
            }
        }
        // Clips in the text's own coordinates, so it must come before the transform is applied
        // below.
        clipVertices(vertexCache, sf::FloatRect(0.f, 0.f, maxSize.x, maxSize.y));
    }
    sf::Transform transform = getTransform();
    if (maxSizeBehavior == Shrink) {
        // Multiplied on the right, so the shrinking acts on a vertex first and the object's own
        // position and scale afterwards; draw() uses the same order.
        transform *= maxSizeTransform;
    }
    for (sf::Vertex& vertex : vertexCache) {
        vertex.position = transform.transformPoint(vertex.position);
    }
    vertexCacheDirty = false;
    return vertexCache;
}

void BitmapText::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    states.transform *= getTransform();
    if (maxSizeBehavior == Shrink) {
        states.transform *= maxSizeTransform;
    }
    if (font != nullptr) {
        states.texture = font->texture;
    }
    if (maxSizeBehavior != Clip) {
        target.draw(vertexArray, states);
        return;
    }
    // The bounding box of the transformed clip area, which under rotation is larger than the area
    // itself.
    const sf::FloatRect bounds =
        states.transform.transformRect(sf::FloatRect(0.f, 0.f, maxSize.x, maxSize.y));
    states.transform.translate(clipOffset);
    drawClipped(vertexArray, target, states, pixelClipRect(bounds));
}

std::string BitmapText::formatPrefix() { return std::string(1, '\x03'); }

std::string BitmapText::formatCode(FormatCode code) {
    // As unsigned, a negative code becomes a large index and is rejected by the same test as one
    // past the end.
    const auto index = static_cast<unsigned>(code);
    // sizeof counts the terminating zero, hence the - 1: 20 letters, with valid indices 0 to 19.
    if (index >= sizeof(formatLetters) - 1) {
        return {};
    }
    return formatPrefix() + formatLetters[index];
}

std::string BitmapText::colorCode(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // Each channel shrinks to one hex digit: 255, 96, 96 gives the prefix followed by *F55.
    return formatPrefix() + '*' + colorDigit(red) + colorDigit(green) + colorDigit(blue);
}
