/*
 * Gives the nodes of the GUI tree a common base that subclasses extend through virtual hooks and
 * other objects extend through callbacks. An event enters by a fire method, which hands its type
 * to the matching list as the mask. Repainting is requested through a strong and a weak flag, and
 * the strong one implies the weak one. Deferred calls wait in the widget as held records while it
 * has no application; once one is found they are passed on and tracked by weak handles. The
 * transform caches are mutable and guarded by invalid flags, so const getters can refresh them.
 */
#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/System/Vector2.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/CallbackManager.h"
#include "gui3/core/Events.h"
#include "gui3/core/VertexBuffer.h"

namespace cfg {
// Forward declarations are enough here because the header names these types only behind pointers,
// references and smart pointers.
class Config;
}

namespace gui3 {

class Application;
class Canvas;
class Container;
class Interface;
class InvocationHandle;
class Piece;
class Renderer;

namespace res {
class Image;
class ResourceManager;
}  // namespace res

// An element of the GUI tree: geometry, flags, pieces, its own triangles, five callback
// lists and the calls it deferred to the end of the frame.
class Widget {
public:
    // A record is in one of two states. While held is true the function waits here and handle is
    // empty; after submission held is false and handle watches the application's entry.
    struct Invocation {
        bool held = false;
        std::function<void()> function;
        int order = 0;
        // Weak, so the record does not keep a finished call alive; an expired handle is read as a
        // completed call.
        std::weak_ptr<InvocationHandle> handle;
    };

    Widget();
    // Virtual because subclasses such as Window::Titlebar own further members. The body cannot
    // stand in this header: destroying the pieces needs the complete Piece type, which is only
    // declared above.
    virtual ~Widget();

    // Deleting the copy operations also rules out moves, so a widget keeps its address. Callbacks
    // that capture this, as those in Window do, depend on that.
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // The point is in the widget's own coordinates.
    virtual bool testMouseOver(sf::Vector2f point) const;
    virtual Interface* getParentInterface() const;
    // Draws the widget's buffer; the states already hold its transform.
    virtual void onRender(sf::RenderTarget& target, sf::RenderStates states) const;

    sf::Vector2f getPosition() const { return position; }
    sf::Vector2f getSize() const { return size; }
    sf::FloatRect getRect() const { return {position, size}; }
    // The same size with the origin at 0, for painting in local coordinates: at position (30, 40)
    // with size (100, 20), getRect() gives (30, 40, 100, 20) and this gives (0, 0, 100, 20).
    sf::FloatRect getBaseRect() const { return {{0.f, 0.f}, size}; }
    void setPosition(sf::Vector2f newPosition);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setSize(sf::Vector2f newSize);
    void setSize(float width, float height) { setSize({width, height}); }
    void setRect(sf::FloatRect rect);
    void setRect(float left, float top, float width, float height) { setRect({left, top, width, height}); }

    sf::Transform getCustomTransform() const;
    sf::Transform getInternalTransform() const;
    void setCustomTransform(const sf::Transform& transform);
    void setInternalTransform(const sf::Transform& transform);
    const sf::Transform& getTransform() const;
    const sf::Transform& getInverseTransform() const;
    void invalidateTransform();

    bool isVisible() const { return visible; }
    bool isEnabled() const { return enabled; }
    bool isFocusable() const { return focusable; }
    void setVisible(bool value);
    void setEnabled(bool value);
    // Writes the flag and nothing else: no state event is fired and no repaint is requested.
    void setGlobalKeyListener(bool value) { globalKeyListener = value; }
    bool isGlobalKeyListener() const { return globalKeyListener; }

    void acquireFocus();
    void dropFocus();
    void stealFocus();
    bool isFocused() const;
    void setFocusable(bool value);

    int getZPosition() const { return zPosition; }
    void setZPosition(int value);
    void sendToFront();
    void sendToBack();

    const Renderer* getRendererOverride() const { return rendererOverride; }
    const Renderer* getRenderer() const;
    void setRendererOverride(const Renderer* renderer);
    void setMouseCursorOverride(std::shared_ptr<res::Image> image) { mouseCursorOverride = std::move(image); }
    std::shared_ptr<res::Image> getMouseCursorOverride() const { return mouseCursorOverride; }

    Container* getParent() const { return parent; }
    bool isRecursiveParent(const Widget& widget) const;
    // Only the link: the container keeps its child list itself.
    void setParent(Container* newParent);
    Application* getParentApplication() const;
    cfg::Config& config() const;
    res::ResourceManager& resources() const;

    void appendPiece(std::unique_ptr<Piece> piece);

