/*
 * Turns a plain Lua value into text by its kind; functions and other unsupported kinds read as
 * "nil".
 */
#include "host/LuaValue.h"

#include "cfg/Value.h"

namespace lua {

std::string Value::getString() const {
    switch (kind) {
        case String:
            return text;
        case Boolean:
            return number != 0.0 ? "true" : "false";
        case Number:
            return cfg::formatFloat(number);
        default:
            return "nil";
    }
}

}  // namespace lua
