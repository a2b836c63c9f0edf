#pragma once

struct lua_State;

namespace lua {

// Parameter kind of a bound function that receives the calling Lua thread; it takes no
// Lua argument.
struct ThisState {
    lua_State* L;

    operator lua_State*() const { return L; }
};

}  // namespace lua
