#pragma once

#include <SFML/System/Vector2.hpp>
#include <cstdint>
#include <set>
#include <vector>

#include "foundation/CallbackManager.h"
#include "foundation/Logger.h"
#include "gui3/core/Events.h"
#include "gui3/core/Key.h"
#include "gui3/core/MouseMonitor.h"

namespace gui3 {
class Widget;
}

namespace qor {

// Records what the player does on the game widget for the scripts: held keys, keys pressed
// and text typed since the last tick, wheel movement, mouse buttons and pointer position.
// It follows the widget's GUI events and clears the one-tick parts after the game tick.
class InputManager {
public:
    explicit InputManager(gui3::Widget& widget);
    virtual ~InputManager();

    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    bool hasMouseFocus() const;
    sf::Vector2f getMousePosition() const;
    // Raises std::out_of_range for a button above Other.
    bool isMouseButtonPressed(gui3::MouseEvent::Button button) const;
    sf::Vector2f getScrollAmount() const;
    bool hasKeyFocus() const { return keyFocus; }
    const std::set<gui3::Key>& getHeldKeys() const { return heldKeys; }
    const std::set<gui3::Key>& getCurrentFrameKeyPresses() const { return framePresses; }
    // Held keys together with the keys pressed since the last tick.
    std::set<gui3::Key> getPressedKeys() const;
    const std::vector<std::uint32_t>& getTextInput() const { return textInput; }

    void handleMouseEvent(gui3::MouseEvent event);
    void handleKeyEvent(gui3::KeyEvent event);

private:
    void handleStateEvent(gui3::StateEvent event);
    void endTick();

    gui3::Widget& widget;
    gui3::MouseMonitor mouseMonitor;
    bool keyFocus = false;
    std::set<gui3::Key> heldKeys;
    std::set<gui3::Key> framePresses;
    float scrollX = 0.f;
    float scrollY = 0.f;
    CallbackManager<>::ScopedHandle tickHandle;
    CallbackManager<gui3::MouseEvent>::ScopedHandle mouseHandle;
    CallbackManager<gui3::KeyEvent>::ScopedHandle keyboardHandle;
    CallbackManager<gui3::StateEvent>::ScopedHandle stateHandle;
    std::vector<std::uint32_t> textInput;
    Logger log;
};

}  // namespace qor
