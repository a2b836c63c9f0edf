// bridge.input.getInput over an input manager, in a real Lua state.
#include <gtest/gtest.h>

#include <string>

#include "client/input/InputManager.h"
#include "gui3/core/Widget.h"
#include "lua/LuaManager.h"
#include "lua/LuaTestHelpers.h"
#include "scripting/bridges/client/InputBridge.h"

namespace {

using gui3::KeyEvent;
using gui3::MouseEvent;

// Sorted "name=value" lines of a table, nested tables by their own lines in braces.
const char* const dumpFunction = R"(
    function dump(t)
        local lines = {}
        for k, v in pairs(t) do
            local text = type(v) == 'table' and ('{' .. dump(v) .. '}') or tostring(v)
            lines[#lines + 1] = tostring(k) .. '=' .. text
        end
        table.sort(lines)
        return table.concat(lines, ' ')
    end)";

// Feeds events into a widget, from which the input manager collects them, and reads the result
// through the Lua bridge. Nothing ends a tick by itself: the state builds up until a test calls
// fireTick().
class InputBridgeTest : public ::testing::Test {
protected:
    InputBridgeTest() {
        bridge.load(lua);
        luaL_openlibs(L());
        // The libraries have to be open by now, because dump works with pairs and table. It sorts
        // its lines, since pairs promises no order, so that equal tables give equal text.
        luatest::run(L(), dumpFunction);
    }
    lua_State* L() const { return lua.getState(); }
    std::string eval(const std::string& code) const { return luatest::eval<std::string>(L(), code); }

    // The code is the number of the key, and negative ones are allowed. The character matters for
    // Text events, where it holds a code point.
    void key(KeyEvent::Type type, int code, std::uint32_t character = 0) {
        KeyEvent event;
        event.type = type;
        event.key = gui3::Key::fromInt32(code);
        event.character = character;
        game.fireKeyboardEvent(event);
    }
    void mouse(MouseEvent::Type type, sf::Vector2f position, MouseEvent::Button button = MouseEvent::Left) {
        MouseEvent event;
        event.type = type;
        event.position = position;
        event.button = button;
        game.fireMouseEvent(event);
    }
    void wheel(MouseEvent::Type type, float delta) {
        MouseEvent event;
        event.type = type;
        event.wheelDelta = delta;
        game.fireMouseEvent(event);
    }

