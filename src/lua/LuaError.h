#pragma once

#include <stdexcept>
#include <string>

struct lua_State;

namespace lua {

// A Lua error carried through C++ code: a metamethod that failed, a length that does not
// exist, an error outside every protected call. what() is the Lua message exactly; a bound
// function hands it back to the script as the same Lua error.
class LuaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the error value at the given stack index: a string or a number as Lua writes
// it, otherwise "(error object is a <type> value)".
std::string errorValueText(lua_State* L, int index);

}  // namespace lua
