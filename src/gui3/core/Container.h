#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <cstdint>
#include <vector>

#include "gui3/core/LockableVector.h"
#include "gui3/core/MouseMonitor.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A widget holding other widgets (not owning them) in z order. Simple children are
// batched into its own triangles; complex ones draw themselves between the batches.
// It routes input to the child under the pointer or to its focused child.
class Container : public Widget {
public:
    static constexpr unsigned notFound = 0xFFFFFFFF;

    struct WidgetData {
        Widget* widget = nullptr;
        std::uint32_t vertexCount = 0;
        bool complex = false;
        CallbackManager<StateEvent>::Handle stateCallbackHandle;
        // Tells entries apart when a freed child's address is reused.
        std::uint64_t serial = 0;
    };

    Container();
    ~Container() override;

    // False for a child, this container itself or one of its ancestors.
    bool addWidget(Widget& widget);
    bool removeWidget(Widget& widget);
    void clearWidgets();
    std::vector<Widget*> getContainedWidgets() const;
    bool isWidgetContained(const Widget& widget) const { return findWidget(widget) != notFound; }
    unsigned findWidget(const Widget& widget) const;
    void moveWidget(unsigned from, unsigned to);
    void updateWidgetZPosition(Widget& widget, int zPosition);
    void sendWidgetToFront(Widget& widget);
    void sendWidgetToBack(Widget& widget);

    Widget* getMouseOverWidget() const { return mouseOverWidget; }
    Widget* getMouseDownWidget(MouseEvent::Button button) const;
    void setMouseDownWidget(MouseEvent::Button button, Widget* widget);
    Widget* getFocusedWidget() const { return focusedWidget; }
    // Only a child (or null) can be the focused widget.
    void setFocusedWidget(Widget* widget);

    void updateMouseover();
    void handleMouseEvent(MouseEvent event);
    void handleKeyEvent(KeyEvent event);
    void handleTouchEvent(TouchEvent event);
    void handleStateEvent(StateEvent event);
    void handleWidgetStateEvent(Widget& widget, StateEvent event);
    void handleTickEvent();
    void invalidateContainerBounds();

    void setClippingWidgets(bool value);
    bool isClippingWidgets() const { return clippingWidgets; }
    void setForcedComplex(bool value);
    bool isForcedComplex() const { return forcedComplex; }
    bool isBuffering() const { return forcedComplex; }
    sf::FloatRect getContainerBoundingBox() const { return getBaseRect(); }
    sf::FloatRect getContainerClipBox() const { return getBaseRect(); }
    unsigned getWidgetVertexBufferOffset(const Widget& widget) const;
    unsigned getWidgetVertexBufferSize(const Widget& widget) const;

    void repaintWidget(Widget& widget, bool complexityChanged);
    void updateWidgetComplexity(unsigned index, bool complex);
    void updateContainerComplexity();

    void onRender(sf::RenderTarget& target, sf::RenderStates states) const override;

protected:
    void onUpdateVertexBuffer() override;

private:
    // Calls deliver for every child present when the walk began that is still a child,
    // and stops when a delivery destroyed this container.
    template <typename Deliver>
    void forEachChild(Deliver deliver);
    bool isLiveEntry(std::uint64_t serial) const;
    std::uint32_t sectionStart(std::size_t index) const;
    void moveEntry(unsigned from, unsigned to);
    void moveToPlace(Widget& widget, unsigned place);
    void recordComplexity(std::size_t index, bool complex);
    void routeMove(sf::Vector2f position);
    void routeMoveIfPointerInvolved();
    void routePress(const MouseEvent& event, Widget* hit);
    void routeRelease(const MouseEvent& event, Widget* hit);
    Widget* hitTest(sf::Vector2f position) const;
    void deliverMouse(Widget& child, MouseEvent::Type type, const MouseEvent& source);
    void trimCaptures();
    void rewriteSection(WidgetData& entry, std::uint32_t offset);

    LockableVector<WidgetData> widgets;
    MouseMonitor mouseMonitor;
    Widget* mouseOverWidget = nullptr;
    std::vector<Widget*> mouseDownWidgets;
    Widget* focusedWidget = nullptr;
    int complexWidgetCount = 0;
    bool clippingWidgets = true;
    bool allSectionsDirty = true;
    bool forcedComplex = false;
    std::uint64_t nextSerial = 0;
};

}  // namespace gui3
