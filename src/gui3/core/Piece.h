/*
 * Declares the paintable part of a widget and the button built on it. A piece is configured, then
 * attached with setWidget, after which the widget's events drive its rectangle through the resize
 * function and the protected hooks let a subclass react. Painting appends to a canvas that the
 * caller supplies, while render is the route for drawing a piece by itself.
 */
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <functional>
#include <memory>

#include "gui3/core/Events.h"
#include "gui3/core/Primitives.h"
#include "gui3/core/VertexBuffer.h"

namespace cfg {
class Config;
}

namespace gui3 {

class Canvas;
class Widget;

namespace res {
class ResourceManager;
}

// A reusable part of a widget's look, owned by its widget and painted by it.
class Piece {
public:
    using ResizeFunction = std::function<sf::FloatRect(sf::Vector2f)>;

    Piece() = default;
    virtual ~Piece() = default;

    // The callback registered by setWidget captures this piece's address, so a piece can be
    // neither copied nor moved.
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    virtual void paint(Canvas& canvas);
    // Paints afresh into the piece's own buffer and draws it.
    virtual void render(sf::RenderTarget& target, sf::RenderStates states);

    // Each call registers a resize callback and runs onInit, which may register more, so attach a
    // piece once.
    void setWidget(Widget& owner);
    Widget* getWidget() const { return widget; }

    void setPosition(sf::Vector2f position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setSize(sf::Vector2f size);
    void setSize(float width, float height) { setSize({width, height}); }
    void setRect(sf::FloatRect rect);
    void setRect(float x, float y, float width, float height) { setRect({x, y, width, height}); }
    sf::Vector2f getPosition() const { return {rect.left, rect.top}; }
    sf::Vector2f getSize() const { return {rect.width, rect.height}; }
    sf::FloatRect getRect() const { return rect; }

    void setResizeFunction(ResizeFunction function);
    void setAutoResizeFunction();
    // Leaves the rectangle as it last was; updateSize then does nothing until a resize function is
    // set again.
    void clearResizeFunction() { autoResize = false; }
    void updateSize() { doAutoResize(); }
    void doAutoResize();
    static ResizeFunction generateResizeFunction();
    static ResizeFunction generateResizeFunction(float marginX, float marginY);
    static ResizeFunction generateResizeFunction(float left, float top, float right, float bottom);

    void setComplex(bool value);
    bool isComplex() const { return complex; }
    void repaint();
    cfg::Config& config() const;
    res::ResourceManager& resources() const;

protected:
    // Runs at attachment, when getWidget() is no longer null and the resize function has been
    // applied. Callbacks on the widget belong here rather than in the constructor.
    virtual void onInit();
    // The default hooks request a repaint, so an override that changes the look has to request it
    // itself.
    virtual void onMove();
    virtual void onResize();

private:
    // Stays null until render is first called; painting onto a caller's canvas does not need it.
    std::unique_ptr<VertexBuffer> ownVertexBuffer;
    Widget* widget = nullptr;
    bool complex = false;
    bool autoResize = false;
    // Consulted only while autoResize is true, and setResizeFunction sets the two together.
    ResizeFunction resizeFunction;
    sf::FloatRect rect;
};

// Draws nothing.
class Image : public Piece {
public:
    Image() = default;
    ~Image() override = default;
};

namespace pieces {

// A button face that follows its widget's hover, press, focus and enabled state.
class Button : public Piece {
public:
    using Flags = primitives::Box::Flags;

    Button();

    void paint(Canvas& canvas) override;
    void handleMouseEvent(MouseEvent event);
    void handleStateEvent(StateEvent event);
    void setFlagsOn(int flags);
    void setFlagsOff(int flags);
    void resetFlags(int flags);
    void setColor(sf::Color color);
    // Leaves the face tinted until the widget repaints.
    void resetColor() { colorSet = false; }
    // Reports transparent black while no colour is set, although the stored colour keeps its old
    // value.
    sf::Color getColor() const { return colorSet ? color : sf::Color(0, 0, 0, 0); }
    bool isColorSet() const { return colorSet; }
    int getPaintedFlags() const;

protected:
    void onInit() override;

private:
    int stateFlags = 0;
    // Overrides on top of stateFlags; the setters keep these two masks free of common bits.
    int forcedOnFlags = 0;
    int forcedOffFlags = 0;
    sf::Color color = sf::Color::Black;
    bool colorSet = false;
};

}  // namespace pieces

}  // namespace gui3
