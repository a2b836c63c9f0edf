/*
 * Keeps child widgets in drawing order and gathers the triangles of the simple ones in its own
 * vertex buffer. Sections lie in the order of the entries without gaps, and each entry's
 * vertexCount is the length of its section, so entries and sections must be moved, resized and
 * removed together. onUpdateVertexBuffer refreshes the sections; onRender draws them and lets
 * complex children draw themselves in between. Callbacks can change the list or destroy the
 * container, so some steps look a widget up again or check a liveness token.
 */
#include "gui3/core/Container.h"

#include <SFML/Graphics/PrimitiveType.hpp>
#include <algorithm>

#include "foundation/Error.h"
#include "gui3/core/ClippedDrawing.h"
#include "gui3/core/VertexClipping.h"

namespace gui3 {

namespace {

constexpr int everyEvent = 0x7fffffff;
constexpr int monitorOrder = -50;

}  // namespace

Container::Container() : mouseMonitor(*this, monitorOrder) {
    addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    addMouseCallback([this](MouseEvent event) { handleMouseEvent(event); }, everyEvent, 0);
    addKeyboardCallback([this](KeyEvent event) { handleKeyEvent(event); }, everyEvent, 0);
    addTickCallback([this] { handleTickEvent(); }, 0);
}

Container::~Container() {
    // The last entry is read anew on each turn, since a removal can change the list. Removing the
    // children also clears their parent pointer, which would otherwise outlive the container.
    while (!widgets.live().empty()) {
        removeWidget(*widgets.live().back().widget);
    }
}

bool Container::addWidget(Widget& widget) {
    // Refusing comes before the widget is taken from its old parent, so a refused widget stays
    // where it was.
    if (&widget == this || isWidgetContained(widget) || isRecursiveParent(widget)) return false;
    // The old parent must let go first: its removeWidget ends by setting the parent to null, which
    // would undo the setParent below.
    if (Container* oldParent = widget.getParent()) oldParent->removeWidget(widget);
    WidgetData entry;
    entry.widget = &widget;
    entry.serial = nextSerial++;
    Widget* child = &widget;
    // The handle is kept in the entry so that removeWidget can end the callback, which holds
    // pointers to both this container and the child.
    entry.stateCallbackHandle = widget.addStateCallback(
        [this, child](StateEvent event) { handleWidgetStateEvent(*child, event); }, everyEvent, 0);
    widgets.prepareChange();
    widgets.live().push_back(std::move(entry));
    widget.setParent(this);
    widget.repaintWithComplexityUpdate();
    // The new entry has an empty section, so it moves without touching the buffer.
    const unsigned index = findWidget(widget);
    // The widget may no longer be in the list if a callback removed it in the meantime.
    if (index != notFound) {
        const auto& live = widgets.live();
        // The search covers the entries before the new one, which must be sorted by z position. A
        // new widget goes in front of its equals: with 0, 0, 1, 2 present, a new 1 lands at index
        // 3.
        const auto place =
            std::upper_bound(live.begin(), live.begin() + index, widget.getZPosition(),
                             [](int z, const WidgetData& other) { return z < other.widget->getZPosition(); });
        moveEntry(index, static_cast<unsigned>(place - live.begin()));
    }
    return true;
}

bool Container::removeWidget(Widget& widget) {
    const unsigned index = findWidget(widget);
    if (index == notFound) return false;
    // Pointers kept for event handling are cleared before the entry goes, so that later events do
    // not reach a widget that has left.
    if (mouseOverWidget == &widget) mouseOverWidget = nullptr;
    std::replace(mouseDownWidgets.begin(), mouseDownWidgets.end(), &widget, static_cast<Widget*>(nullptr));
    if (focusedWidget == &widget) focusedWidget = nullptr;
    WidgetData& entry = widgets.live()[index];
    if (entry.complex) {
        entry.complex = false;
        --complexWidgetCount;
        updateContainerComplexity();
    }
    WidgetData& current = widgets.live()[index];
    // The section is cut while the entry is still in the list, because sectionStart counts the
    // entries before it. With counts 6, 12 and 6, removing the second cuts 12 vertices starting at
    // 6.
    getVertexBuffer().resizeSection(sectionStart(index), current.vertexCount, 0);
    current.vertexCount = 0;
    current.stateCallbackHandle.remove();
    widgets.prepareChange();
    widgets.live().erase(widgets.live().begin() + index);
    // Routing the pointer move or clearing the parent can run handlers that destroy this
    // container; the token then expires and the repaint is left out.
    const std::weak_ptr<void> alive = getLivenessToken();
    routeMoveIfPointerInvolved();
    widget.setParent(nullptr);
    // The section shrank: a parent holding a copy of this container's triangles must
    // take it again.
    if (!alive.expired()) repaint();
    return true;
}

void Container::clearWidgets() {
    while (!widgets.live().empty()) {
        removeWidget(*widgets.live().back().widget);
    }
}

// Returns a copy in drawing order, so a caller can add or remove widgets while walking through it.
std::vector<Widget*> Container::getContainedWidgets() const {
    std::vector<Widget*> result;
    result.reserve(widgets.live().size());
    for (const WidgetData& entry : widgets.live()) {
        result.push_back(entry.widget);
    }
    return result;
}

unsigned Container::findWidget(const Widget& widget) const {
    const auto& live = widgets.live();
    const auto found = std::find_if(live.begin(), live.end(),
                                    [&](const WidgetData& entry) { return entry.widget == &widget; });
    return found == live.end() ? notFound : static_cast<unsigned>(found - live.begin());
}

// Adds up the counts before index: with 6, 0 and 12, index 2 gives 6, and index 3, one past the
// last entry, gives the total of 18.
std::uint32_t Container::sectionStart(std::size_t index) const {
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        start += widgets.live()[i].vertexCount;
    }
    return start;
}