    gui3::Widget game;
    qor::InputManager input{game};
    lua::InputBridge bridge{input};
    // Declared last and so destroyed first: the Lua state is closed while the bridge, the input
    // manager and the widget still exist.
    lua::LuaManager lua;
};

TEST_F(InputBridgeTest, WithoutInputEveryFieldIsNeutral) {
    // The tables exist even without input, so a script can index keys, mouse and text without
    // testing for nil.
    EXPECT_EQ(eval("return dump(bridge.input.getInput())"),
              "keys={} mouse={extra1=false extra2=false focus=false left=false middle=false right=false "
              "scrollX=0 scrollY=0 x=0 y=0} text={}");
}

TEST_F(InputBridgeTest, ReportsMouseKeysAndTextOfTheTick) {
    // Entering the widget gives the mouse focus. The position comes from the move event alone: the
    // presses at {0, 0} that follow leave x and y as they are.
    mouse(MouseEvent::Enter, {0, 0});
    mouse(MouseEvent::Move, {12.25f, -3.5f});
    mouse(MouseEvent::Press, {0, 0}, MouseEvent::Right);
    mouse(MouseEvent::Press, {0, 0}, MouseEvent::XButton2);
    // A button without a field of its own changes nothing in the table.
    mouse(MouseEvent::Press, {0, 0}, MouseEvent::Other);
    // Vertical wheel movement ends up in scrollY and horizontal movement in scrollX, with
    // fractions kept.
    wheel(MouseEvent::WheelVertical, -1.5f);
    wheel(MouseEvent::WheelHorizontal, 0.75f);
    // A capital A typed with the left shift key: two keys, one code point.
    key(KeyEvent::Press, 38);
    key(KeyEvent::Press, 0);
    key(KeyEvent::Text, -2, 65);
    // The key was pressed and released within one tick, yet it is still reported, so a script
    // polling once per tick does not miss a short press.
    key(KeyEvent::Release, 0);
    // A code point above 0xFFFF arrives as one number, 128512, and not as a pair of surrogates.
    key(KeyEvent::Text, -2, 0x1F600);
    EXPECT_EQ(eval("return dump(bridge.input.getInput())"),
              "keys={a=true lshift=true} mouse={extra1=false extra2=true focus=true left=false middle=false "
              "right=true scrollX=0.75 scrollY=-1.5 x=12.25 y=-3.5} text={1=65 2=128512}");
    EXPECT_EQ(eval("return #bridge.input.getInput().text"), "2");

    // The new tick drops the released key and the text. The shift key is still held, so it stays.
    game.fireTick();
    EXPECT_EQ(eval("return dump(bridge.input.getInput().keys) .. ' ' .. #bridge.input.getInput().text"),
              "lshift=true 0");
}

TEST_F(InputBridgeTest, EveryCallMakesNewTablesAndReadsNothingAway) {
    key(KeyEvent::Press, 57);
    // The changes to the first result must not show in the second: space is pressed again, x is 0
    // and the text is empty.
    EXPECT_EQ(eval(R"(
        local first = bridge.input.getInput()
        first.keys.space = nil
        first.mouse.x = 99
        first.text[1] = 5
        local second = bridge.input.getInput()
        return tostring(first ~= second and first.keys ~= second.keys) .. ' ' .. dump(second.keys) .. ' '
            .. second.mouse.x .. ' ' .. #second.text)"),
              "true space=true 0 0");
}

TEST_F(InputBridgeTest, KeyNamesOfEveryCode) {
    // Presses the 102 codes from -1 to 100 in a single tick. The count below reaches 102 only if
    // no two codes share a name.
    for (int code = -1; code <= 100; ++code) key(KeyEvent::Press, code);
    // The names are listed in code order, starting with code -1, because the loop below joins what
    // it finds in that order.
    std::string expected = "unknown";
    for (char c = 'a'; c <= 'z'; ++c) expected += std::string(" ") + c;
    for (char c = '0'; c <= '9'; ++c) expected += std::string(" ") + c;
    expected +=
        " escape lcontrol lshift lalt lsystem rcontrol rshift ralt rsystem menu lbracket rbracket semicolon "
        "comma"
        " period quote slash backslash tilde equal dash space enter backspace tab pageup pagedown end home "
        "insert"
        " delete add subtract multiply divide left right up down";
    for (int n = 0; n <= 9; ++n) expected += " numpad" + std::to_string(n);
    for (int n = 1; n <= 15; ++n) expected += " f" + std::to_string(n);
    expected += " pause";
    EXPECT_EQ(luatest::eval<int>(L(),
                                 "local n = 0 for _ in pairs(bridge.input.getInput().keys) do n = n + 1 end "
                                 "return n"),
              102);
    // One key at a time, in code order: the only entry is that code's name.
    std::string actual;
    for (int code = -1; code <= 100; ++code) {
        game.fireTick();
        // Releasing alone would not do, because a key pressed in the current tick is reported even
        // after its release. A tick has to pass as well before the table holds one key again.
        for (int other = -1; other <= 100; ++other) key(KeyEvent::Release, other);
        key(KeyEvent::Press, code);
        // next(keys, name) finds a second entry if there is one. The snippet then gives an empty
        // text, which breaks the comparison.
        actual +=
            (code == -1 ? "" : " ") + eval(
                                          "local keys = bridge.input.getInput().keys "
                                          "local name = next(keys) return next(keys, name) and '' or name");
    }
    EXPECT_EQ(actual, expected);
}

TEST_F(InputBridgeTest, KeysWithoutANameShareTheUnknownEntry) {
    // Code -1 has no name. Pressing it twice still leaves a single entry, since the name is the
    // table key.
    key(KeyEvent::Press, -1);
    key(KeyEvent::Press, -1);
    EXPECT_EQ(eval("return dump(bridge.input.getInput().keys)"), "unknown=true");
}

}  // namespace
