/*
 * Holds the behaviour widgets share: placement, focus, visibility, access to application services
 * and repainting. Setters return early when nothing changes; otherwise they store the value,
 * request a repaint where needed and fire a state event. Repaint requests climb through the
 * parent, with flags that merge repeated ones, until performRepaint rebuilds the vertices.
 * Renderer, configuration and resources are looked up through the parent chain at each call, so
 * setParent compares them before and after and announces the differences.
 */
#include "gui3/core/Widget.h"

#include <SFML/Graphics/PrimitiveType.hpp>
#include <algorithm>

#include "cfg/Config.h"
#include "gui3/core/Application.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Container.h"
#include "gui3/core/Interface.h"
#include "gui3/core/Piece.h"
#include "gui3/core/ResourceManager.h"

namespace gui3 {

namespace {

constexpr int ownStateMask =
    StateEvent::RendererChanged | StateEvent::ParentBoundsChanged | StateEvent::ResourcesChanged;

bool sameMatrix(const sf::Transform& a, const sf::Transform& b) {
    return std::equal(a.getMatrix(), a.getMatrix() + 16, b.getMatrix());
}

}  // namespace

// The callback captures this, and the mask limits it to the events that handleOwnStateEvent acts
// on.
Widget::Widget() {
    stateCallbacks.addCallback([this](StateEvent event) { handleOwnStateEvent(event); }, ownStateMask, 0);
}

// Derived parts are already gone here, so callbacks are cleared before the parent is told; an
// event fired during removeWidget then finds no handler left on this widget.
Widget::~Widget() {
    disableAllInvokeLaterFunctions();
    keyboardCallbacks.clear();
    mouseCallbacks.clear();
    touchCallbacks.clear();
    stateCallbacks.clear();
    tickCallbacks.clear();
    liveness.reset();
    if (parent != nullptr) parent->removeWidget(*this);
}

void Widget::handleOwnStateEvent(StateEvent event) {
    switch (event.type) {
        case StateEvent::ParentBoundsChanged:
            repaintWeak();
            break;
        case StateEvent::RendererChanged:
            repaint();
            break;
        case StateEvent::ResourcesChanged:
            submitQueuedInvocations();
            break;
        default:
            break;
    }
}

// The range is half open and follows the sign of the size: a width of 20 accepts 0 up to but not
// including 20, a width of -20 accepts -20 up to but not including 0, and a width of 0 accepts
// nothing.
bool Widget::testMouseOver(sf::Vector2f point) const {
    const auto inside = [](float value, float extent) {
        return value >= std::min(0.f, extent) && value < std::max(0.f, extent);
    };
    return inside(point.x, size.x) && inside(point.y, size.y);
}

Interface* Widget::getParentInterface() const {
    return parent != nullptr ? parent->getParentInterface() : nullptr;
}

void Widget::onRender(sf::RenderTarget& target, sf::RenderStates states) const {
    const auto& vertices = vertexBuffer.getVertices();
    if (!vertices.empty()) target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
}

void Widget::onRepaint(Canvas&) {}

void Widget::onUpdateVertexBuffer() {
    // A hidden widget keeps its old vertices; setVisible asks for a repaint when it is shown
    // again.
    if (!visible) return;
    Canvas canvas(vertexBuffer, getRenderer());
    onRepaint(canvas);
    // Cuts the buffer to the count the canvas reports, so vertices left from a longer earlier
    // painting are not drawn.
    vertexBuffer.resizeSection(0, vertexBuffer.getVertexCount(), canvas.getVertexCount());
}

// A move leaves the widget's own vertices valid, so a weak repaint is enough, while setSize needs
// a full one. The event comes last, so handlers see the new position and a fresh transform.
void Widget::setPosition(sf::Vector2f newPosition) {
    if (newPosition == position) return;
    position = newPosition;
    invalidateTransform();
    repaintWeak();
    fireStateEvent(StateEvent::Moved);
}

void Widget::setSize(sf::Vector2f newSize) {
    if (newSize == size) return;
    size = newSize;
    repaint();
    fireStateEvent(StateEvent::Resized);
}

// Can fire two events; handlers of Moved still see the old size.
void Widget::setRect(sf::FloatRect rect) {
    setPosition(rect.left, rect.top);
    setSize(rect.width, rect.height);
}

sf::Transform Widget::getCustomTransform() const {
    return customTransform ? *customTransform : sf::Transform::Identity;
}

sf::Transform Widget::getInternalTransform() const {
    return internalTransform ? *internalTransform : sf::Transform::Identity;
}

void Widget::setCustomTransform(const sf::Transform& transform) {
    setTransform(customTransform, transform, StateEvent::CustomTransformChanged);
}

void Widget::setInternalTransform(const sf::Transform& transform) {
    setTransform(internalTransform, transform, StateEvent::InternalTransformChanged);
}

void Widget::setTransform(std::unique_ptr<sf::Transform>& slot, const sf::Transform& transform,
                          StateEvent::Type type) {
    // A new slot starts as identity, so setting identity on a widget without a transform fires
    // nothing.
    if (!slot) slot = std::make_unique<sf::Transform>();
    if (sameMatrix(*slot, transform)) return;
    *slot = transform;
    invalidateTransform();
    repaintWeak();
    fireStateEvent(type);
}

// Rebuilt on demand after invalidateTransform. A point passes the internal transform first, then
// the custom one, then the translation: with position (10, 0) and a custom scale of 2, (3, 0)
// becomes (6, 0) and then (16, 0).
const sf::Transform& Widget::getTransform() const {
    if (transformInvalid) {
        cachedTransform = sf::Transform::Identity;
        cachedTransform.translate(position);
        if (customTransform) cachedTransform.combine(*customTransform);
        if (internalTransform) cachedTransform.combine(*internalTransform);
        transformInvalid = false;
    }
    return cachedTransform;
}

const sf::Transform& Widget::getInverseTransform() const {
    if (inverseInvalid) {
        cachedInverse = getTransform().getInverse();
        inverseInvalid = false;
    }
    return cachedInverse;
}

// Both caches depend on the same inputs, so both flags are set together; the inverse is recomputed
// only when asked for.
void Widget::invalidateTransform() {
    transformInvalid = true;
    inverseInvalid = true;
}

void Widget::setVisible(bool value) {
    if (value == visible) return;
    visible = value;
    fireStateEvent(StateEvent::VisibilityChanged);
    repaint();
}

void Widget::setEnabled(bool value) {
    if (value == enabled) return;
    enabled = value;
    fireStateEvent(StateEvent::EnabledChanged);
}

void Widget::acquireFocus() {
    if (focusable && parent != nullptr) parent->setFocusedWidget(this);
}

void Widget::dropFocus() {
    if (parent != nullptr) parent->setFocusedWidget(nullptr);
}

// Sets the focus at each level up to the root, since isFocused requires the whole chain to agree.
// An ancestor that is not focusable is skipped and the climb goes on.
void Widget::stealFocus() {
    for (Widget* widget = this; widget->parent != nullptr; widget = widget->parent) {
        if (widget->focusable) widget->parent->setFocusedWidget(widget);
    }
}

// A widget without a parent counts as focused.
bool Widget::isFocused() const {
    for (const Widget* widget = this; widget->parent != nullptr; widget = widget->parent) {
        if (widget->parent->getFocusedWidget() != widget) return false;
    }
    return true;
}

void Widget::setFocusable(bool value) {
    const bool focusedBefore = isFocused();
    focusable = value;
    if (!value && focusedBefore && parent != nullptr) parent->setFocusedWidget(nullptr);
}

void Widget::setZPosition(int value) {
    if (value == zPosition) return;
    // The parent is told before the value is stored, so during this call the widget still holds
    // its old position.
    if (parent != nullptr) parent->updateWidgetZPosition(*this, value);
    zPosition = value;
}

void Widget::sendToFront() {
    if (parent != nullptr) parent->sendWidgetToFront(*this);
}

void Widget::sendToBack() {
    if (parent != nullptr) parent->sendWidgetToBack(*this);
}

// The nearest override wins, starting with the widget itself; null means that no widget in the
// chain has one.
const Renderer* Widget::getRenderer() const {
    for (const Widget* widget = this; widget != nullptr; widget = widget->parent) {
        if (widget->rendererOverride != nullptr) return widget->rendererOverride;
    }
    return nullptr;
}

void Widget::setRendererOverride(const Renderer* renderer) {
    if (renderer == rendererOverride) return;
    rendererOverride = renderer;
    fireStateEvent(StateEvent::RendererChanged);
}

bool Widget::isRecursiveParent(const Widget& widget) const {
    for (const Widget* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        if (ancestor == &widget) return true;
    }
    return false;
}

void Widget::setParent(Container* newParent) {
    // Both are found through the parent chain, so they have to be read before parent changes.
    const Application* oldApplication = getParentApplication();
    const Renderer* oldRenderer = getRenderer();
    parent = newParent;
    fireStateEvent(StateEvent::ParentChanged);
    if (getParentApplication() != oldApplication) {
        // Handlers run with the new parent in place, and ResourcesChanged also submits the queued
        // invocations.
        fireStateEvent(StateEvent::ResourcesChanged);
        fireStateEvent(StateEvent::ApplicationChanged);
        fireStateEvent(StateEvent::ConfigChanged);
    }
    if (getRenderer() != oldRenderer) fireStateEvent(StateEvent::RendererChanged);
}

Application* Widget::getParentApplication() const {
    const Interface* interface = getParentInterface();
    return interface != nullptr ? interface->getParentApplication() : nullptr;
}

// Widgets without an application share one static object. The result depends on the current parent
// chain, so a reference kept across a change of parent may belong to the former application.
cfg::Config& Widget::config() const {
    static cfg::Config detached;
    const Application* application = getParentApplication();
    return application != nullptr ? application->getConfig() : detached;
}

res::ResourceManager& Widget::resources() const {
    static res::NullResourceManager detached;
    const Application* application = getParentApplication();
    return application != nullptr ? application->getResourceManager() : detached;
}

void Widget::appendPiece(std::unique_ptr<Piece> piece) {
    Piece& appended = *piece;
    pieces.push_back(std::move(piece));
    // The piece joins the list before it learns its widget, so code run by setWidget already finds
    // it there. The reference stays valid because the move transfers only the pointer.
    appended.setWidget(*this);
}

void Widget::requestParentRepaint(bool complexityChanged) {
    if (parent != nullptr) parent->repaintWidget(*this, complexityChanged);
}

void Widget::repaint() {
    // A request is already pending, so the parent is not asked twice. A pending weak repaint does
    // not stop a full one.
    if (repaintNeeded) return;
    repaintNeeded = true;
    requestParentRepaint(false);
}

void Widget::repaintWeak() {
    if (repaintNeeded || weakRepaintNeeded) return;
    weakRepaintNeeded = true;
    requestParentRepaint(false);
}

void Widget::repaintImpl(bool complexityChanged) {
    // A complexity change is passed on even when a repaint is pending, because the earlier request
    // may not have mentioned it.
    if (repaintNeeded && !complexityChanged) return;
    repaintNeeded = true;
    requestParentRepaint(complexityChanged);
}

void Widget::repaintWithComplexityUpdate() { repaintImpl(true); }

void Widget::performRepaint() {
    onUpdateVertexBuffer();
    // Cleared after painting, so a repaint() called from within onRepaint merges into the current
    // one.
    repaintNeeded = false;
}

void Widget::setComplexOverride(bool value) {
    if (value == complexOverride) return;
    complexOverride = value;
    repaintImpl(true);
}

void Widget::updateComplexity() {
    const bool wasComplex = isComplex();
    complex = std::any_of(pieces.begin(), pieces.end(), [](const auto& piece) { return piece->isComplex(); });
    // Compares isComplex() before and after rather than the bare flag, so the parent is told only
    // if the visible answer changes.
    if (isComplex() != wasComplex) repaintImpl(true);
}

}  // namespace gui3
