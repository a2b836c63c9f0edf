/*
 * Keeps a piece's rectangle in step with its widget and turns its look into triangles. Until
 * setWidget runs, a piece just stores its settings; from then on the widget's Resized events run
 * the resize function, if one is active, and its result passes through setRect to the onMove and
 * onResize hooks, which by default ask the widget to repaint. The button adds callbacks that turn
 * mouse and focus events into flag bits, and its paint merges these with the forced flags and
 * hands a box to the canvas's renderer.
 */
#include "gui3/core/Piece.h"

#include <SFML/Graphics/PrimitiveType.hpp>

#include "cfg/Config.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Renderer.h"
#include "gui3/core/ResourceManager.h"
#include "gui3/core/Widget.h"

namespace gui3 {

namespace {

// Has all bits but the sign bit set, so one callback is registered for all event types and the
// handler's switch picks out those it needs.
constexpr int everyEvent = 0x7fffffff;

}  // namespace

void Piece::paint(Canvas&) {}

// The buffer is made on the first call and reused after that. Once paint has run, section 0 is
// resized from the buffer's previous vertex count to the canvas's count, and this must come before
// the vertices are read for drawing. A detached piece paints with a null renderer.
void Piece::render(sf::RenderTarget& target, sf::RenderStates states) {
    if (!ownVertexBuffer) ownVertexBuffer = std::make_unique<VertexBuffer>();
    Canvas canvas(*ownVertexBuffer, widget != nullptr ? widget->getRenderer() : nullptr);
    paint(canvas);
    ownVertexBuffer->resizeSection(0, ownVertexBuffer->getVertexCount(), canvas.getVertexCount());
    const auto& vertices = ownVertexBuffer->getVertices();
    if (!vertices.empty()) target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
}

// The pointer is stored first because doAutoResize and onInit rely on it. The rectangle is laid
// out before onInit, so the hook already sees the final size. updateComplexity comes last and
// picks up a complex flag that was set while there was no widget to tell.
void Piece::setWidget(Widget& owner) {
    widget = &owner;
    owner.addStateCallback([this](StateEvent) { doAutoResize(); }, StateEvent::Resized, 0);
    doAutoResize();
    onInit();
    owner.updateComplexity();
}

void Piece::setPosition(sf::Vector2f position) {
    rect.left = position.x;
    rect.top = position.y;
    onMove();
}

void Piece::setSize(sf::Vector2f size) {
    rect.width = size.x;
    rect.height = size.y;
    onResize();
}

// Calls both hooks, position first: during onMove getSize() still returns the old size, and the
// new one is in place by onResize.
void Piece::setRect(sf::FloatRect newRect) {
    setPosition(newRect.left, newRect.top);
    setSize(newRect.width, newRect.height);
}

// Takes effect at once on an attached piece; otherwise setWidget applies it later. The function
// must be callable, as doAutoResize invokes it unchecked.
void Piece::setResizeFunction(ResizeFunction function) {
    resizeFunction = std::move(function);
    autoResize = true;
    doAutoResize();
}

void Piece::setAutoResizeFunction() { setResizeFunction(generateResizeFunction()); }

void Piece::doAutoResize() {
    if (!autoResize || widget == nullptr) return;
    setRect(resizeFunction(widget->getSize()));
}

Piece::ResizeFunction Piece::generateResizeFunction() { return generateResizeFunction(0.f, 0.f, 0.f, 0.f); }

Piece::ResizeFunction Piece::generateResizeFunction(float marginX, float marginY) {
    return generateResizeFunction(marginX, marginY, marginX, marginY);
}

// Margins of 2, 3, 4 and 5 in a widget of 100 by 50 give a rectangle at (2, 3) sized 94 by 42.
// Nothing is clamped, so margins wider than the widget give a negative size.
Piece::ResizeFunction Piece::generateResizeFunction(float left, float top, float right, float bottom) {
    return [=](sf::Vector2f size) {
        return sf::FloatRect(left, top, size.x - left - right, size.y - top - bottom);
    };
}

void Piece::setComplex(bool value) {
    if (value == complex) return;
    complex = value;
    if (widget == nullptr) return;
    widget->updateComplexity();
    widget->repaint();
}

void Piece::repaint() {
    if (widget != nullptr) widget->repaint();
}

// Detached pieces, and those whose widget has no application, share one static config, so a value
// written through it is seen by all of them.
cfg::Config& Piece::config() const {
    static cfg::Config detached;
    return widget != nullptr && widget->getParentApplication() != nullptr ? widget->config() : detached;
}

res::ResourceManager& Piece::resources() const {
    static res::NullResourceManager detached;
    return widget != nullptr && widget->getParentApplication() != nullptr ? widget->resources() : detached;
}

void Piece::onInit() {}

void Piece::onMove() { repaint(); }

void Piece::onResize() { repaint(); }

namespace pieces {

using primitives::Box;

Button::Button() { setAutoResizeFunction(); }

void Button::onInit() {
    Widget& owner = *getWidget();
    owner.addMouseCallback([this](MouseEvent event) { handleMouseEvent(event); }, everyEvent, 0);
    owner.addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
}

void Button::handleMouseEvent(MouseEvent event) {
    switch (event.type) {
        case MouseEvent::Press:
            stateFlags |= Box::Pressed;
            break;
        case MouseEvent::Release:
            stateFlags &= ~Box::Pressed;
            break;
        case MouseEvent::Enter:
            stateFlags |= Box::Hover;
            break;
        case MouseEvent::Leave:
            stateFlags &= ~Box::Hover;
            break;
        default:
            // Other events leave the face as it is, so they skip the repaint.
            return;
    }
    repaint();
}

void Button::handleStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::FocusGained:
            stateFlags |= Box::Focused;
            break;
        case StateEvent::FocusLost:
            stateFlags &= ~Box::Focused;
            break;
        // No bit is stored here, since getPaintedFlags asks the widget itself; only the repaint
        // below is needed.
        case StateEvent::EnabledChanged:
            break;
        default:
            return;
    }
    repaint();
}

// Setting one mask clears the same bits in the other, so a flag is never forced both ways and the
// latest call wins.
void Button::setFlagsOn(int flags) {
    forcedOnFlags |= flags;
    forcedOffFlags &= ~flags;
    repaint();
}

void Button::setFlagsOff(int flags) {
    forcedOffFlags |= flags;
    forcedOnFlags &= ~flags;
    repaint();
}

void Button::resetFlags(int flags) {
    forcedOnFlags &= ~flags;
    forcedOffFlags &= ~flags;
    repaint();
}

void Button::setColor(sf::Color newColor) {
    color = newColor;
    colorSet = true;
    repaint();
}

// A disabled widget shows Disabled in place of its event flags, which stay stored for when it is
// enabled again. With Hover and Pressed stored (3), Focused forced on (32) and Hover forced off
// (1), the result is (3 | 32) & ~1 = 34.
int Button::getPaintedFlags() const {
    const Widget* owner = getWidget();
    const int base = owner == nullptr || owner->isEnabled() ? stateFlags : static_cast<int>(Box::Disabled);
    return (base | forcedOnFlags) & ~forcedOffFlags;
}

void Button::paint(Canvas& canvas) {
    const Box box(getRect(), getPaintedFlags(), Box::Rectangle);
    if (colorSet) {
        canvas.getRenderer().addPrimitive(canvas, primitives::TintedBox(box, color));
    } else {
        canvas.getRenderer().addPrimitive(canvas, box);
    }
}

}  // namespace pieces

}  // namespace gui3
