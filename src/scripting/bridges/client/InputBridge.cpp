/*
 * Builds a new Lua table from the input manager's state whenever a script asks for input. getInput
 * guards the work and delegates to makeInputTable, which joins the mouse, key and text parts.
 * Nothing is kept between calls, so a script may change its table freely.
 */
#include "scripting/bridges/client/InputBridge.h"

#include <exception>

#include "client/input/InputManager.h"
#include "foundation/Utilities.h"
#include "lua/TableConversion.h"

namespace lua {

using gui3::MouseEvent;

InputBridge::InputBridge(qor::InputManager& manager) : manager(manager), log("InputBridge") {}

void InputBridge::onLoad(BridgeLoader& loader) {
    loader.bind<&InputBridge::getInput>("input.getInput", *this);
}

std::optional<Table> InputBridge::getInput(ThisState L) const {
    try {
        return makeInputTable(L);
    } catch (const std::exception& error) {
        // A C++ exception while building is logged and becomes nil, so the script never sees a
        // partly filled table. Logging from this const method works because the logger is mutable.
        log.error("Error getting input: {}", error.what());
        return std::nullopt;
    }
}

Table InputBridge::makeInputTable(lua_State* L) const {
    Table input = Table::create(L, 0, 3);
    input.set("mouse", makeMouseTable(L));
    input.set("keys", makeKeysTable(L));
    input.set("text", listToTable(manager.getTextInput(), L));
    return input;
}

Table InputBridge::makeMouseTable(lua_State* L) const {
    Table mouse = Table::create(L, 0, 10);
    const sf::Vector2f position = manager.getMousePosition();
    const sf::Vector2f scroll = manager.getScrollAmount();
    mouse.set("focus", manager.hasMouseFocus());
    mouse.set("x", position.x);
    mouse.set("y", position.y);
    mouse.set("scrollX", scroll.x);
    mouse.set("scrollY", scroll.y);
    mouse.set("left", manager.isMouseButtonPressed(MouseEvent::Left));
    mouse.set("right", manager.isMouseButtonPressed(MouseEvent::Right));
    mouse.set("middle", manager.isMouseButtonPressed(MouseEvent::Middle));
    mouse.set("extra1", manager.isMouseButtonPressed(MouseEvent::XButton1));
    mouse.set("extra2", manager.isMouseButtonPressed(MouseEvent::XButton2));
    return mouse;
}

Table InputBridge::makeKeysTable(lua_State* L) const {
    Table keys = Table::create(L);
    // The table works as a set: a pressed key's name maps to true, and a key that is not pressed
    // is simply absent, so reading it gives nil.
    for (gui3::Key key : manager.getPressedKeys()) keys.set(toLowercase(gui3::Key::toString(key)), true);
    return keys;
}

}  // namespace lua