// The argument to is the index the widget has after the move, and both indexes must be existing
// places.
void Container::moveWidget(unsigned from, unsigned to) {
    if (from == to) return;
    const std::size_t count = widgets.live().size();
    if (from >= count || to >= count) throw Error("Invalid widget move");
    moveEntry(from, to);
    const std::weak_ptr<void> alive = getLivenessToken();
    routeMoveIfPointerInvolved();
    if (!alive.expired()) repaint();
}

void Container::moveEntry(unsigned from, unsigned to) {
    if (from == to) return;
    auto& live = widgets.live();
    // The vertices must move before the entries, because sectionStart reads the old order. With
    // counts 6, 3 and 12, moving 0 to 2 rotates (0, 6, 21) and moving 2 to 0 rotates (0, 9, 21).
    // An empty section needs no move in the buffer.
    if (live[from].vertexCount > 0) {
        const std::uint32_t childStart = sectionStart(from);
        const std::uint32_t childEnd = childStart + live[from].vertexCount;
        if (from < to) {
            getVertexBuffer().rotateSection(childStart, childEnd, sectionStart(to) + live[to].vertexCount);
        } else {
            getVertexBuffer().rotateSection(sectionStart(to), childStart, childEnd);
        }
    }
    const auto first = live.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
}

void Container::moveToPlace(Widget& widget, unsigned place) {
    const unsigned index = findWidget(widget);
    if (index == notFound) return;
    // The place is a gap in the present list, before the entry with that index. Taking the widget
    // out shifts later entries down by one, so from index 1 place 4 becomes 3, while from index 3
    // place 1 stays 1.
    moveWidget(index, index < place ? place - 1 : place);
}

void Container::updateWidgetZPosition(Widget& widget, int zPosition) {
    const auto& live = widgets.live();
    // Finds the gap after the last widget whose z position is not above zPosition. The binary
    // search needs the list to be sorted by getZPosition(), with the widget's own entry included.
    const auto place =
        std::upper_bound(live.begin(), live.end(), zPosition,
                         [](int z, const WidgetData& entry) { return z < entry.widget->getZPosition(); });
    moveToPlace(widget, static_cast<unsigned>(place - live.begin()));
}