    void repaint();
    void repaintWeak();
    void repaintImpl(bool complexityChanged);
    void repaintWithComplexityUpdate();
    bool isRepaintNeeded() const { return repaintNeeded; }
    // A pending strong repaint counts as a weak one too, so this can still return true right after
    // performWeakRepaint().
    bool isWeakRepaintNeeded() const { return repaintNeeded || weakRepaintNeeded; }
    void performRepaint();
    // Clears the weak flag alone; repaintNeeded and the vertex buffer stay as they are.
    void performWeakRepaint() { weakRepaintNeeded = false; }
    // The override can force the answer to true but not to false: with complexOverride off, the
    // result is whatever complex holds.
    bool isComplex() const { return complexOverride || complex; }
    void setComplexOverride(bool value);
    bool isComplexOverride() const { return complexOverride; }
    void updateComplexity();
    VertexBuffer& getVertexBuffer() { return vertexBuffer; }
    const VertexBuffer& getVertexBuffer() const { return vertexBuffer; }

    CallbackManager<MouseEvent>::Handle addMouseCallback(std::function<void(MouseEvent)> callback, int mask,
                                                         int order);
    CallbackManager<TouchEvent>::Handle addTouchCallback(std::function<void(TouchEvent)> callback, int mask,
                                                         int order);
    CallbackManager<KeyEvent>::Handle addKeyboardCallback(std::function<void(KeyEvent)> callback, int mask,
                                                          int order);
    CallbackManager<StateEvent>::Handle addStateCallback(std::function<void(StateEvent)> callback, int mask,
                                                         int order);
    CallbackManager<>::Handle addTickCallback(std::function<void()> callback, int order);
    void fireMouseEvent(MouseEvent event);
    void fireTouchEvent(TouchEvent event);
    void fireKeyboardEvent(KeyEvent event);
    void fireStateEvent(StateEvent event);
    // Shorthand for events that carry no more than their type.
    void fireStateEvent(StateEvent::Type type) { fireStateEvent(StateEvent{type}); }
    void fireTick();

    void invokeLater(std::function<void()> function, int order);
    void submitQueuedInvocations();
    void disableAllInvokeLaterFunctions();
    void clearCompletedInvokeLaterFunctions();
    void runAllInvokeLaterFunctions();

protected:
    // Painting hook for subclasses. Window::Titlebar and Window::Background add their primitives
    // to the canvas's renderer here, using getBaseRect().
    virtual void onRepaint(Canvas& canvas);
    virtual void onUpdateVertexBuffer();

    // Expires when the widget is destroyed; walks that call out check it between steps.
    std::weak_ptr<void> getLivenessToken() const { return liveness; }

private:
    void handleOwnStateEvent(StateEvent event);
    void requestParentRepaint(bool complexityChanged);
    // Takes the slot by reference, so one body can serve both the internal and the custom
    // transform, with the event type given by the caller.
    void setTransform(std::unique_ptr<sf::Transform>& slot, const sf::Transform& transform,
                      StateEvent::Type type);

    sf::Vector2f position;
    sf::Vector2f size;
    std::unique_ptr<sf::Transform> internalTransform;
    std::unique_ptr<sf::Transform> customTransform;
    // Owned through pointers, so growth of the vector does not move the pieces themselves.
    // Titlebar relies on this when it keeps a raw pointer to its text piece.
    std::vector<std::unique_ptr<Piece>> pieces;
    mutable sf::Transform cachedTransform;
    mutable sf::Transform cachedInverse;
    // Both flags start true, so the default-constructed caches do not count as computed. They are
    // separate because the transform can be current while its inverse is not.
    mutable bool transformInvalid = true;
    mutable bool inverseInvalid = true;
    bool visible = true;
    bool enabled = true;
    bool focusable = true;
    int zPosition = 0;
    // Not owned: whoever sets a renderer here must keep it alive while the widget refers to it.
    const Renderer* rendererOverride = nullptr;
    std::shared_ptr<res::Image> mouseCursorOverride;
    // Holds held and submitted records side by side. A finished call leaves its record behind
    // until the next pruning, which invokeLater() does on entry.
    std::vector<Invocation> invocations;
    CallbackManager<MouseEvent> mouseCallbacks;
    CallbackManager<TouchEvent> touchCallbacks;
    CallbackManager<KeyEvent> keyboardCallbacks;
    CallbackManager<StateEvent> stateCallbacks;
    CallbackManager<> tickCallbacks;
    // A back link without ownership, null while the widget has no parent.
    Container* parent = nullptr;
    bool repaintNeeded = true;
    bool weakRepaintNeeded = true;
    bool complexOverride = false;
    bool complex = false;
    bool globalKeyListener = false;
    VertexBuffer vertexBuffer;
    // The number is never read; what matters is that the widget is the sole owner. As the last
    // member it is destroyed first, so tokens have expired before the callback lists go. They are
    // still valid while destructor bodies run.
    std::shared_ptr<int> liveness = std::make_shared<int>(0);
};

}  // namespace gui3
