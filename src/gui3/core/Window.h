#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>
#include <limits>
#include <memory>
#include <string>

#include "foundation/CallbackManager.h"
#include "gui3/core/Button.h"
#include "gui3/core/Container.h"
#include "gui3/core/Panel.h"
#include "gui3/core/Text.h"

namespace gui3 {

namespace priv {

// The largest rectangle of the proportions ratio.x : ratio.y centred in the area; empty
// when a ratio component or an area side is 0.
sf::FloatRect fitAspectRatio(sf::Vector2f ratio, sf::FloatRect area);

}  // namespace priv

// A frame inside an OS window's widget tree: title bar, background, close and maximize
// buttons, a content panel and a resize overlay along the edges. It can be dragged by its
// title bar, resized at its edges, maximized to its parent, kept at a content aspect
// ratio and made borderless. Its measures come from the configuration at each use.
class Window : public Container {
public:
    enum ProportionMode : int { HeightFollowsWidth = 0, WidthFollowsHeight = 1, Projected = 2 };

    class Titlebar : public Widget {
    public:
        explicit Titlebar(Window* window);
        ~Titlebar() override;

        void setTitle(std::string title) { text->setString(std::move(title)); }
        std::string getTitle() const { return text->getString(); }
        bool isDragging() const { return dragging; }
        void handleMouseEvent(MouseEvent event);
        void handleParentMouseEvent(MouseEvent event);
        void handleWindowStateEvent(StateEvent event);
        void updateWindowParent();

    protected:
        void onRepaint(Canvas& canvas) override;

    private:
        Window* window;
        CallbackManager<MouseEvent>::ScopedHandle parentMouseHandle;
        // Callbacks on the window outlive no part of the title bar.
        CallbackManager<StateEvent>::ScopedHandle windowStateHandle;
        bool dragging = false;
        sf::Vector2f dragOffset;
        pieces::Text* text = nullptr;
    };

    class Background : public Widget {
    public:
        explicit Background(Window* window) : window(window) {}

    protected:
        void onRepaint(Canvas& canvas) override;

    private:
        Window* window;
    };

    // Catches the pointer in a band along the frame's edges and resizes the frame by drags.
    class ResizeOverlay : public Widget {
    public:
        explicit ResizeOverlay(Window* window);

        bool testMouseOver(sf::Vector2f point) const override;
        bool isResizing() const { return resizing; }
        sf::Vector2f getScaleFactor() const;
        sf::Vector2f getShiftFactor() const;
        float getResizeMargin() const;
        void updateResizeMode(sf::Vector2f point);
        void handleStateEvent(StateEvent event);
        void handleMouseEvent(MouseEvent event);
        std::shared_ptr<res::Image> getCursorImage() const { return cursorImage; }

    private:
        void dragTo(sf::Vector2f point);

        Window* window;
        bool resizing = false;
        bool applying = false;
        sf::Vector2i resizeMode;
        sf::Vector2f pressPosition;
        sf::Vector2f startPosition;
        sf::Vector2f startSize;
        std::shared_ptr<res::Image> cursorImage;
    };

    Window();
    ~Window() override;

    void add(std::shared_ptr<Widget> widget) { contentPanel.add(std::move(widget)); }
    void remove(Widget& widget) { contentPanel.remove(widget); }
    void setTitle(std::string title) { titleBar.setTitle(std::move(title)); }
    std::string getTitle() const { return titleBar.getTitle(); }
    void setResizable(bool value) { resizeOverlay.setVisible(value); }
    bool isResizable() const { return resizeOverlay.isVisible(); }
    void setMovable(bool value) { titleBar.setEnabled(value); }
    bool isMovable() const { return titleBar.isEnabled(); }
    void setMaximizable(bool value) { maximizeButton.setEnabled(value); }
    bool isMaximizable() const { return maximizeButton.isEnabled(); }
    void setClosable(bool value) { closeButton.setEnabled(value); }
    bool isClosable() const { return closeButton.isEnabled(); }
    bool isBorderless() const { return !titleBar.isVisible(); }

    float getTitleBarHeight() const;
    float getOverlap() const;
    float getMargin() const;
    float getResizeMargin() const;
    float getVisibilityThreshold() const;

    sf::Vector2f getContentSize() const { return contentPanel.getSize(); }
    void setContentSize(float width, float height) { setContentSize({width, height}); }
    void setContentSize(sf::Vector2f size);
    sf::Vector2f convertFrameSizeToContentSize(sf::Vector2f size) const;
    sf::Vector2f convertContentSizeToFrameSize(sf::Vector2f size) const;
    void setMinimumSize(sf::Vector2f size) { minimumSize = size; }
    sf::Vector2f getMinimumSize() const;
    void setMaximumSize(sf::Vector2f size) { maximumSize = size; }
    sf::Vector2f getMaximumSize() const { return maximumSize; }
    sf::Vector2f applySizeRestrictionsToContentSize(sf::Vector2f size) const;
    void setProportional(bool value);
    bool isProportional() const { return proportional; }
    void setAspectRatio(float ratio);
    float getAspectRatio() const { return aspectRatio; }
    sf::Vector2f applyProportionsToContentSize(sf::Vector2f size, ProportionMode mode) const;
    void updateProportionalSize();
    void setMaximized(bool value);
    bool isMaximized() const { return maximized; }
    void updateMaximizedSize();
    void setBorderless(bool value);
    void updateContentSize();
    void updateButtonSizes();
    float getTitleBarRightOffset() const;
    bool isTitleBarDown() const { return titleBarDown; }
    void setTitleBarDown(bool down);
    bool getTitleBarDownCondition() const;
    void updateTitleBarPlacement();
    sf::Vector2f getWindowOrigin() const;
    float getTitleBarDownThreshold() const;
    void restrictWindowPosition();
    void handleStateEvent(StateEvent event);

    Titlebar& getTitlebar() { return titleBar; }
    Background& getBackground() { return background; }
    Button& getCloseButton() { return closeButton; }
    Button& getMaximizeButton() { return maximizeButton; }
    Panel& getContentPanel() { return contentPanel; }
    ResizeOverlay& getResizeOverlay() { return resizeOverlay; }

private:
    // T - O: the title band above the background, 0 when borderless.
    float getTitleBand() const;
    void fitFrameToConfiguration();

    Titlebar titleBar;
    Background background;
    Button closeButton;
    Button maximizeButton;
    Panel contentPanel;
    ResizeOverlay resizeOverlay;
    float aspectRatio = 1.f;
    bool proportional = false;
    sf::FloatRect restoreRect;
    bool maximized = false;
    sf::Vector2f minimumSize;
    sf::Vector2f maximumSize{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    bool titleBarDown = false;
};

}  // namespace gui3