// Front and back are meant among widgets with the same z position; the order between different z
// positions is kept.
void Container::sendWidgetToFront(Widget& widget) { updateWidgetZPosition(widget, widget.getZPosition()); }

void Container::sendWidgetToBack(Widget& widget) {
    const auto& live = widgets.live();
    // The gap before the first equal z position: with 0, 1, 1, 2, the widget at index 2 goes to
    // index 1.
    const auto place =
        std::lower_bound(live.begin(), live.end(), widget.getZPosition(),
                         [](const WidgetData& entry, int z) { return entry.widget->getZPosition() < z; });
    moveToPlace(widget, static_cast<unsigned>(place - live.begin()));
}

unsigned Container::getWidgetVertexBufferOffset(const Widget& widget) const {
    const unsigned index = findWidget(widget);
    // A widget not held here gives 0, the same offset as the first child.
    return index == notFound ? 0 : sectionStart(index);
}

unsigned Container::getWidgetVertexBufferSize(const Widget& widget) const {
    const unsigned index = findWidget(widget);
    return index == notFound ? 0 : widgets.live()[index].vertexCount;
}

void Container::recordComplexity(std::size_t index, bool complex) {
    WidgetData& entry = widgets.live()[index];
    // Counting only real changes keeps complexWidgetCount equal to the number of entries marked
    // complex, even when the same value is reported twice.
    if (complex == entry.complex) return;
    entry.complex = complex;
    complexWidgetCount += complex ? 1 : -1;
}

void Container::repaintWidget(Widget& widget, bool complexityChanged) {
    if (!complexityChanged) {
        repaint();
        return;
    }
    const unsigned index = findWidget(widget);
    if (index == notFound) return;
    recordComplexity(index, widget.isComplex());
    updateContainerComplexity();
    repaint();
}

void Container::updateWidgetComplexity(unsigned index, bool complex) {
    recordComplexity(index, complex);
    updateContainerComplexity();
}

// One complex child makes the whole container complex, because that child's triangles are not in
// this buffer for a parent to copy.
void Container::updateContainerComplexity() { setComplexOverride(forcedComplex || complexWidgetCount > 0); }

void Container::setForcedComplex(bool value) {
    if (value == forcedComplex) return;
    forcedComplex = value;
    if (value) allSectionsDirty = true;
    updateContainerComplexity();
    repaint();
}

void Container::setClippingWidgets(bool value) {
    if (value == clippingWidgets) return;
    clippingWidgets = value;
    // Clipping changes the triangles of children that need no repaint themselves, so their
    // sections must be rewritten too.
    allSectionsDirty = true;
    repaint();
}

void Container::onUpdateVertexBuffer() {
    // Returning here leaves allSectionsDirty set, so a pending full rewrite is kept for a later
    // update.
    if (!isVisible()) return;
    std::uint32_t offset = 0;
    std::size_t i = 0;
    while (i < widgets.live().size()) {
        Widget& child = *widgets.live()[i].widget;
        // Read before performRepaint, so that the decision to rewrite the section rests on the
        // state before it.
        const bool weakRepaintNeeded = child.isWeakRepaintNeeded();
        if (child.isRepaintNeeded()) {
            child.performRepaint();
            // The repaint may have added, moved or removed siblings or the child itself, so
            // the section's start is taken anew. The walk goes on at the child's new place
            // when that is not further on; otherwise at whatever now holds the old place.
            const unsigned index = findWidget(child);
            // If child 2 has moved to 0, the walk goes back to 0 and visits 1 and 2 again. If it
            // has moved to 4, the walk goes on with whatever is now at 2 and meets the child
            // later.
            const bool carryOn = index != notFound && index <= i;
            if (carryOn) i = index;
            offset = sectionStart(std::min(i, widgets.live().size()));
            if (!carryOn) continue;
        }
        // The reference is taken only now, because changes to the list during the repaint could
        // have made an earlier one invalid.
        WidgetData& entry = widgets.live()[i];
        if (weakRepaintNeeded || allSectionsDirty) {
            child.performWeakRepaint();
            rewriteSection(entry, offset);
        }
        // rewriteSection has already updated vertexCount, so this lands on the start of the next
        // section.
        offset += entry.vertexCount;
        ++i;
    }
    allSectionsDirty = false;
}

