#pragma once

#include <lua.hpp>

namespace lua {

// Puts the stack of a Lua thread back to the height it had when the guard was made.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : L(L), top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(L, top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

    int getTop() const { return top; }

private:
    lua_State* L;
    int top;
};

}  // namespace lua
