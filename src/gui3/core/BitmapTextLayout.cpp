/*
 * Lays text out into triangles, byte by byte. A full layout moves a pen through the text, lets the
 * format parser classify each byte and appends one quad for it, noting line ends and bounds on the
 * way; then it doubles the vertices for the shadow and finishes with the minor adjustment. That
 * last step can also run alone, as it only derives the shrink factors from the stored bounds. The
 * layout reads the font unchecked, so callers must make sure one is set.
 */
#include <algorithm>

#include "gui3/core/BitmapText.h"

namespace {

using ByteKind = gui3::TextFormatParser::ByteKind;

// Added at the top and subtracted at the bottom, so an italic glyph leans by 3 units in total
// whatever the font scale.
constexpr float italicShear = 1.5f;

sf::FloatRect unite(const sf::FloatRect& a, const sf::FloatRect& b) {
    const float left = std::min(a.left, b.left);
    const float top = std::min(a.top, b.top);
    const float right = std::max(a.left + a.width, b.left + b.width);
    const float bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

// Multiplied into the top colour to give the bottom one: 128 roughly halves a channel and white
// leaves it alone. The alternative gradient applies even with gradients switched off.
sf::Color gradientFactor(const gui3::TextFormatParser& format, bool gradientEnabled) {
    if (format.isAlternativeGradient()) {
        return {200, 255, 255, 255};
    }
    return gradientEnabled ? sf::Color(128, 128, 128, 255) : sf::Color::White;
}

}  // namespace

float BitmapText::lineHeight() const { return static_cast<float>(font->cellHeight) * font->scale; }

float BitmapText::rawGlyphWidth(std::uint32_t index) const {
    if (font == nullptr || index >= text.size()) {
        return 0.f;
    }
    // Going through uint8_t keeps bytes from 128 up positive, and the signed difference lets a
    // byte before the first character show up as negative and get width 0.
    const int glyph = int{static_cast<std::uint8_t>(text[index])} - static_cast<int>(font->firstChar % 256);
    if (glyph < 0 || static_cast<std::size_t>(glyph) >= font->glyphWidths.size()) {
        return 0.f;
    }
    return font->glyphWidths[static_cast<std::size_t>(glyph)];
}

float BitmapText::advance(std::uint32_t index) const {
    const float width = fixedWidth ? static_cast<float>(font->cellWidth) : rawGlyphWidth(index);
    // Both spacings are scaled along with the glyph: width 5, font spacing 1, no extra spacing and
    // scale 2 advance the pen by 12.
    return (width + static_cast<float>(font->spacing) + spacing.x) * font->scale;
}

sf::FloatRect BitmapText::glyphTextureRect(std::uint8_t byte, float rawWidth) const {
    const std::uint32_t cell = std::uint32_t{byte} - font->firstChar;
    // At least 1, so that a font filled in by hand with no characters per row does not cause a
    // division by zero.
    const std::uint32_t perRow = std::max<std::uint32_t>(font->charsPerRow, 1);
    const std::uint64_t left =
        std::uint64_t{cell % perRow} * (std::uint64_t{font->cellWidth} + font->spacing) + font->offsetX;
    const std::uint64_t top =
        std::uint64_t{cell / perRow} * (std::uint64_t{font->cellHeight} + font->spacing) + font->offsetY;
    return {static_cast<float>(left), static_cast<float>(top), rawWidth,
            static_cast<float>(font->cellHeight)};
}

// Six vertices: top-left, top-right, bottom-left, top-right, bottom-right, bottom-left.
void BitmapText::appendQuad(sf::FloatRect quad, sf::FloatRect texture, const gui3::TextFormatParser& format) {
    sf::Color top = format.getColor();
    // Opacity is taken from the text's own colour, so format codes affect only red, green and
    // blue.
    top.a = color.a;
    const sf::Color bottom = top * gradientFactor(format, gradientEnabled);
    const float shear = format.isItalic() ? italicShear : 0.f;
    const float right = quad.left + quad.width;
    const float lower = quad.top + quad.height;
    const float texRight = texture.left + texture.width;
    const float texBottom = texture.top + texture.height;
    const sf::Vertex topLeft({quad.left + shear, quad.top}, top, {texture.left, texture.top});
    const sf::Vertex topRight({right + shear, quad.top}, top, {texRight, texture.top});
    const sf::Vertex bottomLeft({quad.left - shear, lower}, bottom, {texture.left, texBottom});
    const sf::Vertex bottomRight({right - shear, lower}, bottom, {texRight, texBottom});
    for (const sf::Vertex& vertex : {topLeft, topRight, bottomLeft, topRight, bottomRight, bottomLeft}) {
        vertexArray.append(vertex);
    }
}

// The first copy of the vertices becomes the shadow, drawn beneath the main text.
void BitmapText::appendShadow() {
    const std::size_t count = vertexArray.getVertexCount();
    mainVertexStart = static_cast<std::uint32_t>(count);
    if (count == 0) {
        return;
    }
    // The copy is made even with the shadow disabled, only transparent, so the main text starts at
    // mainVertexStart in either case.
    vertexArray.resize(2 * count);
    const sf::Color shade = shadowEnabled ? shadowColor : sf::Color::Transparent;
    for (std::size_t i = 0; i < count; ++i) {
        // Copied before the shadow's offset and colour are applied, or the main text would inherit
        // both.
        vertexArray[count + i] = vertexArray[i];
        vertexArray[i].position += shadowOffset;
        vertexArray[i].color = shade;
    }
}

void BitmapText::fullLayout() {
    vertexArray.clear();
    maxSizeScale = {1.f, 1.f};
    layoutBounds = {};
    characterRendered.resize(text.size());
    lineEnds.clear();
    const float fs = font->scale;
    const float height = lineHeight();
    const float lineAdvance = (static_cast<float>(font->cellHeight + font->spacing) + spacing.y) * fs;
    gui3::TextFormatParser format(color, modifierParsing);
    sf::Vector2f pen;
    bool firstGlyph = true;
    sf::FloatRect lastTexture;
    for (std::uint32_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        const ByteKind kind = format.read(byte, text.size() - i - 1);
        characterRendered[i] = kind != ByteKind::Hidden;
        // Hidden bytes keep this zero-width quad at the pen: nothing shows, but the byte still has
        // a position.
        sf::FloatRect quad(pen.x, pen.y, 0.f, height);
        if (kind == ByteKind::Glyph) {
            const float glyphAdvance = advance(i);
            // With advances of 6 and a maximum of 20, glyphs start at 0, 6 and 12; the fourth
            // would reach 24 and moves to the next line. A maximum of 0 or less never wraps.
            if (maxSizeBehavior == Wrap && maxSize.x > 0.f && pen.x + glyphAdvance > maxSize.x) {
                // The first byte has none before it to carry the line end.
                if (i > 0) {
                    lineEnds.push_back({i - 1, pen, false});
                }
                pen = {0.f, pen.y + lineAdvance};
            }
            // Bounds use the whole advance, spacing included, and not just the visible glyph.
            const sf::FloatRect box(pen.x, pen.y, glyphAdvance, height);
            layoutBounds = firstGlyph ? box : unite(layoutBounds, box);
            firstGlyph = false;
            const float raw = rawGlyphWidth(i);
            // Centres the glyph in its fixed cell: a 4 wide glyph in an 8 wide cell at scale 1
            // starts 2 to the right of the pen.
            const float x =
                fixedWidth ? pen.x + (static_cast<float>(font->cellWidth) - raw) * fs / 2.f : pen.x;
            quad = {x, pen.y, raw * fs, height};
            lastTexture = glyphTextureRect(byte, raw);
            pen.x += glyphAdvance;
        } else if (kind == ByteKind::LineBreak) {
            lineEnds.push_back({i, pen, true});
            pen = {0.f, pen.y + lineAdvance};
            // The break's own quad sits at the start of the new line; the pen before it survives
            // only in lineEnds.
            quad = {pen.x, pen.y, 0.f, height};
        }
        // One quad for each byte, visible or not, keeps indexing simple: in a 3-byte text the main
        // vertices start at 18, and byte 2 begins at 18 + 2 * 6 = 30.
        appendQuad(quad, lastTexture, format);
    }
    appendShadow();
    minorAdjustment();
}

void BitmapText::minorAdjustment() {
    maxSizeScale = {1.f, 1.f};
    maxSizeTransform = sf::Transform::Identity;
    if (maxSizeBehavior == Shrink) {
        const sf::Vector2f scale = getScale();
        // Measured with the object's scale, since the limit applies to the scaled size: bounds
        // reaching 100 at scale 2 make 200, and a maximum of 150 gives a factor of 0.75. Each axis
        // shrinks by itself, so proportions may change.
        const float right = (layoutBounds.left + layoutBounds.width) * scale.x;
        const float bottom = (layoutBounds.top + layoutBounds.height) * scale.y;
        // The second test skips limits of about zero or below, such as the default -1, which
        // therefore mean no limit.
        if (right > maxSize.x && maxSize.x > 0.0001f) {
            maxSizeScale.x = maxSize.x / right;
        }
        if (bottom > maxSize.y && maxSize.y > 0.0001f) {
            maxSizeScale.y = maxSize.y / bottom;
        }
        maxSizeTransform.scale(maxSizeScale);
    }
    vertexCacheDirty = true;
}
