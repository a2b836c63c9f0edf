/*
 * Limits drawing to a pixel rectangle with the OpenGL scissor test and lets such calls nest. One
 * static state records whether a clip is active and which rectangle it has. The outermost
 * drawClipped switches the test on and off, while inner calls narrow the rectangle and then put it
 * back. Two scope classes do this in their constructors and destructors, so drawing must happen
 * while the scope object lives.
 */
#include "gui3/core/ClippedDrawing.h"

#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/NumberConversion.h"

namespace {

struct ScissorState {
    sf::IntRect currentScissor;
    bool scissorEnabled = false;
};

ScissorState& scissorState() {
    static ScissorState state;
    return state;
}

// OpenGL counts y from the bottom of the target.
void applyScissor(sf::RenderTarget& target, const sf::IntRect& rect) {
    // OpenGL calls go to the active context, so the target must be active before glScissor.
    target.setActive(true);
    const auto targetHeight = static_cast<int>(target.getSize().y);
    // In a target 600 high, a rectangle with top 100 and height 50 starts at 600 - 100 - 50 = 450
    // from the bottom.
    glScissor(rect.left, targetHeight - rect.top - rect.height, rect.width, rect.height);
}

// Turns negative sizes around without moving the area: left 10 with width -4 becomes left 6 with
// width 4.
sf::IntRect normalized(const sf::IntRect& rect) {
    sf::IntRect result = rect;
    if (result.width < 0) {
        result.left += result.width;
        result.width = -result.width;
    }
    if (result.height < 0) {
        result.top += result.height;
        result.height = -result.height;
    }
    return result;
}

bool overlaps(const sf::IntRect& first, const sf::IntRect& second) {
    const sf::IntRect a = normalized(first);
    const sf::IntRect b = normalized(second);
    const long left = std::max<long>(a.left, b.left);
    const long right = std::min<long>(long{a.left} + a.width, long{b.left} + b.width);
    const long top = std::max<long>(a.top, b.top);
    const long bottom = std::min<long>(long{a.top} + a.height, long{b.top} + b.height);
    // The strict comparison means that rectangles which only touch at an edge do not overlap.
    return left < right && top < bottom;
}

// Expects rectangles that overlap, which drawClipped checks first; otherwise a size could come out
// negative, and glScissor rejects that.
sf::IntRect intersection(const sf::IntRect& a, const sf::IntRect& b) {
    const long left = std::max<long>(a.left, b.left);
    const long top = std::max<long>(a.top, b.top);
    const long right = std::min(long{a.left} + a.width, long{b.left} + b.width);
    const long bottom = std::min(long{a.top} + a.height, long{b.top} + b.height);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

int pixelCoordinate(float value) {
    // Two coordinates differ by at most 2 billion, which still fits a 32-bit int.
    constexpr double limit = 1e9;
    return truncateDouble<int>(std::clamp<double>(value, -limit, limit));
}

// Ends the outermost call even when drawing throws, so later calls start afresh.
class OutermostScope {
public:
    OutermostScope(sf::RenderTarget& target, const sf::IntRect& rect) : target(target) {
        ScissorState& state = scissorState();
        state.scissorEnabled = true;
        target.setActive(true);
        glEnable(GL_SCISSOR_TEST);
        applyScissor(target, rect);
        state.currentScissor = rect;
    }
    ~OutermostScope() {
        target.setActive(true);
        glDisable(GL_SCISSOR_TEST);
        scissorState().scissorEnabled = false;
    }
    OutermostScope(const OutermostScope&) = delete;
    OutermostScope& operator=(const OutermostScope&) = delete;

private:
    sf::RenderTarget& target;
};

// Restores the enclosing call's rectangle, also when drawing throws.
class NestedScope {
public:
    NestedScope(sf::RenderTarget& target, const sf::IntRect& inner)
        : target(target), previous(scissorState().currentScissor) {
        applyScissor(target, inner);
        scissorState().currentScissor = inner;
    }
    ~NestedScope() {
        scissorState().currentScissor = previous;
        applyScissor(target, previous);
    }
    NestedScope(const NestedScope&) = delete;
    NestedScope& operator=(const NestedScope&) = delete;

private:
    sf::RenderTarget& target;
    sf::IntRect previous;
};

}  // namespace

sf::IntRect pixelClipRect(const sf::FloatRect& box) {
    // Edges halfway between pixels round outward: a box from 2.5 to 7.5 gives left 2 and right 8,
    // so its width is 6.
    const int left = pixelCoordinate(std::ceil(box.left - 0.5f));
    const int top = pixelCoordinate(std::ceil(box.top - 0.5f));
    const int right = pixelCoordinate(std::floor(box.left + box.width + 0.5f));
    const int bottom = pixelCoordinate(std::floor(box.top + box.height + 0.5f));
    return {left, top, right - left, bottom - top};
}

void drawClipped(const sf::Drawable& drawable, sf::RenderTarget& target, sf::RenderStates states,
                 sf::Rect<int> rect) {
    if (!scissorState().scissorEnabled) {
        OutermostScope scope(target, rect);
        target.draw(drawable, states);
        return;
    }
    const sf::IntRect previous = scissorState().currentScissor;
    // Nothing would be visible, so the drawable is not drawn at all.
    if (!overlaps(previous, rect)) {
        return;
    }
    NestedScope scope(target, intersection(previous, rect));
    target.draw(drawable, states);
}

VertexWrapper::VertexWrapper(const sf::Vertex* vertices, unsigned int count, sf::PrimitiveType type)
    : vertices(vertices), count(count), type(type) {}

void VertexWrapper::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    target.draw(vertices, count, type, states);
}

DrawableWrapper::DrawableWrapper(DrawFunction function) : function(std::move(function)) {}

void DrawableWrapper::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    function(target, states);
}