void Container::rewriteSection(WidgetData& entry, std::uint32_t offset) {
    const Widget& child = *entry.widget;
    VertexBuffer& buffer = getVertexBuffer();
    // Hidden children show nothing and complex ones draw themselves in onRender, so neither keeps
    // vertices here.
    if (!child.isVisible() || child.isComplex()) {
        buffer.resizeSection(offset, entry.vertexCount, 0);
        entry.vertexCount = 0;
        return;
    }
    const std::vector<sf::Vertex>& source = child.getVertexBuffer().getVertices();
    const sf::Transform& transform = child.getTransform();
    if (clippingWidgets) {
        // The vertices are copied to leave the child's own buffer unchanged, and placed first
        // because the clip rectangle is in this container's coordinates. Clipping can change their
        // number, so the count is taken afterwards.
        std::vector<sf::Vertex> placed = source;
        for (sf::Vertex& vertex : placed) {
            vertex.position = transform.transformPoint(vertex.position);
        }
        clipVertices(placed, getBaseRect());
        const auto count = static_cast<std::uint32_t>(placed.size());
        buffer.resizeSection(offset, entry.vertexCount, count);
        buffer.writeSection(offset, placed);
        entry.vertexCount = count;
    } else {
        const auto count = static_cast<std::uint32_t>(source.size());
        // Resizing comes first so that the write fills exactly this child's section and the
        // sections after it are kept.
        buffer.resizeSection(offset, entry.vertexCount, count);
        buffer.writeSection(offset, source);
        buffer.transformSection(offset, count, transform);
        entry.vertexCount = count;
    }
}

void Container::onRender(sf::RenderTarget& target, sf::RenderStates states) const {
    const std::vector<sf::Vertex>& vertices = getVertexBuffer().getVertices();
    const auto drawRun = [&](std::size_t start, std::size_t end) {
        if (end > start) target.draw(vertices.data() + start, end - start, sf::Triangles, states);
    };
    // Without complex children the whole buffer goes out in a single draw call.
    if (complexWidgetCount == 0) {
        drawRun(0, vertices.size());
        return;
    }
    sf::IntRect clip;
    if (clippingWidgets) {
        // transformRect gives the upright bounding box, so a rotated container clips its complex
        // children to that box and not to its turned outline.
        clip = pixelClipRect(states.transform.transformRect(getBaseRect()));
    }
    // The range from start to end holds simple children not yet drawn. With a simple child of 6
    // vertices, a complex one and a simple one of 12, this draws 0 to 6, then the complex child,
    // then 6 to 18.
    std::size_t start = 0, end = 0;
    for (const WidgetData& entry : widgets.live()) {
        const Widget& child = *entry.widget;
        // A hidden child is passed over without moving end, which relies on its section being
        // empty.
        if (!child.isVisible()) continue;
        if (!child.isComplex()) {
            end += entry.vertexCount;
            continue;
        }
        // Waiting triangles belong to children further back, so they must be drawn before the
        // complex child to keep the order.
        drawRun(start, end);
        // Each complex child gets its own copy, so its transform does not carry over to the next
        // one.
        sf::RenderStates childStates = states;
        childStates.transform.combine(child.getTransform());
        if (clippingWidgets) {
            // onRender is wrapped as a drawable because drawClipped takes one; clips of nested
            // containers then narrow each other.
            const DrawableWrapper drawChild(
                [&child](sf::RenderTarget& into, sf::RenderStates with) { child.onRender(into, with); });
            drawClipped(drawChild, target, childStates, clip);
        } else {
            child.onRender(target, childStates);
        }
        start = end;
    }
    // Draws the simple children that follow the last complex one.
    drawRun(start, end);
}

}  // namespace gui3
