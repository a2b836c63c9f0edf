#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <memory>

#include "foundation/CallbackManager.h"
#include "gui3/core/Widget.h"

namespace gui3 {

// A software mouse cursor: drawn at the last pointer position its parent saw, above its
// siblings, with the cursor override of the deepest widget under the pointer, chosen anew
// every frame. An image on page 0 is batched into the parent; any other draws itself.
class MouseCursor : public Widget {
public:
    MouseCursor();
    ~MouseCursor() override;

    void setImage(std::shared_ptr<res::Image> newImage);
    std::shared_ptr<res::Image> getImage() const { return image; }
    sf::FloatRect getCursorRect() const;
    void updateImage();
    void handleParentMouseMove(MouseEvent event);
    void handleStateEvent(StateEvent event);
    void determineCursorImage();

    void onRender(sf::RenderTarget& target, sf::RenderStates states) const override;

protected:
    void onRepaint(Canvas& canvas) override;

private:
    sf::Vector2f position;
    std::shared_ptr<res::Image> image;
    CallbackManager<MouseEvent>::ScopedHandle parentHandle;
};

}  // namespace gui3
