/*
 * Keeps a pointer position and an image up to date and draws them by one of two routes. The
 * position comes from a move callback registered on the parent, and the image from a tick callback
 * that walks the hovered widgets; both ask for a repaint only when something changed. An image on
 * the main texture becomes vertices in onRepaint(). Any other sets the complex override and is
 * drawn as a sprite in onRender(), which needs the application to supply the texture page.
 */
#include "gui3/controls/MouseCursor.h"

#include <SFML/Graphics/Sprite.hpp>
#include <array>

#include "gui3/core/Application.h"
#include "gui3/core/Canvas.h"
#include "gui3/core/Container.h"
#include "gui3/core/ResourceManager.h"

namespace gui3 {

namespace {

// Has every bit of a positive int set, so the state callback gets all event types and
// handleStateEvent() sorts them.
constexpr int everyEvent = 0x7fffffff;
constexpr int cursorZ = 1000;

}  // namespace

MouseCursor::MouseCursor() {
    setZPosition(cursorZ);
    addStateCallback([this](StateEvent event) { handleStateEvent(event); }, everyEvent, 0);
    addTickCallback([this] { determineCursorImage(); }, 0);
}

// The callback registered on the parent captures this cursor, so it must be gone before the cursor
// is.
MouseCursor::~MouseCursor() { parentHandle.remove(); }

void MouseCursor::setImage(std::shared_ptr<res::Image> newImage) {
    // The image is chosen again on every tick; without this test each tick would force a repaint.
    if (newImage == image) return;
    image = std::move(newImage);
    updateImage();
}

sf::FloatRect MouseCursor::getCursorRect() const {
    if (!image) return {};
    const sf::FloatRect texture = image->getTextureRect();
    return {position.x, position.y, texture.width, texture.height};
}

void MouseCursor::updateImage() {
    // Vertices batched into the parent can only use the main texture, so an image elsewhere needs
    // its own drawing. No image counts as not complex.
    setComplexOverride(image && !image->isOnMainTexture());
    repaint();
}

void MouseCursor::handleParentMouseMove(MouseEvent event) {
    if (event.position == position) return;
    position = event.position;
    repaint();
}

void MouseCursor::handleStateEvent(StateEvent event) {
    if (event.type == StateEvent::ParentChanged) {
        if (getParent() == nullptr) {
            // Without a parent there are no moves to follow, and the position stays at its last
            // value.
            parentHandle.remove();
            return;
        }
        parentHandle = getParent()->addMouseCallback([this](MouseEvent move) { handleParentMouseMove(move); },
                                                     MouseEvent::Move, 0);
    } else if (event.type == StateEvent::ApplicationChanged) {
        updateImage();
    }
}

void MouseCursor::determineCursorImage() {
    std::shared_ptr<res::Image> chosen;
    // Follows the hovered child from the parent downwards. A deeper override replaces a shallower
    // one, and a widget without one leaves the earlier choice: with overrides A on the parent and
    // none on its hovered child, A is used.
    for (Widget* widget = getParent(); widget != nullptr;) {
        if (auto override = widget->getMouseCursorOverride()) chosen = std::move(override);
        const auto* container = dynamic_cast<const Container*>(widget);
        // A widget that is no container has no hovered child, so the walk ends there.
        widget = container != nullptr ? container->getMouseOverWidget() : nullptr;
    }
    // When no widget on the way gave an override this passes null, and the cursor shows nothing.
    setImage(std::move(chosen));
}

void MouseCursor::onRepaint(Canvas& canvas) {
    if (!image) return;
    const sf::FloatRect t = image->getTextureRect();
    const sf::Vector2f p = position;
    const auto vertex = [](float x, float y, float u, float v) {
        return sf::Vertex({x, y}, sf::Color::White, {u, v});
    };
    // Two triangles that share the diagonal from top left to bottom right. At position (10, 20) a
    // 16 by 16 image spans (10, 20) to (26, 36).
    const std::array<sf::Vertex, 6> quad{
        vertex(p.x, p.y, t.left, t.top),
        vertex(p.x + t.width, p.y, t.left + t.width, t.top),
        vertex(p.x + t.width, p.y + t.height, t.left + t.width, t.top + t.height),
        vertex(p.x, p.y, t.left, t.top),
        vertex(p.x + t.width, p.y + t.height, t.left + t.width, t.top + t.height),
        vertex(p.x, p.y + t.height, t.left, t.top + t.height),
    };
    canvas.addVertices(quad);
}

void MouseCursor::onRender(sf::RenderTarget& target, sf::RenderStates states) const {
    if (!image) return;
    const Application* application = getParentApplication();
    const sf::FloatRect t = image->getTextureRect();
    // No texture for the page, or nothing of it to show: nothing is drawn.
    if (application == nullptr || t.width == 0 || t.height == 0) return;
    const sf::Texture* texture = application->getTexture(static_cast<unsigned>(image->getTexturePage()));
    if (texture == nullptr) return;
    sf::Sprite sprite(*texture, sf::IntRect(static_cast<int>(t.left), static_cast<int>(t.top),
                                            static_cast<int>(t.width), static_cast<int>(t.height)));
    sprite.setPosition(position);
    const sf::FloatRect cursor = getCursorRect();
    // The cursor rectangle takes its size from the same texture rectangle, so both factors are 1;
    // the zero test above keeps the divisions valid.
    sprite.setScale(cursor.width / t.width, cursor.height / t.height);
    target.draw(sprite, states);
}

}  // namespace gui3
