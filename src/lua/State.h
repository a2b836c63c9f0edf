#pragma once

#include <lua.hpp>

namespace lua {

// Owns one LuaJIT state, opened with no library, and closes it when destroyed (running every
// pending finalizer, with the state marked as closing). An error raised outside every protected call turns
// into a LuaError exception instead of ending the process.
class State {
public:
    State();
    ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    lua_State* get() const { return L; }

private:
    lua_State* L;
};

// Remembers L as the main thread of its state; references made later from coroutines then
// hold on to the main thread, which outlives them.
void rememberMainThread(lua_State* L);

// The main thread of L's state when known (L itself when L is the main thread), otherwise L.
lua_State* mainThread(lua_State* L);

// True while L's state runs its finalizers on the way to being closed: a reference taken now
// must not be kept beyond the current call. False for null.
bool isClosing(lua_State* L);

}  // namespace lua
