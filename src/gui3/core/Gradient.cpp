/*
 * Paints a two-colour fill and an optional outline as primitives on the widget's canvas. The
 * setters only record a value and ask for a repaint; onRepaint() later reads all the fields
 * together and emits the primitives.
 */
#include "gui3/core/Gradient.h"

#include "gui3/core/Canvas.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/Renderer.h"

namespace gui3 {

namespace {

constexpr int allSides = 15;

}  // namespace

// One colour at both ends makes a plain fill; the direction then has no visible effect.
Gradient::Gradient(sf::Color color) : Gradient(Horizontal, color, color) {}

Gradient::Gradient(Direction direction, sf::Color firstColor, sf::Color secondColor)
    : direction(direction), firstColor(firstColor), secondColor(secondColor) {}

Gradient::~Gradient() = default;

template <typename T>
void Gradient::store(T& member, T value) {
    // A NaN thickness never compares equal, so it always repaints.
    if (member == value) return;
    member = value;
    // Asked for only after the new value is stored, so a repaint never starts from the old one.
    repaint();
}

void Gradient::setDirection(Direction value) { store(direction, value); }

void Gradient::setFirstColor(sf::Color value) { store(firstColor, value); }

void Gradient::setSecondColor(sf::Color value) { store(secondColor, value); }

void Gradient::setOutlineColor(sf::Color value) { store(outlineColor, value); }

void Gradient::setOutlineThickness(float value) { store(outlineThickness, value); }

void Gradient::onRepaint(Canvas& canvas) {
    const Renderer& renderer = canvas.getRenderer();
    sf::FloatRect area = getBaseRect();
    // A negative thickness draws an outline too, but leaves the fill at full size.
    if (outlineThickness != 0.f) {
        renderer.addPrimitive(canvas, primitives::Outline(area, outlineThickness, outlineColor, allSides));
    }
    if (outlineThickness > 0.f) {
        const float t = outlineThickness;
        // The fill gives up the outline's width on both sides: a 100 by 40 area with t = 2 becomes
        // 96 by 36 at (2, 2).
        area = {t, t, area.width - 2 * t, area.height - 2 * t};
    }
    const auto paintedDirection =
        direction != Horizontal ? primitives::Gradient::Vertical : primitives::Gradient::Horizontal;
    renderer.addPrimitive(canvas, primitives::Gradient(area, paintedDirection, firstColor, secondColor));
}

}  // namespace gui3
