/*
 * Answers questions about bitmap text that has already been laid out: bounds, sizes, positions,
 * colours, the character under a point and cursor rectangles. Most answers come from vertexArray,
 * where the main quads start at mainVertexStart and each byte of the text takes six vertices, so a
 * byte index turns directly into a vertex index. Character positions pass through maxSizeTransform
 * and then the object's scale; hit testing and cursor rectangles build on those positions and on
 * lineEnds.
 */
#include <algorithm>
#include <stdexcept>

#include "gui3/core/BitmapText.h"

namespace {

// Offsets within the six vertices of one byte: the bottom left corner of byte 3 is vertex
// mainVertexStart + 3 * 6 + 2.
constexpr std::uint32_t topLeftCorner = 0;
constexpr std::uint32_t bottomLeftCorner = 2;
constexpr std::uint32_t verticesPerByte = 6;

}  // namespace

sf::FloatRect BitmapText::getRect() const {
    const float left = layoutBounds.left * maxSizeScale.x;
    const float top = layoutBounds.top * maxSizeScale.y;
    if (!text.empty()) {
        return {left, top, layoutBounds.width * maxSizeScale.x, layoutBounds.height * maxSizeScale.y};
    }
    // Empty text has no width but keeps the height of one line if there is a font.
    return {left, top, 0.f, font != nullptr ? lineHeight() : 0.f};
}

sf::Vector2f BitmapText::getSize() const {
    const sf::FloatRect rect = getRect();
    return {rect.width, rect.height};
}

sf::Vector2f BitmapText::getUnscaledSize() const {
    if (!text.empty()) {
        return {layoutBounds.width, layoutBounds.height};
    }
    return {0.f, font != nullptr ? lineHeight() : 0.f};
}

float BitmapText::getWidth() const { return getSize().x; }

float BitmapText::getHeight() const { return getSize().y; }

