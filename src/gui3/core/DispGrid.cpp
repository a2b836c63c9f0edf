#include "gui3/core/DispGrid.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/NumberConversion.h"

namespace {

// The grid indices k with start <= k * size < end: the first index and how many, at most
// MaxLinesPerAxis (a grid that dense is solid colour on any screen).
struct IndexRange {
    double first = 0;
    std::int64_t count = 0;
};

IndexRange gridIndices(float start, float end, float size) {
    const double first = std::ceil(start / size);
    const double count = std::ceil(end / size) - first;
    if (!std::isfinite(count) || count <= 0) return {};
    return {first, std::min(truncateDouble<std::int64_t>(count), DispGrid::MaxLinesPerAxis)};
}

}  // namespace

void DispGrid::setColor(sf::Color newColor) {
    if (centerColor == color) centerColor = newColor;
    color = newColor;
    update();
}

void DispGrid::setCenterColor(sf::Color newColor) {
    centerColor = newColor;
    update();
}

void DispGrid::setActiveRect(sf::FloatRect rect) {
    activeRect = rect;
    update();
}

void DispGrid::setGridSize(float size) {
    gridSize = size;
    update();
}

void DispGrid::update() {
    lines.clear();
    if (!(gridSize > 0) || !std::isfinite(gridSize)) return;
    const float left = activeRect.left;
    const float top = activeRect.top;
    const float right = left + activeRect.width;
    const float bottom = top + activeRect.height;
    // Coordinates come from an integer index: a float stepped by the size can stop
    // advancing (1e8 + 1 == 1e8) and never reach the end.
    const IndexRange columns = gridIndices(left, right, gridSize);
    for (std::int64_t i = 0; i < columns.count; ++i) {
        const auto x = static_cast<float>((columns.first + static_cast<double>(i)) * gridSize);
        appendLine({x, top}, {x, bottom}, x);
    }
    const IndexRange rows = gridIndices(top, bottom, gridSize);
    for (std::int64_t i = 0; i < rows.count; ++i) {
        const auto y = static_cast<float>((rows.first + static_cast<double>(i)) * gridSize);
        appendLine({left, y}, {right, y}, y);
    }
}

void DispGrid::appendLine(sf::Vector2f from, sf::Vector2f to, float coordinate) {
    const sf::Color lineColor = coordinate > -1 && coordinate < 1 ? centerColor : color;
    lines.append(sf::Vertex(from, lineColor));
    lines.append(sf::Vertex(to, lineColor));
}

void DispGrid::draw(sf::RenderTarget& target, sf::RenderStates states) const { target.draw(lines, states); }
