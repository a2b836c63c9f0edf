#pragma once

#include <SFML/System/Vector2.hpp>
#include <bitset>

#include "foundation/CallbackManager.h"
#include "gui3/core/Events.h"

namespace gui3 {

class Widget;

// Follows one widget's mouse events: pointer over it, buttons held, last move position.
class MouseMonitor {
public:
    MouseMonitor(Widget& widget, int order);
    virtual ~MouseMonitor() = default;

    bool isMouseOver() const { return flags.test(overFlag); }
    // Raises std::out_of_range for a button above Other.
    bool isMouseDown(MouseEvent::Button button) const { return flags.test(buttonFlag(button)); }
    bool isMouseDownAnyButton() const { return (flags >> 1).any(); }
    sf::Vector2f getMousePosition() const { return position; }
    void handleMouseEvent(MouseEvent event);

private:
    static constexpr std::size_t overFlag = 0;
    static std::size_t buttonFlag(MouseEvent::Button button) { return static_cast<std::size_t>(button) + 1; }

    std::bitset<7> flags;
    sf::Vector2f position;
    CallbackManager<MouseEvent>::ScopedHandle handle;
};

}  // namespace gui3