sf::FloatRect BitmapText::calculateBounds() const {
    const std::size_t count = vertexArray.getVertexCount();
    if (mainVertexStart >= count) {
        return {};
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box: x values 5 and
    // 9 give left 5 and width 4.
    sf::Vector2f low = vertexArray[mainVertexStart].position;
    sf::Vector2f high = low;
    for (std::size_t i = mainVertexStart + 1; i < count; ++i) {
        const sf::Vector2f p = vertexArray[i].position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low, high - low};
}

float BitmapText::getRawGlyphWidth(std::uint32_t index) const { return rawGlyphWidth(index); }

sf::Vector2f BitmapText::getGlyphSize(std::uint32_t index) const {
    if (font == nullptr) {
        return {};
    }
    // Only the font's scale is applied to the width here; getCharacterSize also applies the
    // object's scale and maxSizeScale.
    return {rawGlyphWidth(index) * font->scale, lineHeight()};
}

float BitmapText::getGlyphOffset(std::uint32_t index) const { return font != nullptr ? advance(index) : 0.f; }

sf::Vector2f BitmapText::getCharacterSize(std::uint32_t index) const {
    if (font == nullptr) {
        return {};
    }
    const sf::Vector2f scale = getScale();
    const float height = lineHeight() * scale.y * maxSizeScale.y;
    if (isCharacterRendered(index)) {
        return {advance(index) * scale.x * maxSizeScale.x, height};
    }
    // A character that is not rendered, or an index past the text, is as wide as the gap between
    // letters. Font spacing 1, spacing.x 2 and font scale 2 give 6 before the other scales.
    const float gap = (static_cast<float>(font->spacing) + spacing.x) * font->scale;
    return {gap * scale.x * maxSizeScale.x, height};
}

bool BitmapText::hasMainVertex(std::uint32_t index, std::uint32_t corner) const {
    // The sum is done in 64 bits because a large index would wrap in 32: 1,000,000,000 * 6 would
    // become 1,705,032,704 and could pass the check.
    const std::uint64_t vertex =
        std::uint64_t{mainVertexStart} + std::uint64_t{index} * verticesPerByte + corner;
    return vertex < vertexArray.getVertexCount();
}

sf::Vector2f BitmapText::toCharacterFrame(sf::Vector2f position) const {
    const sf::Vector2f mapped = maxSizeTransform.transformPoint(position);
    const sf::Vector2f scale = getScale();
    return {mapped.x * scale.x, mapped.y * scale.y};
}

sf::Vector2f BitmapText::getCharacterPos(std::uint32_t index) const {
    const auto length = static_cast<std::uint32_t>(text.size());
    // An index past the text means the position after its last character.
    index = std::min(index, length);
    if (index < length) {
        if (!hasMainVertex(index, topLeftCorner)) {
            return {};
        }
        return toCharacterFrame(vertexArray[mainVertexStart + index * verticesPerByte].position);
    }
    if (length == 0) {
        return {};
    }
    // The recursion goes one level deep, since length - 1 is a real character. If that character
    // is not rendered, its own position is the end: a line break already stands at the start of
    // the next line.
    sf::Vector2f position = getCharacterPos(length - 1);
    if (isCharacterRendered(length - 1)) {
        position.x += getCharacterSize(length - 1).x;
    }
    return position;
}

// The index counts from the start of vertexArray, not from mainVertexStart, and the object's scale
// is not applied.
sf::Vector2f BitmapText::getVertexPos(std::uint32_t index) const {
    if (index >= vertexArray.getVertexCount()) {
        return {};
    }
    return maxSizeTransform.transformPoint(vertexArray[index].position);
}

// An index beyond the text means its last byte.
sf::Color BitmapText::mainVertexColor(std::uint32_t index, std::uint32_t corner, sf::Color fallback) const {
    // This check must come before the clamp, because size() - 1 would wrap around for empty text.
    if (text.empty()) {
        return fallback;
    }
    index = std::min(index, static_cast<std::uint32_t>(text.size() - 1));
    if (!hasMainVertex(index, corner)) {
        return fallback;
    }
    return vertexArray[mainVertexStart + index * verticesPerByte + corner].color;
}

sf::Color BitmapText::getCharacterColor(std::uint32_t index) const {
    return mainVertexColor(index, topLeftCorner, color);
}

sf::Color BitmapText::getCharacterColorB(std::uint32_t index) const {
    // The fallback is the text colour at about half brightness: a channel of 200 becomes 200 * 128
    // / 255 = 100, while alpha stays as it is.
    return mainVertexColor(index, bottomLeftCorner, color * sf::Color(128, 128, 128, 255));
}

bool BitmapText::isCharacterRendered(std::uint32_t index) const {
    return index < text.size() && index < characterRendered.size() && characterRendered[index];
}

// Finds the line first, then the gap between characters nearest to the point on it. With
// characters starting at x 0, 10 and 20 on one line, x 4 gives 0 and x 6 gives 1, because the
// middle of the first character is 5. A point below the last line gives the text length.
std::int32_t BitmapText::findCharacterAt(sf::Vector2f point) const {
    if (font == nullptr) {
        return -1;
    }
    const auto length = static_cast<std::uint32_t>(text.size());
    const float lineBottom = lineHeight() * getScale().y;
    std::uint32_t i = 0;
    while (i < length && point.y > getCharacterPos(i).y + lineBottom) {
        ++i;
    }
    const float lineY = getCharacterPos(i).y;
    for (; i <= length; ++i) {
        const sf::Vector2f here = getCharacterPos(i);
        // A character standing lower than lineY ends the search, so a point beyond the end of a
        // line does not run on into the next one.
        if ((here.x + getCharacterPos(i + 1).x) / 2.f > point.x || here.y > lineY) {
            return static_cast<std::int32_t>(i);
        }
    }
    return static_cast<std::int32_t>(length);
}

const BitmapText::LineEnd* BitmapText::findLineEnd(std::uint32_t index) const {
    // The binary search needs lineEnds sorted by index. It finds the first entry not below index,
    // so equality must still be checked: with ends at 4 and 9, index 6 finds 9 and gives null.
    const auto found = std::lower_bound(lineEnds.begin(), lineEnds.end(), index,
                                        [](const LineEnd& end, std::uint32_t i) { return end.index < i; });
    return found != lineEnds.end() && found->index == index ? &*found : nullptr;
}

// A segment that ends where its line ends stops at the pen position there; a
// line-break quad itself stands at the start of the next line.
sf::FloatRect BitmapText::segmentRect(std::uint32_t first, std::uint32_t last) const {
    const float height = getCharacterSize(last).y;
    const LineEnd* lineEnd = findLineEnd(last);
    if (lineEnd == nullptr) {
        const sf::Vector2f start = getCharacterPos(first);
        return {start.x, start.y, getCharacterPos(last).x + getCharacterSize(last).x - start.x, height};
    }
    const sf::Vector2f end = toCharacterFrame(lineEnd->pen);
    // A segment made of a hard line break alone starts at the pen too, which gives it zero width
    // at the end of its own line.
    const sf::Vector2f start = lineEnd->hard && first == last ? end : getCharacterPos(first);
    return {start.x, start.y, end.x - start.x, height};
}

std::vector<sf::FloatRect> BitmapText::getCursorRectMulti(std::uint32_t start, std::uint32_t count) const {
    const auto length = static_cast<std::uint32_t>(text.size());
    // With start past the text the subtraction wraps and the cast makes it negative: length 5 and
    // start 7 give -2, which leads to the empty result below.
    const std::int32_t available = static_cast<std::int32_t>(length - start);
    const std::int32_t n = std::min(available, static_cast<std::int32_t>(count));
    if (font == nullptr) {
        return {};
    }
    if (n <= 0) {
        if (start > length) {
            return {};
        }
        // With nothing to cover, the result is a single caret as wide as the letter gap; start may
        // equal the length, which puts it after the text.
        const sf::Vector2f position = getCharacterPos(start);
        const float width = static_cast<float>(font->spacing) + spacing.x;
        return {sf::FloatRect(position.x, position.y, width, getCharacterSize(start).y)};
    }
    std::vector<sf::FloatRect> rects;
    const std::uint32_t last = start + static_cast<std::uint32_t>(n) - 1;
    std::uint32_t segmentStart = start;
    for (std::uint32_t k = start; k <= last; ++k) {
        // Characters 2 to 7 with a line end at 4 give the segments 2 to 4 and 5 to 7; the test for
        // last closes the final segment when no line ends there.
        if (k == last || findLineEnd(k) != nullptr) {
            rects.push_back(segmentRect(segmentStart, k));
            segmentStart = k + 1;
        }
    }
    return rects;
}

sf::FloatRect BitmapText::getCursorRect(std::uint32_t start, std::uint32_t count) const {
    const std::vector<sf::FloatRect> rects = getCursorRectMulti(start, count);
    // The list is empty when there is no font or start lies past the text. For a range over
    // several lines only the first rectangle is returned.
    if (rects.empty()) {
        throw std::out_of_range("BitmapText::getCursorRect: no cursor rectangle");
    }
    return rects.front();
}
